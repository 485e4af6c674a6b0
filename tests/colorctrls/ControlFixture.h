#pragma once

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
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
// the control still held the mouse grab when each was sent.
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

    std::vector<std::string> texts;
    std::vector<bool> grabbed;

private:
    const QWidget& m_control;
    bool m_withValue2;
};

// One control in a shown top-level window, with mouse helpers that send
// events straight to it in its own coordinates.
class ControlFixture : public ::testing::Test {
protected:
    ControlFixture() { host.resize(400, 300); }

    void Show()
    {
        host.show();
        QApplication::processEvents();
    }

    static void SendMouse(QWidget& w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
                          Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(pos), QPointF(w.mapToGlobal(pos)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&w, &event);
    }
    static void Press(QWidget& w, QPoint p) { SendMouse(w, QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton); }
    static void Move(QWidget& w, QPoint p) { SendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
    static void Release(QWidget& w, QPoint p) { SendMouse(w, QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton); }
    static void DoubleClick(QWidget& w, QPoint p)
    {
        SendMouse(w, QEvent::MouseButtonDblClick, p, Qt::LeftButton, Qt::LeftButton);
    }
    // A move that arrives after the button came up where Qt did not see it.
    static void MoveWithoutButton(QWidget& w, QPoint p) { SendMouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); }

    // What the control shows now, one pixel per pixel.
    static QImage Grab(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    QWidget host;
};
