#include "CExportRunner.h"

#include <climits>
#include <exception>
#include <memory>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QThread>
#include <QTimer>

#include "platform/TaskProgress.h"

// Decisions:
// - The event loop runs while the work does, without user input until the
//   progress dialog is up (input then reaches the dialog only, which is
//   modal to the window) and again once a stop was asked for: paint and
//   timer events go on, and no command can start while the work runs.
// - The dialog shows itself when kDialogDelayMs have passed, not by Qt's
//   estimate; its bar follows the work in steps of a thousandth, polled.
// - What the work throws is thrown again here, on the caller's thread.
// - An event loop left from outside (the application quitting) asks the
//   work to stop; Run then waits for it to end without handling events.

namespace lumora {

namespace {

constexpr int kPollMs = 40;
constexpr int kSteps = 1000;

}  // namespace

CExportRunner::CExportRunner(QWidget* parent) : m_parent(parent) {}

void CExportRunner::ConfigureDialog(QProgressDialog& dialog) const
{
    dialog.setWindowTitle(tr("エクスポート"));
    dialog.setLabelText(tr("エクスポートしています..."));
    dialog.setCancelButtonText(tr("キャンセル"));
    dialog.setRange(0, kSteps);
    dialog.setWindowModality(Qt::WindowModal);
    dialog.setAutoReset(false);
    dialog.setAutoClose(false);
    // Shown here, never by its own estimate.
    dialog.setMinimumDuration(INT_MAX);
    dialog.reset();
}

void CExportRunner::Run(const std::function<void(TaskProgress&)>& work)
{
    TaskProgress progress;
    QEventLoop loop;
    bool woken = false;
    const auto wake = [&] {
        woken = true;
        loop.quit();
    };
    QProgressDialog dialog(m_parent);
    ConfigureDialog(dialog);
    connect(&dialog, &QProgressDialog::canceled, &loop, [&] {
        progress.RequestStop();
        dialog.hide();
        wake();
    });
    std::exception_ptr failure;
    const std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work(progress);
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QElapsedTimer clock;
    QTimer poll;
    poll.setInterval(kPollMs);
    connect(&poll, &QTimer::timeout, &loop, [&] {
        if (thread->isFinished() || (!dialog.isVisible() && clock.elapsed() >= kDialogDelayMs))
            wake();
        else if (dialog.isVisible())
            dialog.setValue(int(progress.Done() * kSteps));
    });
    clock.start();
    thread->start();
    poll.start();
    bool shown = false;
    while (!thread->isFinished()) {
        if (!shown && !progress.StopRequested() && clock.elapsed() >= kDialogDelayMs) {
            dialog.setValue(int(progress.Done() * kSteps));
            dialog.show();
            shown = true;
        }
        const bool dialogTakesInput = dialog.isVisible() && !progress.StopRequested();
        woken = false;
        loop.exec(dialogTakesInput ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        if (!woken) {
            // No event loop runs again before the application has quit.
            progress.RequestStop();
            break;
        }
    }
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace lumora
