// The document and the gradient library.
#include "CVantelDoc.h"

#include "gradlib/GradientTransfer.h"

namespace lumora {

void CVantelDoc::ApplyLibraryGradient(const CVantelData& gradient, bool reversed)
{
    if (!GetCurrent() || gradient.m_points.empty())
        return;
    ApplyEdit(nullptr, HINT_POINTS,
              [&](CVantelData& d) { GradientTransfer::Apply(d, gradient, reversed); });
}

}  // namespace lumora
