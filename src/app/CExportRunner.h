#pragma once

#include <functional>

#include <QObject>

class QProgressDialog;
class QWidget;

namespace lumora {

class TaskProgress;

// Runs an export's work on a thread of its own while the event loop goes on,
// so that the windows keep repainting. Until the work ends, user input waits,
// except for a progress dialog that appears once the work has taken
// kDialogDelayMs and whose cancel button asks the work to stop.
class CExportRunner : public QObject {
    Q_OBJECT
public:
    static constexpr int kDialogDelayMs = 500;

    // parent: the window the progress dialog belongs to, or none.
    explicit CExportRunner(QWidget* parent);

    // Returns when work has ended, throwing what it threw. A quit of the
    // application meanwhile asks the work to stop.
    void Run(const std::function<void(TaskProgress&)>& work);

private:
    void ConfigureDialog(QProgressDialog& dialog) const;

    QWidget* m_parent;
};

}  // namespace lumora
