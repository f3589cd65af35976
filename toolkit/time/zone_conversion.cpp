/*
 * Converts between instants and a zone's wall clock through QDateTime, which works in
 * milliseconds, so microseconds are dropped on the way to a wall clock.
 */
#include "toolkit/time/zone_conversion.h"

#include <QDateTime>

namespace toolkit::time {

std::optional<Timestamp> instantOfWallClock(const QTimeZone &zone, const LocalDateTime &t,
                                            int millisecond)
{
    const QDate day(t.date.year(), t.date.month(), t.date.day());
    const QTime clock(t.hour, t.minute, t.second, millisecond);
    const QDateTime zoned(day, clock, zone);
    if (zoned.isValid())
        return Timestamp::fromMicrosecondsSinceEpoch(zoned.toMSecsSinceEpoch() * 1000, true);
    const QDateTime wallAsUtc(day, clock, Qt::UTC);
    if (!wallAsUtc.isValid())
        return std::nullopt;
    // For a skipped 02:30 where the offset was one hour, subtracting 3600 seconds gives 01:30 UTC,
    // which the zone shows as 03:30 after a one-hour jump. Probing a day earlier keeps the lookup
    // ahead of the gap, since zone offsets are shorter than a day.
    const qint64 wallMs = wallAsUtc.toMSecsSinceEpoch();
    const int offsetBefore =
        zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(wallMs - 86'400'000, Qt::UTC));
    return Timestamp::fromMicrosecondsSinceEpoch((wallMs - qint64(offsetBefore) * 1000) * 1000, true);
}

LocalDateTime wallClockOf(const QTimeZone &zone, const Timestamp &instant)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(instant.millisecondsSinceEpoch(), zone);
    const QDate d = at.date();
    const QTime c = at.time();
    return LocalDateTime(LocalDate(d.year(), d.month(), d.day()), c.hour(), c.minute(), c.second());
}

} // namespace toolkit::time
