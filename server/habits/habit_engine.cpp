/*
 * Works out a habit's state for one day (its value, whether it is due, its current and longest
 * streak) and supplies the calendar arithmetic for that. evaluate() measures the period around
 * today, asks isScheduledOn() about the schedule, then sends the rule to one of four streak walks.
 * Dates are counted as day serials, so month and year ends need no special care. The day totals
 * must be in ascending order of date, because the period sum searches them by bisection and other
 * steps rely on reading them in sequence.
 */
#include "server/habits/habit_engine.h"

#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cstdio>

namespace server::habits {

namespace {

using std::chrono::sys_days;

sys_days serial(Day day)
{
    return sys_days(day);
}

// Dates from the creation to today, one slot each: the walks of the streaks read them by offset.
class DayTable final {
public:
    // Both ends count, so 1 to 3 March gives 2 + 1 = 3 slots; a last day before the first gives an
    // empty table. Each slot gets its date first, so a day without an entry can still be checked
    // against the schedule. Entries outside the range are ignored.
    DayTable(const std::vector<DayTotals> &days, Day first, Day last)
        : m_first(serial(first))
        , m_slots(std::size_t(std::max(0, daysBetween(first, last) + 1)))
    {
        for (std::size_t i = 0; i < m_slots.size(); ++i)
            m_slots[i].day = Day(m_first + std::chrono::days(i));
        for (const DayTotals &totals : days) {
            const auto offset = (serial(totals.day) - m_first).count();
            if (offset >= 0 && std::size_t(offset) < m_slots.size())
                m_slots[std::size_t(offset)] = totals;
        }
    }
    [[nodiscard]] std::size_t size() const { return m_slots.size(); }
    [[nodiscard]] const DayTotals &operator[](std::size_t i) const { return m_slots[i]; }

private:
    sys_days m_first;
    std::vector<DayTotals> m_slots;
};

// Finds the first entry on or after the period's start and stops at the first one past its end. A
// simple yes/no habit counts checked days, any other adds up its totals; no entries give 0.
double periodValueOf(const HabitRule &rule, const std::vector<DayTotals> &days, Period period)
{
    double value = 0;
    const auto begin = std::lower_bound(days.begin(), days.end(), serial(period.first),
                                        [](const DayTotals &d, sys_days at) { return serial(d.day) < at; });
    for (auto it = begin; it != days.end() && serial(it->day) <= serial(period.last); ++it)
        value += rule.simpleYesNo() ? (it->checked ? 1.0 : 0.0) : it->total;
    return value;
}

// For a quit habit the target is a limit that may be reached, so 2 of 2 still passes; otherwise it
// is a minimum.
bool periodMet(const HabitRule &rule, double value)
{
    return rule.quit ? value <= rule.periodTarget : value >= rule.periodTarget;
}

std::optional<Day> lastCheckinUpTo(const std::vector<DayTotals> &days, Day today)
{
    for (auto it = days.rbegin(); it != days.rend(); ++it)
        if (it->checked && serial(it->day) <= serial(today))
            return it->day;
    return std::nullopt;
}

struct Streaks final {
    int current = 0;
    int longest = 0;
};

// Scheduled days in a row that were complete; skipped and unscheduled days are passed over and
// an unfinished today neither counts nor breaks.
Streaks dayStreaks(const HabitRule &rule, const DayTable &table, Day today)
{
    Streaks streaks;
    // For a daily habit done on Monday and Tuesday, missed on Wednesday, done on Thursday and
    // still open today, Friday, the run goes 1, 2, 0, 1 and stays 1: current 1, longest 2.
    int run = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const DayTotals &d = table[i];
        // No last check-in is passed, because evaluate() never sends the one schedule that depends
        // on it here.
        if (d.skipped || !isScheduledOn(rule, d.day, std::nullopt))
            continue;
        if (dayComplete(rule, d, today))
            streaks.longest = std::max(streaks.longest, ++run);
        else if (d.day != today)
            run = 0;
    }
    streaks.current = run;
    return streaks;
}

// Complete weeks or months in a row; the current one counts once complete and never breaks.
Streaks periodStreaks(const HabitRule &rule, const std::vector<DayTotals> &days, Day today)
{
    Streaks streaks;
    int run = 0;
    const Period current = periodOf(rule, today);
    // Starts with the period holding the creation day and steps to the one holding the day after
    // its end. Periods without entries are visited too, with a value of 0.
    for (Period p = periodOf(rule, rule.created); serial(p.first) <= serial(current.first);
         p = periodOf(rule, addDays(p.last, 1))) {
        if (periodMet(rule, periodValueOf(rule, days, p)))
            streaks.longest = std::max(streaks.longest, ++run);
        else if (p.first != current.first)
            run = 0;
    }
    streaks.current = run;
    return streaks;
}

// Check-ins each within n days of the one before; the chain is broken once today is past the
// last one's due date.
Streaks intervalStreaks(const HabitRule &rule, const std::vector<DayTotals> &days, Day today)
{
    Streaks streaks;
    int run = 0;
    std::optional<Day> previous;
    for (const DayTotals &d : days) {
        if (!d.checked || serial(d.day) > serial(today))
            continue;
        // With an interval of 3 and check-ins on the 1st, 3rd and 8th, the gaps of 2 and 5 days
        // give runs of 1, 2 and 1. On the 11th the last run still stands; on the 12th the current
        // streak is 0.
        run = previous && daysBetween(*previous, d.day) <= rule.interval ? run + 1 : 1;
        streaks.longest = std::max(streaks.longest, run);
        previous = d.day;
    }
    streaks.current = previous && daysBetween(*previous, today) <= rule.interval ? run : 0;
    return streaks;
}

// Days within the limit since the last day over it (or since the creation).
Streaks quitStreaks(const HabitRule &rule, const DayTable &table)
{
    Streaks streaks;
    int run = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        // With a limit of 2, totals of 0, 3, 1 and 2 give runs of 1, 0, 1 and 2. Today counts as
        // it stands so far.
        run = table[i].total > rule.periodTarget ? 0 : run + 1;
        streaks.longest = std::max(streaks.longest, run);
    }
    streaks.current = run;
    return streaks;
}

} // namespace

