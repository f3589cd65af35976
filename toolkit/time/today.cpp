#include "toolkit/time/today.h"

#include "toolkit/time/clock.h"

namespace toolkit::time {

LocalDate todayLocalDate()
{
    return LocalDate::of(clock().now().toLocal());
}

LocalDate cachedToday()
{
    struct Cache {
        const Clock *source = nullptr;
        std::int64_t readAt = 0;
        std::int64_t wallAt = 0;
        LocalDate today;
    };
    thread_local Cache cache;
    const Clock &now = clock();
    const std::int64_t reading = now.monotonicMicros();
    const std::int64_t wall = now.now().microsecondsSinceEpoch();
    // A replaced clock has a stopwatch of its own: its readings say nothing about the old one.
    // A wall clock set apart from the stopwatch (a clock change, a new clock where the old one
    // lived) shows as the two readings drifting apart.
    const std::int64_t drift = (wall - cache.wallAt) - (reading - cache.readAt);
    if (cache.source != &now || reading - cache.readAt > 500000 || drift > 500000 || drift < -500000) {
        cache.today = LocalDate::of(Timestamp::fromMicrosecondsSinceEpoch(wall, true).toLocal());
        cache.readAt = reading;
        cache.wallAt = wall;
        cache.source = &now;
    }
    return cache.today;
}

} // namespace toolkit::time
