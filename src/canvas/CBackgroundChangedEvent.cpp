/*
 * Registers one custom event type on first use and sends a fresh event of it synchronously to each
 * descendant widget of a window.
 */
#include "CBackgroundChangedEvent.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace lumora {

CBackgroundChangedEvent::CBackgroundChangedEvent() : QEvent(Type()) {}

QEvent::Type CBackgroundChangedEvent::Type()
{
    // A static local, so the type is registered once and every call returns the same value.
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

void CBackgroundChangedEvent::Broadcast(QWidget* window)
{
    if (!window)
        return;
    // A receiver may delete other widgets; skip those that are gone.
    QList<QPointer<QWidget>> targets;
    // The list is taken before any send, so widgets created by a receiver get no event this time.
    for (QWidget* child : window->findChildren<QWidget*>())
        targets.append(child);
    for (const QPointer<QWidget>& target : targets) {
        if (!target)
            continue;
        CBackgroundChangedEvent event;
        QCoreApplication::sendEvent(target, &event);
    }
}

}  // namespace lumora
