/*
 * SIGTERM travels from the signal handler through a socket pair to a notifier on the Qt event
 * loop, and that notifier runs the quit callback. The pair and the previous signal action are
 * process-wide, so the first object claims them and one made meanwhile stays inert. The claiming
 * object's destructor gives both back.
 */
#include "app/boot/termination_signal.h"

#include "toolkit/log/log.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace boot {

namespace {

int g_pipe[2] = {-1, -1};
struct sigaction g_previous {};

void onTerminate(int)
{
    const char byte = 1;
    // Nothing else is safe in a handler; a full pipe already holds a request.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
}

} // namespace

TerminationSignal::TerminationSignal(std::function<void()> quit, QObject *parent)
    : QObject(parent), m_quit(std::move(quit))
{
    if (g_pipe[0] >= 0)
        return; // one window listens at a time
    // Non-blocking on both ends: the handler must not stall in write, and the drain loop below
    // ends when read fails on an empty pair.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        appLog(QStringLiteral("[Quit] SIGTERM handler not installed (continuing)"));
        g_pipe[0] = g_pipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        while (::read(g_pipe[1], bytes, sizeof bytes) > 0) {
        }
        appLog(QStringLiteral("[Quit] SIGTERM"));
        if (m_quit)
            m_quit();
    });
    struct sigaction action {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &g_previous);
}

TerminationSignal::~TerminationSignal()
{
    // Without a notifier this object never claimed the pair, so the handler and descriptors are
    // not its to undo.
    if (!m_notifier)
        return;
    ::sigaction(SIGTERM, &g_previous, nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

} // namespace boot
