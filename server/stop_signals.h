#pragma once
// SIGINT and SIGTERM end the server cleanly: they are blocked in every thread and taken by one
// watcher thread with sigwait, so no handler runs in the middle of a request.

#include <atomic>
#include <functional>
#include <thread>

namespace server {

// Call first in main, before any thread starts, so every thread inherits the mask.
void blockStopSignals();

class StopSignalWatcher final {
public:
    // onStop runs on the watcher thread once, when SIGINT or SIGTERM arrives.
    explicit StopSignalWatcher(std::function<void()> onStop);
    ~StopSignalWatcher();

    StopSignalWatcher(const StopSignalWatcher &) = delete;
    StopSignalWatcher &operator=(const StopSignalWatcher &) = delete;

private:
    void watch();

    std::function<void()> m_onStop;
    std::atomic<bool> m_closing = false;
    std::thread m_thread;
};

} // namespace server
