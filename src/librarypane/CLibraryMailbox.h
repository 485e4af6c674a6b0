#pragma once

// Library pane (src/librarypane/, lumora_librarypane): Qt.

#include <functional>
#include <memory>
#include <utility>

#include <QCoreApplication>

namespace lumora {

// Carries results of work on other threads to the user-interface thread
// for an owner that may be gone by the time they arrive: the owner closes
// it when it goes, and what arrives later is dropped. Copies share one
// state, which only the user-interface thread reads or writes.
class CLibraryMailbox {
public:
    // Runs deliver on the user-interface thread unless the box is closed.
    void Post(std::function<void()> deliver) const
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [open = m_open, deliver = std::move(deliver)] {
                if (*open)
                    deliver();
            },
            Qt::QueuedConnection);
    }
    void Close() { *m_open = false; }

private:
    std::shared_ptr<bool> m_open = std::make_shared<bool>(true);
};

}  // namespace lumora
