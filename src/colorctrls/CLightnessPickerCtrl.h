#pragma once

#include <QBrush>
#include <QImage>
#include <QWidget>

#include "document/Notifications.h"

namespace lumora {

// The lightness strip beside the colour picker: the current hue and
// saturation at every lightness, white at the top and black at row 240, with
// a margin on the right in which a one-pixel black line marks the current
// lightness. A left-button press and drag picks a lightness (the pointer's x
// is ignored) and reports each change to the owner; so do Up and Down, by 1
// or with Shift by 10.
class CLightnessPickerCtrl : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 241;
    static constexpr int kMarkerWidth = 10;

    // 241 pixels high; the host sets the width.
    explicit CLightnessPickerCtrl(QWidget* parent = nullptr);

    // The colour shown (clamped to hue 0..239, saturation 0..240); the strip
    // is recomputed at the next paint, only if these changed.
    void SetHueSat(int hue, int sat);
    // Moves the marker (clamped to 0..240); sends nothing.
    void SetLight(int light);
    int Light() const { return m_light; }

    // The strip's colours from the last paint, one pixel per row.
    const QImage& Column() const { return m_column; }

signals:
    // Synchronous: PN_BEGIN on a press, PN_CHANGE (value1 lightness)
    // whenever the lightness under the pointer changes, PN_END when the
    // press ends. Up or Down held makes one such run from the first press to
    // the release.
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
    // A lightness chosen with the keys: the run begins with the first change.
    void KeyLight(int light);
    void EndKeyRun();
    void UpdateColumn();
    void PointerToLight(QPoint point);
    void CancelMode();
    void Send(PickerCode code, int value);

    int m_hue = 0;
    int m_sat = 240;
    int m_light = 120;
    bool m_cacheValid = false;
    int m_cachedHue = 0;
    int m_cachedSat = 0;
    QImage m_column;       // 1 x 241, Format_RGB32
    QBrush m_columnBrush;  // tiles m_column across the strip
    bool m_tracking = false;
    bool m_keyFocus = false;  // the focus came, or was used, by the keyboard: it shows
    bool m_keyRun = false;  // Up or Down changed the lightness since PN_BEGIN
};

}  // namespace lumora
