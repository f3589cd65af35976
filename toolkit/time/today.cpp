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
        LocalDate today;
    };
    thread_local Cache cache;
    const Clock &now = clock();
    const std::int64_t reading = now.monotonicMicros();
    // A replaced clock has a stopwatch of its own: its readings say nothing about the old one.
    if (cache.source != &now || reading - cache.readAt > 500000) {
        cache.today = todayLocalDate();
        cache.readAt = reading;
        cache.source = &now;
    }
    return cache.today;
}

} // namespace toolkit::time
