#include "CXColorSampleCtrl.h"

#include <algorithm>

#include <QPainter>

#include "ArgbText.h"
#include "render/BlendOver.h"

// Decisions:
// - The colour is blended with BlendOver, as the canvas blends the gradient
//   over the same checkerboard, so the swatch shows a colour exactly as the
//   canvas does.
// - Before SetBackground the checkerboard is black in both colours: a
//   translucent colour is shown over black, as over a fresh buffer.

namespace lumora {

CXColorSampleCtrl::CXColorSampleCtrl(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(tr("色見本"));
    SetColor(m_color);
}

void CXColorSampleCtrl::SetColor(uint32_t argb)
{
    m_color = argb;
    setAccessibleDescription(tr("現在の色 ARGB=%1").arg(ArgbText(argb)));
    update();
}

void CXColorSampleCtrl::SetBackground(uint32_t firstArgb, uint32_t secondArgb)
{
    m_first = firstArgb | 0xFF000000u;
    m_second = secondArgb | 0xFF000000u;
    update();
}

// The top-left cx x cy pixels of the buffer: the colour over the
// checkerboard, whose cells start at the widget's origin.
void CXColorSampleCtrl::Compose(int cx, int cy)
{
    if (m_buffer.width() < cx || m_buffer.height() < cy)
        m_buffer = QImage(std::max(cx, m_buffer.width()), std::max(cy, m_buffer.height()), QImage::Format_RGB32);
    const QRgb cells[2] = {BlendOver(m_color, m_first), BlendOver(m_color, m_second)};
    for (int y = 0; y < cy; ++y) {
        auto* row = reinterpret_cast<QRgb*>(m_buffer.scanLine(y));
        const int parity = (y / kCell) & 1;
        for (int x = 0; x < cx; ++x)
            row[x] = cells[((x / kCell) & 1) ^ parity];
    }
}

void CXColorSampleCtrl::paintEvent(QPaintEvent* /*event*/)
{
    const int cx = width();
    const int cy = height();
    if (cx <= 0 || cy <= 0)
        return;
    Compose(cx, cy);
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_buffer, QRect(0, 0, cx, cy));
}

}  // namespace lumora
