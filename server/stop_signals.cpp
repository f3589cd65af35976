#include "server/stop_signals.h"

#include <csignal>
#include <pthread.h>

namespace server {

namespace {

sigset_t stopSignals()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

} // namespace

void blockStopSignals()
{
    const sigset_t set = stopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

StopSignalWatcher::StopSignalWatcher(std::function<void()> onStop)
    : m_onStop(std::move(onStop))
    , m_thread([this] { watch(); })
{
}

StopSignalWatcher::~StopSignalWatcher()
{
    // The server ended on its own: wake the watcher with a signal aimed at its thread only.
    m_closing = true;
    pthread_kill(m_thread.native_handle(), SIGTERM);
    m_thread.join();
}

void StopSignalWatcher::watch()
{
    const sigset_t set = stopSignals();
    int received = 0;
    sigwait(&set, &received);
    if (!m_closing)
        m_onStop();
}

} // namespace server
