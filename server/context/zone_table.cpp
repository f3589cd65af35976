/*
 * Converts between UTC instants and a zone's wall clock, days and ISO text. The constructor copies
 * the zone's changes within the window into a list, which offsetAt searches and the other
 * conversions build on. Cursor searches the same list but keeps the stretch it found. Instants
 * outside the window go to the zone itself.
 */
#include "server/context/zone_table.h"

#include "toolkit/time/local_date.h"

#include <QDateTime>

#include <algorithm>
#include <cstdlib>

namespace server {

namespace {
constexpr std::int64_t kZoneDayMs = 86'400'000;
} // namespace

ZoneTable::ZoneTable(const QTimeZone &zone, std::int64_t fromMs, std::int64_t toMs)
    : m_zone(zone), m_fromMs(fromMs), m_toMs(toMs)
{
    const QDateTime from = QDateTime::fromMSecsSinceEpoch(fromMs, QTimeZone::utc());
    // The list holds only changes, so the offset in force before the first one is kept apart.
    m_initial = zone.offsetFromUtc(from);
    for (const QTimeZone::OffsetData &change :
         zone.transitions(from, QDateTime::fromMSecsSinceEpoch(toMs, QTimeZone::utc())))
        m_changes.emplace_back(change.atUtc.toMSecsSinceEpoch(), change.offsetFromUtc);
}

int ZoneTable::offsetAt(std::int64_t utcMs) const
{
    if (utcMs < m_fromMs || utcMs >= m_toMs)
        return m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc()));
    // Finds the first change strictly later; the one before it is in force, so an instant equal to
    // a change already has the new offset.
    const auto after = std::upper_bound(m_changes.begin(), m_changes.end(), utcMs,
                                        [](std::int64_t at, const auto &change) { return at < change.first; });
    return after == m_changes.begin() ? m_initial : std::prev(after)->second;
}

std::int64_t ZoneTable::instantOf(std::int64_t wallMs) const
{
    // A day to either side gives the offsets around a nearby change. Going from +1 to +2 at 01:00
    // UTC, a wall clock of 02:30 fits neither offset and falls through to +1, 01:30 UTC. Going
    // back, both fit, and the larger offset, tried first, gives the earlier instant.
    const int before = offsetAt(wallMs - kZoneDayMs);
    const int after = offsetAt(wallMs + kZoneDayMs);
    for (const int offset : {std::max(before, after), std::min(before, after)})
        if (offsetAt(wallMs - std::int64_t(offset) * 1000) == offset)
            return wallMs - std::int64_t(offset) * 1000;
    return wallMs - std::int64_t(before) * 1000;
}

std::int64_t ZoneTable::Cursor::localMs(std::int64_t utcMs)
{
    // The starting bounds 1 and 0 contain no instant, so the first call always searches.
    if (utcMs < m_from || utcMs >= m_to) {
        const ZoneTable &t = m_table;
        if (utcMs < t.m_fromMs || utcMs >= t.m_toMs)
            return t.localMs(utcMs);
        const auto after = std::upper_bound(t.m_changes.begin(), t.m_changes.end(), utcMs,
                                            [](std::int64_t at, const auto &change) { return at < change.first; });
        m_from = after == t.m_changes.begin() ? t.m_fromMs : std::prev(after)->first;
        m_to = after == t.m_changes.end() ? t.m_toMs : after->first;
        m_offset = after == t.m_changes.begin() ? t.m_initial : std::prev(after)->second;
    }
    return utcMs + std::int64_t(m_offset) * 1000;
}

int ZoneTable::dayOf(std::int64_t utcMs) const
{
    return int(floorDays(localMs(utcMs)));
}

std::int64_t ZoneTable::midnightOf(int day) const
{
    return instantOf(std::int64_t(day) * kZoneDayMs);
}

std::string ZoneTable::isoText(std::int64_t utcMs) const
{
    const int offset = offsetAt(utcMs);
    const std::int64_t local = utcMs + std::int64_t(offset) * 1000;
    const std::int64_t days = floorDays(local);
    const toolkit::time::LocalDate date = toolkit::time::LocalDate::fromDaysSinceEpoch(days);
    // Never negative, since floorDays rounds down: -1000 ms is day -1, second 86399.
    const int second = int((local - days * kZoneDayMs) / 1000);
    if (offset == 0)
        return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02dZ", date.year(), date.month(), date.day(),
                                 second / 3600, second / 60 % 60, second % 60)
            .toStdString();
    const int east = std::abs(offset) / 60;
    return QString::asprintf("%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", date.year(), date.month(), date.day(),
                             second / 3600, second / 60 % 60, second % 60, offset < 0 ? '-' : '+', east / 60,
                             east % 60)
        .toStdString();
}

} // namespace server
