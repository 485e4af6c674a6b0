#pragma once

#include <QEvent>

class QWidget;

namespace lumora {

// Tells a window that the background pattern changed. The view bar sends it
// synchronously to every descendant of its top-level window; a widget that
// cares overrides event() and compares the type with Type().
class CBackgroundChangedEvent : public QEvent {
public:
    CBackgroundChangedEvent();

    static QEvent::Type Type();
    // Sends the event to every widget under window, at any depth (not to
    // window itself).
    static void Broadcast(QWidget* window);
};

}  // namespace lumora
