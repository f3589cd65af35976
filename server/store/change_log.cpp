/*
 * Stores changes as database rows and tells waiting threads about them through an in-memory list
 * of numbered events. recordChange writes the row; publish and announce number an event under
 * m_mutex, keep it and wake the waiters. A waiter in waitFor passes its own `seen` number to
 * collect, which picks out what is new for its user. The stream counters share the mutex but are
 * otherwise separate.
 */
#include "server/store/change_log.h"

#include "server/store/database.h"

#include <algorithm>
#include <array>
#include <chrono>

namespace server {

bool isChangeKey(std::string_view entityKey)
{
    // The 16 has to match the list: a larger number would leave empty entries, and an empty key
    // would pass.
    static constexpr std::array<std::string_view, 16> keys = {
        "tasks",    "goals", "habits",    "habit_checkins", "notes",    "people", "organizations", "projects",
        "areas",    "tags",  "favorites", "sections",       "links",    "filters", "knowledge",   "action_permissions"};
    return std::find(keys.begin(), keys.end(), entityKey) != keys.end();
}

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
        keep(Event{++m_counter, userId, entityKeys, {}});
    }
    m_changed.notify_all();
}

void ChangeHub::announce(std::string eventJson)
{
    {
        const std::lock_guard lock(m_mutex);
        // eventJson must not be empty, as collect tells announcements from user events by that
        // text.
        keep(Event{++m_counter, {}, {}, std::move(eventJson)});
    }
    m_changed.notify_all();
}

void ChangeHub::keep(Event event)
{
    m_recent.push_back(std::move(event));
    constexpr std::size_t kKept = 1024;
    if (m_recent.size() > kKept)
        m_recent.erase(m_recent.begin(), m_recent.begin() + std::ptrdiff_t(m_recent.size() - kKept));
}

std::uint64_t ChangeHub::current()
{
    const std::lock_guard lock(m_mutex);
    return m_counter;
}

// With 1030 events published, 7 to 1030 are kept. A reader at 5 has lost number 6, since 7 > 6; a
// reader at 6 has lost nothing.
ChangeHub::Wake ChangeHub::collect(const std::string &userId, std::uint64_t &seen)
{
    Wake wake;
    // Numbers are consecutive, so a gap between `seen` and the oldest kept one means some
    // publications (possibly this user's) were dropped unseen.
    wake.missedSome = !m_recent.empty() && m_recent.front().number > seen + 1;
    for (const Event &event : m_recent) {
        if (event.number <= seen)
            continue;
        if (!event.announcement.empty())
            wake.announcements.push_back(event.announcement);
        else if (event.userId == userId)
            wake.keys.insert(event.keys.begin(), event.keys.end());
    }
    seen = m_counter;
    return wake;
}

ChangeHub::Wake ChangeHub::waitFor(const std::string &userId, std::uint64_t &seen,
                                   std::int64_t timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // A fixed deadline, so wake-ups for other users' events do not prolong the wait.
    const auto deadline = std::chrono::steady_clock::now()
                          + std::chrono::milliseconds(std::max<std::int64_t>(timeoutMs, 0));
    while (true) {
        // Collecting before the first wait catches events published since `seen`, whose
        // notification has already passed.
        Wake wake = collect(userId, seen);
        if (!wake.empty() || m_stopping)
            return wake;
        if (m_changed.wait_until(lock, deadline) == std::cv_status::timeout)
            return collect(userId, seen);
    }
}

void ChangeHub::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
}

bool ChangeHub::stopping()
{
    const std::lock_guard lock(m_mutex);
    return m_stopping;
}

bool ChangeHub::acquireStream(const std::string &userId, int perUser, int total)
{
    const std::lock_guard lock(m_mutex);
    int &open = m_streams[userId];
    if (open >= perUser || m_streamTotal >= total) {
        // operator[] has just made an entry for a user without streams; a refusal removes it
        // again.
        if (open == 0)
            m_streams.erase(userId);
        return false;
    }
    ++open;
    ++m_streamTotal;
    return true;
}

void ChangeHub::releaseStream(const std::string &userId)
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_streams.find(userId);
    // A release without a slot leaves the total alone, so m_streamTotal stays the sum of the map's
    // counts.
    if (it == m_streams.end())
        return;
    --m_streamTotal;
    if (--it->second <= 0)
        m_streams.erase(it);
}

} // namespace server
