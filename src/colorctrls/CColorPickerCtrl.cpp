#include "CColorPickerCtrl.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "KeyStepping.h"
#include "PressTracking.h"
#include "render/ColorConversion.h"

// Decisions:
// - The second press of a double click starts no press: only single presses
//   are tracked (the release that follows finds nothing to end).
// - A lost grab (see LosesGrab) ends the press with PN_END and applies no
//   position, as the button was not released here.
// - The host's choice is clamped to the ranges, so that the crosshair and
//   Hue() / Sat() always agree with what a press could pick.
// - Keys: the hue steps round its circle (239 + 1 is 0), the saturation
//   stops at its ends. A run of arrow key presses is one PN_BEGIN ... PN_END,
//   ended by the release of an arrow key, a mouse press or the focus leaving;
//   keys do nothing while the mouse button is down. The focus comes by Tab
//   only: a click leaves it where it was, as it always did.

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
    setFocusPolicy(Qt::TabFocus);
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
    if (hasFocus() && m_keyFocus)
        DrawFocusFrame(painter, rect());
}

void CColorPickerCtrl::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || m_tracking)
        return;
    EndKeyRun();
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

void CColorPickerCtrl::keyPressEvent(QKeyEvent* event)
{
    const int step = int(KeyStep(*event, 1, 10));
    const int hueCount = kMaxHue + 1;
    int hue = m_hue, sat = m_sat;
    switch (event->key()) {
    case Qt::Key_Left:
        hue = (m_hue - step % hueCount + hueCount) % hueCount;
        break;
    case Qt::Key_Right:
        hue = (m_hue + step) % hueCount;
        break;
    case Qt::Key_Up:
        sat = std::min(m_sat + step, kMaxSat);
        break;
    case Qt::Key_Down:
        sat = std::max(m_sat - step, 0);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    m_keyFocus = true;
    if (!m_tracking)
        KeyChoice(hue, sat);
    update();
}

void CColorPickerCtrl::keyReleaseEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && !event->isAutoRepeat())
        EndKeyRun();
    QWidget::keyReleaseEvent(event);
}

void CColorPickerCtrl::focusInEvent(QFocusEvent* event)
{
    m_keyFocus = IsKeyboardFocus(event->reason());
    update();
    QWidget::focusInEvent(event);
}

void CColorPickerCtrl::focusOutEvent(QFocusEvent* event)
{
    EndKeyRun();
    update();
    QWidget::focusOutEvent(event);
}

void CColorPickerCtrl::KeyChoice(int hue, int sat)
{
    if (hue == m_hue && sat == m_sat)
        return;
    if (!m_keyRun) {
        m_keyRun = true;
        Send(PN_BEGIN, 0, 0);
    }
    m_hue = hue;
    m_sat = sat;
    repaint();
    Send(PN_CHANGE, hue, sat);
}

void CColorPickerCtrl::EndKeyRun()
{
    if (!m_keyRun)
        return;
    m_keyRun = false;
    Send(PN_END, 0, 0);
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
