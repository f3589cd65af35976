/*
 * Works on plain day numbers: a rule is screened once and reduced to a start day, a weekday table
 * and a period of one day or one week. An optional skip then moves the cursor forward, and each
 * request for an instance tests days from the cursor until one fits. The skip therefore has to
 * come before the instances it is meant to leave out.
 */
#include "server/calendar/simple_recurrence.h"

#include <cstring>

namespace server::calendar {

namespace tt = toolkit::time;

namespace {

bool emptyList(const short *list)
{
    return list[0] == ICAL_RECURRENCE_ARRAY_MAX;
}

// libical numbers week days from Sunday (1) to Saturday (7).
int mondayFirst(icalrecurrencetype_weekday day)
{
    return day == ICAL_SUNDAY_WEEKDAY ? 7 : int(day) - 1;
}

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    // Rounds down where plain division rounds towards zero: -1 by 7 gives -1, and -8 by 7 gives
    // -2.
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

} // namespace

std::optional<SimpleRecurrence> SimpleRecurrence::of(const icalrecurrencetype &rule, const icaltimetype &start)
{
    if (rule.freq != ICAL_DAILY_RECURRENCE && rule.freq != ICAL_WEEKLY_RECURRENCE)
        return std::nullopt;
    if (!icaltime_is_null_time(rule.until) || rule.interval < 1 || rule.count < 0)
        return std::nullopt;
    if (rule.rscale && std::strcmp(rule.rscale, "GREGORIAN") != 0)
        return std::nullopt;
    // Which weeks an interval skips depends on libical's own week arithmetic: those stay with it.
    if (rule.freq == ICAL_WEEKLY_RECURRENCE && rule.interval > 1)
        return std::nullopt;
    for (const short *list : {rule.by_second, rule.by_minute, rule.by_hour, rule.by_month_day, rule.by_year_day,
                              rule.by_week_no, rule.by_month, rule.by_set_pos})
        if (!emptyList(list))
            return std::nullopt;
    const tt::LocalDate first(start.year, start.month, start.day);
    if (!first.isValid())
        return std::nullopt;
    SimpleRecurrence recurrence;
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i) {
        if (icalrecurrencetype_day_position(rule.by_day[i]) != 0)
            return std::nullopt;
        recurrence.m_weekdays[std::size_t(mondayFirst(icalrecurrencetype_day_day_of_week(rule.by_day[i])))] = true;
        recurrence.m_anyWeekday = false;
    }
    recurrence.m_start = start;
    recurrence.m_startDay = first.daysSinceEpoch();
    recurrence.m_interval = rule.interval;
    recurrence.m_weekly = rule.freq == ICAL_WEEKLY_RECURRENCE;
    recurrence.m_count = rule.count;
    if (recurrence.m_weekly) {
        if (recurrence.m_anyWeekday) {
            // A weekly rule without days repeats the start's.
            recurrence.m_weekdays[std::size_t(first.weekday())] = true;
            recurrence.m_anyWeekday = false;
        }
        // Every week is one: where a week starts does not matter without an interval.
        const int back = first.weekday() - 1;
        // The period opens on the Monday of the start's week: a Wednesday start has weekday 3 and
        // goes back 2 days. The cursor still begins at the start itself.
        recurrence.m_periodStart = recurrence.m_startDay - back;
    } else {
        recurrence.m_periodStart = recurrence.m_startDay;
    }
    recurrence.m_day = recurrence.m_startDay;
    return recurrence;
}

bool SimpleRecurrence::onDay(std::int64_t day) const
{
    return m_anyWeekday || m_weekdays[std::size_t(tt::weekdayFromDays(day))];
}

void SimpleRecurrence::skipTo(const tt::LocalDate &day)
{
    const std::int64_t target = day.daysSinceEpoch();
    // A count runs from the start, and skipped instances would go uncounted. Such a rule stays
    // where it is, so the caller gets the early instances too.
    if (m_count != 0 || target <= m_day)
        return;
    const std::int64_t periodLength = m_weekly ? 7 : 1;
    const std::int64_t stride = periodLength * m_interval;
    // The period that holds the target, or the next one the interval reaches.
    const std::int64_t periods = floorDiv(target - m_periodStart, stride);
    // Whole strides keep the interval in step with the start: for every 3 days from day 100, a
    // target of 104 gives period 103, and next() then moves on to 106.
    m_periodStart += periods * stride;
    m_day = target;
}

// A rule without a count reports no end, so the caller has to stop at its own limit.
icaltimetype SimpleRecurrence::next()
{
    if (m_count != 0 && m_given >= m_count)
        return icaltime_null_time();
    const std::int64_t periodLength = m_weekly ? 7 : 1;
    for (;;) {
        if (m_day >= m_periodStart + periodLength) {
            m_periodStart += periodLength * m_interval;
            m_day = m_periodStart;
        }
        const std::int64_t day = m_day++;
        if (day < m_startDay || !onDay(day))
            continue;
        const tt::LocalDate date = tt::LocalDate::fromDaysSinceEpoch(day);
        // Copying the start keeps its time of day and zone; only the date is replaced.
        icaltimetype instance = m_start;
        instance.year = date.year();
        instance.month = date.month();
        instance.day = date.day();
        ++m_given;
        return instance;
    }
}

} // namespace server::calendar
