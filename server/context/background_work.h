#pragma once
// Work no reply waits for (reading ahead what a user's writes will need): one job after another
// on a thread of its own, started by the first job, ended with its owner.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace server {

class BackgroundWork final {
public:
    BackgroundWork() = default;
    // Drops the jobs that have not started and waits for the one that has.
    ~BackgroundWork();

    BackgroundWork(const BackgroundWork &) = delete;
    BackgroundWork &operator=(const BackgroundWork &) = delete;

    // A job that throws is logged and the next one runs.
    void post(std::function<void()> job);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs; // guarded by m_mutex
    bool m_stopping = false;                  // guarded by m_mutex
    std::thread m_thread;
};

} // namespace server
