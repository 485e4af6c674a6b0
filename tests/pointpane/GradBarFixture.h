/*
 * Shared fixture for the gradient bar tests. It builds a shown bar on a background pattern source,
 * records every signal the bar emits as a BarEvent in emission order, and keeps every status text.
 * Helpers load snapshots and send synthetic mouse and key events. Tests load points first, then
 * drive the bar and compare Kinds(), events and statuses.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>

#include "document/CBackgroundPatterns.h"
#include "document/Notifications.h"
#include "model/CVantelData.h"
#include "pointpane/CGradBarCtrl.h"

// What the bar told its owner, in order.
struct BarEvent {
    // Fields a signal doesn't carry keep their defaults: index -1, copy 0, position 0, colour 0.
    std::string kind;  // select, begin, move, end, add, delete
    int index = -1;
    int copy = 0;
    float position = 0.0f;
    uint32_t color = 0;
};

// A shown bar of 310 x 27 pixels (strip x 3..303, 20 rows high) whose
// notifications are recorded, with helpers that drive it with mouse and keys.
class GradBarFixture : public ::testing::Test {
protected:
    GradBarFixture()
    {
        using lumora::CGradBarCtrl;
        // Aggregate init fills fields left to right, so select, begin and delete set only kind and
        // index.
        QObject::connect(&bar, &CGradBarCtrl::Select, [this](int i) { events.push_back({"select", i}); });
        QObject::connect(&bar, &CGradBarCtrl::DragBegin, [this](int i) { events.push_back({"begin", i}); });
        QObject::connect(&bar, &CGradBarCtrl::DragMove, [this](const lumora::GradBarDrag& d) {
            events.push_back({"move", -1, d.copy, d.position});
        });
        QObject::connect(&bar, &CGradBarCtrl::DragEnd, [this] { events.push_back({"end"}); });
        QObject::connect(&bar, &CGradBarCtrl::Add, [this](const lumora::GradBarNewPoint& p) {
            events.push_back({"add", -1, 0, p.position, p.color});
        });
        QObject::connect(&bar, &CGradBarCtrl::Delete, [this](int i) { events.push_back({"delete", i}); });
        QObject::connect(&bar, &CGradBarCtrl::Status, [this](const QString& text) { statuses.push_back(text); });
        // The tests' pixel numbers depend on this size: 310 × 27 gives a strip from x 3 to 303, 20
        // rows high.
        bar.resize(310, 27);
        bar.show();
    }

    // Hands the bar a snapshot with these points.
    void ShowPoints(const std::vector<lumora::GradientPoint>& points,
                    lumora::Interpolation method = lumora::Interpolation::Standard)
    {
        auto data = std::make_shared<lumora::CVantelData>();
        data->m_points = points;
        data->m_interpolation = method;
        bar.SetData(data);
    }

    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> kinds;
        for (const BarEvent& e : events)
            kinds.push_back(e.kind);
        return kinds;
    }

    void SendMouse(QEvent::Type type, int x, Qt::MouseButton button, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // Every event is sent at y 5, inside the strip's rows, with the global position mapped
        // from the bar.
        const QPointF pos(x, 5);
        QMouseEvent event(type, pos, bar.mapToGlobal(pos), button, buttons, mods);
        QApplication::sendEvent(&bar, &event);
    }
    void Press(int x, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        SendMouse(QEvent::MouseButtonPress, x, Qt::LeftButton, Qt::LeftButton, mods);
    }
    void DragTo(int x, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // A move whose buttons include the left one is a drag; Hover sends the same move with no
        // buttons.
        SendMouse(QEvent::MouseMove, x, Qt::NoButton, Qt::LeftButton, mods);
    }
    void Release(int x) { SendMouse(QEvent::MouseButtonRelease, x, Qt::LeftButton, Qt::NoButton); }
    void Hover(int x) { SendMouse(QEvent::MouseMove, x, Qt::NoButton, Qt::NoButton); }
    // held adds other buttons to the state, so a right click can arrive while a left press is in
    // progress.
    void RightClick(int x, Qt::MouseButtons held = Qt::NoButton)
    {
        SendMouse(QEvent::MouseButtonPress, x, Qt::RightButton, held | Qt::RightButton);
        SendMouse(QEvent::MouseButtonRelease, x, Qt::RightButton, held);
    }
    void Ctrl(bool down)
    {
        // The modifier state matches the key: a Ctrl press carries ControlModifier and its release
        // carries none.
        QKeyEvent event(down ? QEvent::KeyPress : QEvent::KeyRelease, Qt::Key_Control,
                        down ? Qt::ControlModifier : Qt::NoModifier);
        QApplication::sendEvent(&bar, &event);
    }

    // What the bar shows now, one pixel per client pixel.
    QImage Grab() { return bar.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // Pixels come from an RGB32 image, so alpha is always 0xFF and they compare directly with
    // opaque ARGB colours.
    uint32_t PixelAt(const QImage& image, int x, int y) { return image.pixel(x, y); }

    // The picture of the cursor the bar shows now.
    QImage CursorPicture() { return bar.cursor().pixmap().toImage(); }
    QImage PictureOf(lumora::CGradBarCursors::Kind kind)
    {
        // The bar's own picture for a cursor kind at ratio 1, for comparison with CursorPicture.
        return bar.Cursors().For(kind, 1.0).pixmap().toImage();
    }

    // Declared before bar, which takes it by reference, so it is built first and destroyed last.
    lumora::CBackgroundPatterns patterns;
    lumora::CGradBarCtrl bar{patterns};
    std::vector<BarEvent> events;
    std::vector<QString> statuses;
};

// Flags default to 0, an unselected point; pass GPF_SELECTED to select it.
inline lumora::GradientPoint Pt(float position, uint32_t color, uint32_t flags = 0)
{
    return lumora::GradientPoint{position, color, flags};
}
