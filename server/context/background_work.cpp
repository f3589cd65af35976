/*
 * Runs posted jobs one by one on a thread that the first post starts; m_mutex guards the queue and
 * the stop flag, and m_wake tells the thread of changes.
 */
#include "server/context/background_work.h"

#include <cstdio>
#include <exception>
#include <utility>

namespace server {

BackgroundWork::~BackgroundWork()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    // With m_stopping set, post can't start a thread any more, so m_thread is read here without
    // the lock.
    if (m_thread.joinable())
        m_thread.join();
}

void BackgroundWork::post(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        if (m_stopping)
            return;
        m_jobs.push_back(std::move(job));
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_wake.notify_one();
}

void BackgroundWork::run()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping)
            return;
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Unlocked while the job runs, so other threads, and the job itself, can post.
        lock.unlock();
        try {
            job();
        } catch (const std::exception &error) {
            std::fprintf(stderr, "varnoset-server: background work failed (continuing): %s\n",
                         error.what());
        }
        lock.lock();
    }
}

} // namespace server
