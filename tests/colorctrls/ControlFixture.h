#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

#include "document/Notifications.h"

// The text of a PN_CHANGE notification: "change 10" or "change 10 20".
inline std::string ChangeText(int value1)
{
    std::ostringstream text;
    text << "change " << value1;
    return text.str();
}
inline std::string ChangeText(int value1, int value2)
{
    std::ostringstream text;
    text << "change " << value1 << ' ' << value2;
    return text.str();
}

// Notifications as short texts ("begin", "change 10 20", "end"), with whether
// the control held the mouse grab when each was sent.
class NotifyRecorder {
public:
    NotifyRecorder(const QWidget& control, bool withValue2) : m_control(control), m_withValue2(withValue2) {}

    void operator()(const lumora::PickerNotify& n)
    {
        grabbed.push_back(QWidget::mouseGrabber() == &m_control);
        switch (n.code) {
        case lumora::PN_BEGIN:
            texts.push_back("begin");
            break;
        case lumora::PN_CHANGE:
            texts.push_back(m_withValue2 ? ChangeText(n.value1, n.value2) : ChangeText(n.value1));
            break;
        case lumora::PN_END:
            texts.push_back("end");
            break;
        }
    }

    void Clear()
    {
        texts.clear();
        grabbed.clear();
    }

    std::vector<std::string> texts;
    std::vector<bool> grabbed;

private:
    const QWidget& m_control;
    bool m_withValue2;
};

// Mouse events sent straight to a control, in its own coordinates.
inline void SendMouse(QWidget& w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), QPointF(w.mapToGlobal(pos)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}
inline void Press(QWidget& w, QPoint p) { SendMouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
inline void Move(QWidget& w, QPoint p) { SendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
inline void Release(QWidget& w, QPoint p) { SendMouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
inline void DoubleClick(QWidget& w, QPoint p) { SendMouse(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton); }
// A move that arrives after the button came up where Qt did not see it.
inline void MoveWithoutButton(QWidget& w, QPoint p) { SendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }

// What a control shows now, one pixel per pixel.
inline QImage Grab(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The ways a press can lose its grab without a release reaching the control.
struct LostGrab {
    const char* name;
    std::function<void(QWidget& window, QWidget& control)> cause;
};

inline std::vector<LostGrab> LostGrabCases()
{
    return {
        {.name = "button released where Qt did not see it",
         .cause = [](QWidget&, QWidget& control) { MoveWithoutButton(control, {30, 30}); }},
        {.name = "control hidden", .cause = [](QWidget&, QWidget& control) { control.hide(); }},
        {.name = "window hidden", .cause = [](QWidget& window, QWidget&) { window.hide(); }},
        {.name = "window deactivated",
         .cause =
             [](QWidget& window, QWidget&) {
                 QWidget other;
                 other.show();
                 other.activateWindow();
                 EXPECT_TRUE(QTest::qWaitForWindowActive(&other));
                 EXPECT_FALSE(window.isActiveWindow());
             }},
    };
}

// Shows a top-level window and makes it the active one.
inline void ShowActive(QWidget& window)
{
    window.resize(400, 300);
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(window.isActiveWindow());
}
