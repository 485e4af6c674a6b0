#include "CQuitOnSignals.h"

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>

// Decisions:
// - The exit code is 128 plus the signal's number, as a shell reports a
//   program the signal ended.
// - Unsaved changes are not asked about: whoever sends the signal cannot
//   answer a prompt.

namespace lumora {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// [0] written by the handler, [1] read on the event loop.
int g_sockets[2] = {-1, -1};

}  // namespace

CQuitOnSignals::CQuitOnSignals()
{
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_sockets) != 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(g_sockets[1], QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, &CQuitOnSignals::OnReadable);
    struct sigaction action = {};
    action.sa_handler = &CQuitOnSignals::OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

CQuitOnSignals::~CQuitOnSignals()
{
    if (!m_notifier)
        return;
    for (const int signal : kSignals)
        std::signal(signal, SIG_DFL);
    m_notifier.reset();
    close(g_sockets[0]);
    close(g_sockets[1]);
    g_sockets[0] = g_sockets[1] = -1;
}

void CQuitOnSignals::OnSignal(int signal)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = write(g_sockets[0], &byte, 1);
    errno = saved;
}

void CQuitOnSignals::OnReadable()
{
    unsigned char byte = 0;
    if (read(g_sockets[1], &byte, 1) == 1)
        QCoreApplication::exit(128 + byte);
}

}  // namespace lumora
