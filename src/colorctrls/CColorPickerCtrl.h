#pragma once

#include <QImage>
#include <QWidget>

#include "document/Notifications.h"

namespace lumora {

// The hue/saturation picker: every hue from left to right and every
// saturation from full at the top to grey at the bottom, all at lightness 120,
// with a black crosshair on the current choice. A left-button press and drag
// picks a hue and saturation and reports each change to the owner; so do the
// arrow keys: Left and Right step the hue (round the circle), Up and Down
// the saturation, by 1 or with Shift by 10.
class CColorPickerCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 241;

    explicit CColorPickerCtrl(QWidget* parent = nullptr);

    int Hue() const { return m_hue; }
    int Sat() const { return m_sat; }
    // Moves the crosshair to a choice (clamped to hue 0..239, saturation
    // 0..240) and repaints; sends nothing.
    void SetChoice(int hue, int sat);

signals:
    // Synchronous: PN_BEGIN on a press, PN_CHANGE (value1 hue, value2
    // saturation) whenever the choice under the pointer changes, PN_END when
    // the press ends. Arrow keys held down make one such run from the first
    // press to the release.
    void Notify(const lumora::PickerNotify& notify);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // A choice made with the keys: the run begins with the first change.
    void KeyChoice(int hue, int sat);
    void EndKeyRun();
    void PointerToChoice(QPoint point);
    void CancelMode();
    void Send(PickerCode code, int value1, int value2);

    QImage m_image;  // pixel (x, y): hue x, lightness 120, saturation 240 - y
    int m_hue = 100;
    int m_sat = 100;
    bool m_tracking = false;
    bool m_keyFocus = false;  // the focus came, or was used, by the keyboard: it shows
    bool m_keyRun = false;  // arrow keys changed the choice since PN_BEGIN
};

}  // namespace lumora
