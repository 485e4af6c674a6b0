#pragma once

#include <memory>

class QSocketNotifier;

namespace lumora {

// Turns SIGTERM, SIGINT and SIGHUP into a clean quit: the application's
// event loops end and main() returns, so that everything the run made (the
// private settings folder) is removed. The handler only writes one byte to a
// socket; the quit happens on the event loop. One instance at a time.
class CQuitOnSignals {
public:
    CQuitOnSignals();
    CQuitOnSignals(const CQuitOnSignals&) = delete;
    CQuitOnSignals& operator=(const CQuitOnSignals&) = delete;
    ~CQuitOnSignals();

private:
    static void OnSignal(int signal);
    static void OnReadable();

    std::unique_ptr<QSocketNotifier> m_notifier;
};

}  // namespace lumora
