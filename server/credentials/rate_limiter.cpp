/*
 * Keeps the recent attempt times of each key, oldest first, and refuses a call while one of its
 * keys is full. All keys are checked before any is recorded, so a refused attempt does not
 * lengthen the wait.
 */
#include "server/credentials/rate_limiter.h"

#include <algorithm>

namespace server {

namespace {

constexpr std::size_t sweepAbove = 10000; // keys kept before idle ones are dropped

} // namespace

RateLimiter::RateLimiter(int limit, int windowSeconds)
    : m_limit(limit)
    , m_windowMs(std::int64_t(windowSeconds) * 1000)
{
}

void RateLimiter::forgetOld(std::deque<std::int64_t> &times, std::int64_t nowMs) const
{
    while (!times.empty() && times.front() <= nowMs - m_windowMs)
        times.pop_front();
}

std::optional<int> RateLimiter::attempt(const std::vector<std::string> &keys, std::int64_t nowMs)
{
    const std::lock_guard lock(m_mutex);
    if (m_attempts.size() > sweepAbove) {
        for (auto it = m_attempts.begin(); it != m_attempts.end();) {
            forgetOld(it->second, nowMs);
            it = it->second.empty() ? m_attempts.erase(it) : std::next(it);
        }
    }
    std::int64_t waitMs = 0;
    for (const std::string &key : keys) {
        auto &times = m_attempts[key];
        forgetOld(times, nowMs);
        // The oldest time decides: with a limit of 3, a 60 s window and attempts at 0, 10 and 20
        // s, a call at 30.5 s waits 29500 ms, rounded up to 30 s.
        if (times.size() >= std::size_t(m_limit))
            waitMs = std::max(waitMs, times.front() + m_windowMs - nowMs);
    }
    if (waitMs > 0)
        return int(std::max<std::int64_t>(1, (waitMs + 999) / 1000));
    for (const std::string &key : keys)
        m_attempts[key].push_back(nowMs);
    return std::nullopt;
}

} // namespace server
