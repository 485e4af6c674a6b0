#include "CVantelView.h"

#include <QVBoxLayout>

#include "CVantelCtrl.h"
#include "CVantelViewBar.h"

namespace lumora {

CVantelView::CVantelView(CVantelDoc& doc, CBackgroundPatterns& patterns, QWidget* parent)
    : QWidget(parent),
      m_doc(doc),
      m_patterns(patterns),
      m_bar(new CVantelViewBar(*this, this)),
      m_canvas(new CVantelCtrl(*this, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_bar);
    layout->addWidget(m_canvas, 1);
    // The combo box shows a chosen item's text until it has finished; the
    // number replaces it afterwards.
    connect(m_bar, &CVantelViewBar::ZoomItemChosen, m_canvas, &CVantelCtrl::UpdateZoomText, Qt::QueuedConnection);
    connect(m_bar, &CVantelViewBar::BackgroundChanged, m_canvas, &CVantelCtrl::OnBackgroundChanged);
    OnInitialUpdate();
}

CVantelView::~CVantelView()
{
    // A drag under way becomes its undo step while the view is still whole.
    m_canvas->CancelMode();
}

void CVantelView::OnInitialUpdate()
{
    OnUpdate(nullptr, HINT_ALL);
    m_canvas->ResetView();
}

void CVantelView::OnUpdate(IDocView* /*sender*/, UpdateHint hint)
{
    m_bar->ShowInterpolation();
    m_bar->ShowSpread();
    m_bar->ShowFalloff();
    m_canvas->OnDocUpdate(hint);
}

}  // namespace lumora
