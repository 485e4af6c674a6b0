#include "CColorPickerCtrl.h"

#include <algorithm>

#include <QMouseEvent>
#include <QPainter>

#include "PressTracking.h"
#include "render/ColorConversion.h"

// Decisions:
// - The second press of a double click starts no press: only single presses
//   are tracked (the release that follows finds nothing to end).
// - A lost grab (see LosesGrab) ends the press with PN_END and applies no
//   position, as the button was not released here.
// - The host's choice is clamped to the ranges, so that the crosshair and
//   Hue() / Sat() always agree with what a press could pick.

namespace lumora {

namespace {

constexpr int kMaxHue = CColorPickerCtrl::kWidth - 1;   // 239
constexpr int kMaxSat = CColorPickerCtrl::kHeight - 1;  // 240
constexpr int kPickerLight = 120;
constexpr int kArmGap = 3;   // open pixels from the point to an arm
constexpr int kArmEnd = 9;   // distance from the point past an arm's far end

// Row of a saturation; also its inverse.
int RowOfSat(int sat)
{
    return kMaxSat - sat;
}

QImage MakeHueSatImage()
{
    QImage image(CColorPickerCtrl::kWidth, CColorPickerCtrl::kHeight, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = HslToRgb(x, kPickerLight, RowOfSat(y));
            row[x] = qRgb(c.r, c.g, c.b);
        }
    }
    return image;
}

// Computed once, when the first picker is made; every picker shares its
// pixels.
const QImage& HueSatImage()
{
    static const QImage image = MakeHueSatImage();
    return image;
}

}  // namespace

CColorPickerCtrl::CColorPickerCtrl(QWidget* parent)
    : QWidget(parent)
    , m_image(HueSatImage())
{
    setFixedSize(kWidth, kHeight);
    setCursor(Qt::ArrowCursor);
    setMouseTracking(true);  // a move without the button shows a release Qt missed
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(tr("色相と彩度"));
    setAccessibleDescription(tr("クリックまたはドラッグで、横方向に色相、縦方向に彩度を選びます"));
}

void CColorPickerCtrl::SetChoice(int hue, int sat)
{
    m_hue = std::clamp(hue, 0, kMaxHue);
    m_sat = std::clamp(sat, 0, kMaxSat);
    update();
}

bool CColorPickerCtrl::event(QEvent* event)
{
    if (m_tracking && LosesGrab(*event))
        CancelMode();
    return QWidget::event(event);
}

// The image unscaled, then the four arms of the crosshair: 6 pixels long,
// leaving the 6 x 6 pixels around the point open; the painter clips them
// at the edges.
void CColorPickerCtrl::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_image);
    const int x = m_hue;
    const int y = RowOfSat(m_sat);
    const int arm = kArmEnd - kArmGap;
    painter.fillRect(QRect(x - kArmEnd, y, arm, 1), Qt::black);
    painter.fillRect(QRect(x + kArmGap, y, arm, 1), Qt::black);
    painter.fillRect(QRect(x, y - kArmEnd, 1, arm), Qt::black);
    painter.fillRect(QRect(x, y + kArmGap, 1, arm), Qt::black);
}

void CColorPickerCtrl::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || m_tracking)
        return;
    Send(PN_BEGIN, 0, 0);
    PointerToChoice(PointerPixel(event->position()));
    m_tracking = true;
    grabMouse();
}

void CColorPickerCtrl::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (m_tracking)
        PointerToChoice(PointerPixel(event->position()));
}

void CColorPickerCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_tracking)
        return;
    m_tracking = false;
    releaseMouse();
    PointerToChoice(PointerPixel(event->position()));
    Send(PN_END, 0, 0);
}

void CColorPickerCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void CColorPickerCtrl::PointerToChoice(QPoint point)
{
    const int hue = std::clamp(point.x(), 0, kMaxHue);
    const int sat = std::clamp(RowOfSat(point.y()), 0, kMaxSat);
    if (hue == m_hue && sat == m_sat)
        return;
    m_hue = hue;
    m_sat = sat;
    repaint();
    Send(PN_CHANGE, hue, sat);
}

void CColorPickerCtrl::CancelMode()
{
    m_tracking = false;
    releaseMouse();
    Send(PN_END, 0, 0);
}

void CColorPickerCtrl::Send(PickerCode code, int value1, int value2)
{
    const PickerNotify notify{code, value1, value2};
    emit Notify(notify);
}

}  // namespace lumora
