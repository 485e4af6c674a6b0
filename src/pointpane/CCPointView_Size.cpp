#include <cstdlib>
#include <limits>

#include "CCPointView.h"
#include "CEditX.h"
#include "CInternalUpdateAnchor.h"
#include "FieldTextReaders.h"
#include "document/CVantelDoc.h"

// Every change of a size field's text is one edit with the pane as sender,
// so the text being typed is left as it stands. The absolute value of the
// smallest 32-bit number does not fit: it is stored as the largest.

namespace lumora {

void CCPointView::ConnectSizeFields()
{
    for (ControlId id : {IDC_WIDTH, IDC_HEIGHT})
        connect(Field(id), &QLineEdit::textChanged, this, [this, id] { OnSizeFieldChanged(id); });
}

void CCPointView::WriteSizeFields(const CVantelData& data)
{
    CInternalUpdateAnchor anchor(m_internalUpdate);
    const CVantelDoc::ImageSize live = m_doc.GetLiveSize();
    const int32_t width = live.width != 0 ? live.width : data.m_width;
    const int32_t height = live.height != 0 ? live.height : data.m_height;
    Field(IDC_WIDTH)->SetWindowTextInternal(QString::number(width));
    Field(IDC_HEIGHT)->SetWindowTextInternal(QString::number(height));
}

void CCPointView::OnSizeFieldChanged(int32_t id)
{
    if (m_internalUpdate > 0)
        return;
    const int32_t read = ReadLongField(Field(ControlId(id))->text().toStdString());
    const int32_t size =
        read == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : std::abs(read);
    if (id == IDC_WIDTH)
        m_doc.SetImageWidth(this, size);
    else
        m_doc.SetImageHeight(this, size);
}

}  // namespace lumora
