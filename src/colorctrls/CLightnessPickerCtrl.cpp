#include "CLightnessPickerCtrl.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

#include "KeyStepping.h"
#include "PressTracking.h"
#include "render/ColorConversion.h"

// Decisions:
// - As in the colour picker: the second press of a double click starts no
//   press, a lost grab ends the press with PN_END without applying a
//   position, and the host's values are clamped to their ranges.
// - On release the last position is applied before the grab is released.
// - Keys as in the colour picker: a run of Up and Down presses is one
//   PN_BEGIN ... PN_END; the lightness stops at its ends. The focus comes
//   by Tab only.
// - A strip of width 0 or less (the widget 10 pixels wide or narrower)
//   paints nothing; Qt then shows the parent's background there.

namespace lumora {

namespace {

constexpr int kMaxHue = 239;
constexpr int kMaxLight = CLightnessPickerCtrl::kHeight - 1;  // 240

// Row of a lightness; also its inverse.
int RowOfLight(int light)
{
    return kMaxLight - light;
}

}  // namespace

CLightnessPickerCtrl::CLightnessPickerCtrl(QWidget* parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    setCursor(Qt::ArrowCursor);
    setMouseTracking(true);  // a move without the button shows a release Qt missed
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(tr("明度"));
    setAccessibleDescription(tr("クリックまたはドラッグで明度を選びます。上ほど明るくなります"));
}

void CLightnessPickerCtrl::SetHueSat(int hue, int sat)
{
    m_hue = std::clamp(hue, 0, kMaxHue);
    m_sat = std::clamp(sat, 0, kMaxLight);
    update();
}

void CLightnessPickerCtrl::SetLight(int light)
{
    m_light = std::clamp(light, 0, kMaxLight);
    update();
}

bool CLightnessPickerCtrl::event(QEvent* event)
{
    if (m_tracking && LosesGrab(*event))
        CancelMode();
    return QWidget::event(event);
}

void CLightnessPickerCtrl::UpdateColumn()
{
    if (m_cacheValid && m_hue == m_cachedHue && m_sat == m_cachedSat)
        return;
    m_cachedHue = m_hue;
    m_cachedSat = m_sat;
    QImage column(1, kHeight, QImage::Format_RGB32);
    for (int i = 0; i < kHeight; ++i) {
        const Rgb c = HslToRgb(m_hue, RowOfLight(i), m_sat);
        *reinterpret_cast<QRgb*>(column.scanLine(i)) = qRgb(c.r, c.g, c.b);
    }
    m_column = column;
    m_columnBrush = QBrush(m_column);
    m_cacheValid = true;
}

// The strip, the margin in the button colour and the marker line across
// the margin. Rows below 240 are left alone.
void CLightnessPickerCtrl::paintEvent(QPaintEvent* /*event*/)
{
    const int stripWidth = width() - kMarkerWidth;
    if (stripWidth <= 0)
        return;
    UpdateColumn();
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, stripWidth, kHeight), m_columnBrush);
    painter.fillRect(QRect(stripWidth, 0, kMarkerWidth, kHeight), palette().color(QPalette::Button));
    painter.fillRect(QRect(stripWidth, RowOfLight(m_light), kMarkerWidth, 1), Qt::black);
    if (hasFocus() && m_keyFocus)
        DrawFocusFrame(painter, QRect(0, 0, stripWidth, kHeight));
}

void CLightnessPickerCtrl::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || m_tracking)
        return;
    EndKeyRun();
    Send(PN_BEGIN, 0);
    PointerToLight(PointerPixel(event->position()));
    grabMouse();
    m_tracking = true;
}

void CLightnessPickerCtrl::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (m_tracking)
        PointerToLight(PointerPixel(event->position()));
}

void CLightnessPickerCtrl::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_tracking)
        return;
    PointerToLight(PointerPixel(event->position()));
    releaseMouse();
    m_tracking = false;
    Send(PN_END, 0);
}

void CLightnessPickerCtrl::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

void CLightnessPickerCtrl::keyPressEvent(QKeyEvent* event)
{
    const int step = int(KeyStep(*event, 1, 10));
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    m_keyFocus = true;
    update();
    if (!m_tracking)
        KeyLight(std::clamp(m_light + (event->key() == Qt::Key_Up ? step : -step), 0, kMaxLight));
}

void CLightnessPickerCtrl::keyReleaseEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) && !event->isAutoRepeat())
        EndKeyRun();
    QWidget::keyReleaseEvent(event);
}

void CLightnessPickerCtrl::focusInEvent(QFocusEvent* event)
{
    m_keyFocus = IsKeyboardFocus(event->reason());
    update();
    QWidget::focusInEvent(event);
}

void CLightnessPickerCtrl::focusOutEvent(QFocusEvent* event)
{
    EndKeyRun();
    update();
    QWidget::focusOutEvent(event);
}

void CLightnessPickerCtrl::KeyLight(int light)
{
    if (light == m_light)
        return;
    if (!m_keyRun) {
        m_keyRun = true;
        Send(PN_BEGIN, 0);
    }
    m_light = light;
    repaint();
    Send(PN_CHANGE, light);
}

void CLightnessPickerCtrl::EndKeyRun()
{
    if (!m_keyRun)
        return;
    m_keyRun = false;
    Send(PN_END, 0);
}

void CLightnessPickerCtrl::PointerToLight(QPoint point)
{
    const int light = std::clamp(RowOfLight(point.y()), 0, kMaxLight);
    if (light == m_light)
        return;
    m_light = light;
    repaint();
    Send(PN_CHANGE, light);
}

void CLightnessPickerCtrl::CancelMode()
{
    m_tracking = false;
    releaseMouse();
    Send(PN_END, 0);
}

void CLightnessPickerCtrl::Send(PickerCode code, int value)
{
    const PickerNotify notify{code, value, 0};
    emit Notify(notify);
}

}  // namespace lumora
