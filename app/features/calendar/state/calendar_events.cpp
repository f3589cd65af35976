/*
 * Works out which local days an event covers, and derives series, texts and query ranges from the
 * same time types. Everything grouped by day rests on daySpanOf, which reads both ends as wall
 * clocks and yields a first day and a count. eventDaysOf spells that span out, eventsByDay groups
 * by it, and eventsByDayWithin trims the grouping. Ranges go the other way, from calendar days to
 * instants, through dayStartInstant.
 */
#include "app/features/calendar/state/calendar_events.h"

#include "app/components/dates/state/day_labels.h"
#include "app/core/services/timezone_service.h"
#include "toolkit/time/local_date_time.h"

#include <algorithm>
#include <vector>

namespace calendar {

namespace {

using toolkit::time::LocalDateTime;

// An event lasting longer than this many days is listed on its first ones only.
constexpr int kLongestEventDays = 3700;

// A start or end as a wall clock: a date at its midnight, a date-time in the user's zone.
std::optional<LocalDateTime> wallOf(const models::GoogleEventDateTime &value)
{
    // A date-time takes precedence over a date. If it does not parse, the result is empty and the
    // date is not tried.
    if (value.dateTime) {
        const std::optional<Timestamp> at = Timestamp::parse(*value.dateTime);
        if (!at)
            return std::nullopt;
        const Timestamp::Fields f = services::toLocalTime(*at).fields();
        return LocalDateTime(LocalDate(f.year, f.month, f.day), f.hour, f.minute, f.second);
    }
    if (value.date)
        if (const std::optional<LocalDate> day = LocalDate::parse(*value.date))
            return LocalDateTime(*day);
    return std::nullopt;
}

} // namespace

bool isRecurringEvent(const GoogleCalendarEvent &event)
{
    // An empty recurrence list or an empty series id counts as not set.
    return (event.recurrence && !event.recurrence->isEmpty())
           || (event.recurringEventId && !event.recurringEventId->isEmpty());
}

QString eventSeriesId(const GoogleCalendarEvent &event)
{
    return event.recurringEventId ? *event.recurringEventId : event.id;
}

QList<GoogleCalendarEvent> nextOccurrences(const QList<GoogleCalendarEvent> &events, const QString &seriesId,
                                           const Timestamp &now)
{
    // Without a start an occurrence sorts as local midnight of 1 January 2100.
    const Timestamp never = Timestamp::local(2100, 1, 1);
    QList<std::pair<Timestamp, GoogleCalendarEvent>> series;
    for (const GoogleCalendarEvent &event : events) {
        // Matches both the event whose own id is the series id and the instances that point to it.
        if (event.id != seriesId && event.recurringEventId.value_or(QString()) != seriesId)
            continue;
        const std::optional<Timestamp> start = event.start ? models::eventDateTimeInstant(*event.start) : std::nullopt;
        // The comparison is strict: an occurrence starting exactly at now stays, while one already
        // under way is dropped even if it has not ended.
        if (start && start->isBefore(now))
            continue;
        series.append({start.value_or(never), event});
    }
    // The stable sort keeps list order among equal starts, and so among the events without one.
    std::stable_sort(series.begin(), series.end(),
                     [](const auto &a, const auto &b) { return a.first.isBefore(b.first); });
    QList<GoogleCalendarEvent> next;
    for (qsizetype i = 0; i < std::min<qsizetype>(6, series.size()); ++i)
        next.append(series[i].second);
    return next;
}

QString occurrenceText(const GoogleCalendarEvent &event)
{
    if (!event.start)
        return QStringLiteral("(unknown time)");
    // A start with neither field also takes this branch, where a missing instant ends in the
    // unknown text.
    if (event.start->dateTime || !event.start->date) {
        const std::optional<Timestamp> start = models::eventDateTimeInstant(*event.start);
        if (!start)
            return QStringLiteral("(unknown time)");
        const Timestamp local = services::toLocalTime(*start);
        return dates::formatMonthDayYear(LocalDate::of(local)) + QStringLiteral(" · ") + services::formatLocalClockTime(*start);
    }
    const std::optional<LocalDate> day = LocalDate::parse(*event.start->date);
    return day ? dates::formatMonthDayYear(*day) : QStringLiteral("(unknown time)");
}

QString eventTimeRangeText(const Timestamp &start, const std::optional<Timestamp> &end)
{
    return dates::formatTimeRange(start, end);
}

namespace {

// The days an event covers: its first and how many follow on from it (none without a start).
struct DaySpan {
    LocalDate first;
    // Zero means the event has no day; first then carries no meaning and must not be used.
    int count = 0;
};

DaySpan daySpanOf(const GoogleCalendarEvent &event)
{
    if (!event.start)
        return {};
    const std::optional<LocalDateTime> start = wallOf(*event.start);
    if (!start)
        return {};
    const LocalDate first = start->date;
    const std::optional<LocalDateTime> end = event.end ? wallOf(*event.end) : std::nullopt;
    if (!end)
        return {first, 1};
    // Every day before the end's, and the end's own when the event runs past its midnight.
    const std::int64_t days = first.daysUntil(end->date) + (LocalDateTime(end->date) < *end ? 1 : 0);
    // From 7 March 22:00 to 9 March 00:00 the sum is 2 + 0, so the 7th and 8th; an end at 00:30 on
    // the 9th adds one and makes 3. An end at or before the first day's midnight gives zero or
    // less and is raised to 1. The clamp runs in 64 bits, before the narrowing to int.
    return {first, int(std::clamp<std::int64_t>(days, 1, kLongestEventDays))};
}

} // namespace

QList<LocalDate> eventDaysOf(const GoogleCalendarEvent &event)
{
    const DaySpan span = daySpanOf(event);
    QList<LocalDate> days;
    days.reserve(span.count);
    for (int i = 0; i < span.count; ++i)
        days.append(span.first.addDays(i));
    return days;
}

EventsByDay eventsByDay(const QList<GoogleCalendarEvent> &events)
{
    // Each day's list sized first: growing a list of events copies every event already in it.
    std::vector<DaySpan> spans;
    // One span is stored per event, even for an event without days, so the last loop can use the
    // same index for both lists.
    spans.reserve(std::size_t(events.size()));
    std::map<std::int64_t, qsizetype> counts; // by days since the epoch
    for (const GoogleCalendarEvent &event : events) {
        const DaySpan &span = spans.emplace_back(daySpanOf(event));
        const std::int64_t first = span.first.daysSinceEpoch();
        for (int i = 0; i < span.count; ++i)
            ++counts[first + i];
    }
    // The counts come out in day order, so each new day belongs at the end of the map and the hint
    // spares a search.
    EventsByDay byDay;
    for (const auto &[day, count] : counts)
        byDay.emplace_hint(byDay.end(), LocalDate::fromDaysSinceEpoch(day), QList<GoogleCalendarEvent>())
            ->second.reserve(count);
    for (qsizetype e = 0; e < events.size(); ++e) {
        const DaySpan &span = spans[std::size_t(e)];
        if (span.count == 0)
            continue;
        // Stepping the iterator replaces a lookup per day. It works because the counting pass made
        // an entry for each day of this span, so consecutive days are neighbours in the map;
        // leaving a day out there would put events under wrong dates.
        auto at = byDay.find(span.first);
        for (int i = 0; i < span.count; ++i, ++at)
            at->second.append(events[e]);
    }
    return byDay;
}

EventsByDay eventsByDayWithin(const QList<GoogleCalendarEvent> &events, const LocalDate &from, int days)
{
    EventsByDay byDay = eventsByDay(events);
    const LocalDate end = from.addDays(days);
    // Trimming happens after grouping, so an event that began earlier keeps its days inside. From
    // 1 March with 7 days, the 1st to the 7th stay and the 8th goes.
    std::erase_if(byDay, [&](const auto &entry) { return entry.first < from || !(entry.first < end); });
    return byDay;
}

Timestamp dayStartInstant(const LocalDate &day)
{
    return services::toUserTimeZone(Timestamp::local(day.year(), day.month(), day.day()));
}

QString EventRange::toString() const
{
    return start.toUtc().toIso8601() + QStringLiteral(" - ") + end.toUtc().toIso8601();
}

std::size_t qHash(const EventRange &range, std::size_t seed) noexcept
{
    // The end's hash is shifted so that a range whose two ends are equal does not cancel to zero
    // under the exclusive or.
    return ::qHash(range.start.microsecondsSinceEpoch(), seed) ^ (::qHash(range.end.microsecondsSinceEpoch(), seed) << 1);
}

EventRange dayRange(const LocalDate &first, int days)
{
    // Each end is converted from its own calendar date instead of adding 24 hours per day, so a
    // day on which the clocks change keeps its true length.
    return {dayStartInstant(first), dayStartInstant(first.addDays(days))};
}

EventRange monthGridRange(const LocalDate &date)
{
    const LocalDate first(date.year(), date.month(), 1);
    // Weekdays count from Monday as 1. 1 March 2024 is a Friday, 5, so the grid starts 4 days
    // earlier on 26 February and ends at the midnight of 8 April. Six weeks always suffice: at
    // most 6 leading days plus 31.
    return dayRange(first.addDays(1 - first.weekday()), 42);
}

} // namespace calendar
