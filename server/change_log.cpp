/*
 * Stores changes as database rows and, separately, wakes threads that wait for a user's changes.
 * The hub numbers its events in memory under one mutex; a waiter takes the current number, reads
 * its data, then waits for anything later, so a change made in between is still noticed.
 */
#include "server/change_log.h"

#include "server/database.h"

#include <chrono>

namespace server {

void recordChange(Database &database, std::string_view userId, std::string_view entityKey,
                  std::string_view entityId, bool deleted, std::int64_t nowMs)
{
    Statement insert(database, "INSERT INTO changes (user_id, entity_key, entity_id, deleted, "
                               "created_at) VALUES (?, ?, ?, ?, ?)");
    insert.bind(1, userId).bind(2, entityKey).bind(3, entityId).bind(4, deleted).bind(5, nowMs);
    insert.run();
}

void ChangeHub::publish(const std::string &userId, const std::set<std::string> &entityKeys)
{
    if (entityKeys.empty())
        return;
    {
        const std::lock_guard lock(m_mutex);
        m_recent.push_back(Event{++m_counter, userId, entityKeys});
        constexpr std::size_t kKept = 1024;
        if (m_recent.size() > kKept)
            m_recent.erase(m_recent.begin(), m_recent.begin() + std::ptrdiff_t(m_recent.size() - kKept));
    }
    m_changed.notify_all();
}

std::uint64_t ChangeHub::current()
{
    const std::lock_guard lock(m_mutex);
    return m_counter;
}

std::set<std::string> ChangeHub::waitFor(const std::string &userId, std::uint64_t &seen,
                                         std::int64_t timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // Fixed once, so wake-ups for other users do not lengthen the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::set<std::string> keys;
    while (true) {
        for (const Event &event : m_recent)
            if (event.number > seen && event.userId == userId)
                keys.insert(event.keys.begin(), event.keys.end());
        // Moves past other users' events too: with 5 seen and events 6 and 7 present, it becomes 7
        // whoever they belong to.
        seen = m_counter;
        if (!keys.empty() || m_stopping)
            return keys;
        if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout) {
            // An event can arrive between the timeout and taking the lock again, hence one last
            // look.
            for (const Event &event : m_recent)
                if (event.number > seen && event.userId == userId)
                    keys.insert(event.keys.begin(), event.keys.end());
            seen = m_counter;
            return keys;
        }
    }
}

void ChangeHub::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        // Stays set, so later waits return at once, possibly with no keys.
        m_stopping = true;
    }
    m_changed.notify_all();
}

} // namespace server