// The zone decides the date: 23:30 UTC is already the next day at UTC+1.
Day localDateAt(std::int64_t epochMs, const QTimeZone &zone)
{
    const QDate date = QDateTime::fromMSecsSinceEpoch(epochMs, zone).date();
    return Day{std::chrono::year(date.year()), std::chrono::month(unsigned(date.month())),
               std::chrono::day(unsigned(date.day()))};
}

// Accepts exactly four, two and two digits with dashes between. The digits alone are not enough:
// 2023-02-30 gets through the loop and is refused by ok().
std::optional<Day> parseDay(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return std::nullopt;
    int parts[3] = {0, 0, 0};
    const std::size_t starts[3] = {0, 5, 8};
    const std::size_t lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p)
        for (std::size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            parts[p] = parts[p] * 10 + (text[i] - '0');
        }
    const Day day{std::chrono::year(parts[0]), std::chrono::month(unsigned(parts[1])),
                  std::chrono::day(unsigned(parts[2]))};
    if (!day.ok())
        return std::nullopt;
    return day;
}

std::string dayKey(Day day)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(day.year()), unsigned(day.month()),
                  unsigned(day.day()));
    return text;
}

Day addDays(Day day, int days)
{
    return Day(serial(day) + std::chrono::days(days));
}

// Signed and without the starting day: 30 January to 2 February is 3, the reverse is -3.
int daysBetween(Day from, Day to)
{
    return int((serial(to) - serial(from)).count());
}

Period periodOf(const HabitRule &rule, Day day)
{
    if (rule.period == "week") {
        const std::chrono::weekday weekday{serial(day)};
        // Days to step back to the start of the week: a Wednesday gives 3 when weeks start on
        // Sunday and 2 when they start on Monday.
        const int back = rule.weekStartsSunday ? int(weekday.c_encoding())
                                               : int(weekday.iso_encoding()) - 1;
        const Day first = addDays(day, -back);
        return {first, addDays(first, 6)};
    }
    if (rule.period == "month") {
        const Day first{day.year(), day.month(), std::chrono::day(1)};
        return {first, Day(std::chrono::year_month_day_last(day.year(),
                                                            std::chrono::month_day_last(day.month())))};
    }
    return {day, day};
}

bool isScheduledOn(const HabitRule &rule, Day day, const std::optional<Day> &lastCheckin)
{
    if (rule.scheduleType == "weekdays") {
        // The rule's weekdays are matched as ISO numbers, Monday 1 to Sunday 7.
        const int weekday = int(std::chrono::weekday(serial(day)).iso_encoding());
        return std::find(rule.weekdays.begin(), rule.weekdays.end(), weekday) != rule.weekdays.end();
    }
    // At least 1, since the remainder below would otherwise divide by zero.
    const int interval = std::max(1, rule.interval);
    if (rule.scheduleType == "interval_fixed") {
        // Created on 1 March with an interval of 3, the habit falls on the 1st, 4th and 7th, and
        // on no day before the creation.
        const int since = daysBetween(rule.created, day);
        return since >= 0 && since % interval == 0;
    }
    if (rule.scheduleType == "interval_after_completion")
        return !lastCheckin || daysBetween(*lastCheckin, day) >= interval;
    return true;
}

bool dayComplete(const HabitRule &rule, const DayTotals &totals, Day today)
{
    if (rule.quit)
        return serial(totals.day) >= serial(rule.created) && serial(totals.day) <= serial(today)
               && totals.total <= rule.periodTarget;
    return totals.total >= (rule.measurable ? rule.periodTarget : 1.0);
}

HabitState evaluate(const HabitRule &rule, const std::vector<DayTotals> &days, Day today)
{
    HabitState state;
    const auto found = std::find_if(days.begin(), days.end(),
                                    [&](const DayTotals &d) { return d.day == today; });
    const bool checkedToday = found != days.end() && found->checked;
    if (found != days.end()) {
        state.todayValue = found->total;
        state.todaySkipped = found->skipped;
    }
    state.periodValue = periodValueOf(rule, days, periodOf(rule, today));
    state.periodComplete = periodMet(rule, state.periodValue);
    // A met period ends the expectation except for a quit habit, where met only means still within
    // the limit. The last check-in may be today's, which makes a schedule counted from completion
    // not due again today.
    state.expectedToday = !rule.archived && !state.todaySkipped
                          && (rule.quit || !state.periodComplete)
                          && isScheduledOn(rule, today, lastCheckinUpTo(days, today))
                          && !(rule.scheduleType == "times_per_period" && !rule.allowMultiplePerDay
                               && checkedToday);

    Streaks streaks;
    // The order of the tests matters: a daily quit habit ignores its schedule, and a weekly or
    // monthly habit is judged by whole periods whatever its schedule type.
    if (rule.quit && rule.period == "day")
        streaks = quitStreaks(rule, DayTable(days, rule.created, today));
    else if (rule.period != "day")
        streaks = periodStreaks(rule, days, today);
    else if (rule.scheduleType == "interval_after_completion")
        streaks = intervalStreaks(rule, days, today);
    else
        streaks = dayStreaks(rule, DayTable(days, rule.created, today), today);
    state.currentStreak = streaks.current;
    state.longestStreak = streaks.longest;
    return state;
}

} // namespace server::habits
