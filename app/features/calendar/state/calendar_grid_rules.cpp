/*
 * Computes what the month grid and the year heatmap show, from plain dates and counts, with today
 * passed in by the caller. Daily counts are looked up by LocalDate::toKey, so an entry is found
 * only under a key of exactly that form. The elapsed days of a year feed the completion rate, and
 * a rate in turn sets how many completions each heat level takes.
 */
#include "app/features/calendar/state/calendar_grid_rules.h"

#include "app/components/dates/state/day_labels.h"
#include "app/features/calendar/state/date_skeletons.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace calendar {

namespace {

int rankOf(TaskPriority priority)
{
    switch (priority) {
    case TaskPriority::high:
        return 0;
    case TaskPriority::medium:
        return 1;
    case TaskPriority::low:
        return 2;
    case TaskPriority::none:
        return 3;
    }
    // A value the switch does not name ranks with none, at the end.
    return 3;
}

QString counted(int n, const QString &noun)
{
    return QString::number(n) + QLatin1Char(' ') + noun + (n == 1 ? QString() : QStringLiteral("s"));
}

int daysInMonth(int year, int month)
{
    const LocalDate first(year, month, 1);
    // Counts to the first of the next month, with December rolling into the next year: 1 February
    // to 1 March 2024 gives 29.
    return int(first.daysUntil(LocalDate(month == 12 ? year + 1 : year, month == 12 ? 1 : month + 1, 1)));
}

int sumOfMonth(const DayCounts &counts, int year, int month)
{
    int sum = 0;
    for (int day = 1, last = daysInMonth(year, month); day <= last; ++day)
        sum += counts.value(LocalDate(year, month, day).toKey());
    // A day without an entry adds 0, and the lookup does not insert one.
    return sum;
}

} // namespace

QList<DayDot> dayDots(QList<TaskPriority> taskPriorities, int eventCount)
{
    std::stable_sort(taskPriorities.begin(), taskPriorities.end(),
                     [](TaskPriority a, TaskPriority b) { return rankOf(a) < rankOf(b); });
    // With five tasks and an event this takes two, leaving the third place to the events' dot;
    // without events it takes three.
    const qsizetype taskDots = std::min<qsizetype>(taskPriorities.size(), eventCount > 0 ? 2 : 3);
    QList<DayDot> dots;
    for (qsizetype i = 0; i < taskDots; ++i)
        dots.append(taskPriorities[i]);
    if (eventCount > 0 && dots.size() < 3)
        dots.append(std::nullopt);
    return dots;
}

QString monthDayCellLabel(const LocalDate &day, bool isToday, int tasks, int events)
{
    QStringList parts{longWeekdayMonthDay(day)};
    if (isToday)
        parts << QStringLiteral("today");
    if (tasks > 0)
        parts << counted(tasks, QStringLiteral("task"));
    if (events > 0)
        parts << counted(events, QStringLiteral("event"));
    return parts.join(QStringLiteral(", "));
}

int currentStreak(const DayCounts &counts, const LocalDate &today)
{
    int streak = 0;
    // The presence of a key counts, not its value. Counting starts at today, so a day with no
    // entry yet gives 0 even when yesterday ended a long run.
    for (LocalDate day = today; counts.contains(day.toKey()); day = day.addDays(-1))
        ++streak;
    return streak;
}

int longestStreak(const DayCounts &counts)
{
    QList<LocalDate> days;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (const std::optional<LocalDate> day = LocalDate::parse(it.key()))
            days.append(*day);
    // The hash has no order, and the run count below needs neighbouring days side by side.
    std::sort(days.begin(), days.end());
    int best = 0;
    int run = 0;
    for (qsizetype i = 0; i < days.size(); ++i) {
        // Two keys can parse to the same date; skipping the repeat keeps it from resetting the
        // run.
        if (i > 0 && days[i] == days[i - 1])
            continue;
        // The 1st, 2nd, 2nd and 4th give runs of 1, 2, a skip, then 1, so the best is 2.
        run = (i > 0 && days[i - 1].addDays(1) == days[i]) ? run + 1 : 1;
        best = std::max(best, run);
    }
    return best;
}

int daysInYear(int year)
{
    return int(LocalDate(year, 1, 1).daysUntil(LocalDate(year + 1, 1, 1)));
}

int elapsedDaysOfYear(int year, const LocalDate &today)
{
    if (year > today.year())
        return 0;
    if (year < today.year())
        return daysInYear(year);
    // Today counts as elapsed: 1 January gives 1, and 7 March 2024 gives 66 + 1 = 67.
    return int(LocalDate(year, 1, 1).daysUntil(today)) + 1;
}

double completionRate(int total, int year, const LocalDate &today)
{
    const int days = elapsedDaysOfYear(year, today);
    // A year still to come has 0 elapsed days, and the check keeps that from becoming a division
    // by zero.
    return days < 1 ? 0.0 : double(total) / days;
}

int completedHeatLevel(int count, double rate)
{
    if (count <= 0)
        return 0;
    // Up to a rate of 5 the levels end at 2, 4 and 7 completions. Above it the limits grow in
    // proportion and round up: a rate of 6 gives 1.2, hence 3, 5 and 9.
    const double x = rate > 5 ? rate / 5 : 1;
    if (count <= std::ceil(2 * x))
        return 1;
    if (count <= std::ceil(4 * x))
        return 2;
    if (count <= std::ceil(7 * x))
        return 3;
    return 4;
}

int scheduledHeatLevel(int count)
{
    return count <= 0 ? 0 : count <= 2 ? 1 : count <= 4 ? 2 : 3;
}

QList<std::optional<LocalDate>> monthGridCells(int year, int month)
{
    // The list starts with that many empty cells. March 2024 begins on a Friday, so 4 blanks and
    // 31 days make 35 cells, and no trailing blanks follow.
    QList<std::optional<LocalDate>> cells(LocalDate(year, month, 1).weekday() - 1);
    for (int day = 1, last = daysInMonth(year, month); day <= last; ++day)
        cells.append(LocalDate(year, month, day));
    while (cells.size() % 7 != 0)
        cells.append(std::nullopt);
    return cells;
}

QString monthTileSummary(int year, int month, bool isCurrentMonth, const DayCounts &completed,
                         const DayCounts &scheduled)
{
    QStringList parts{dates::monthName(month) + QLatin1Char(' ') + QString::number(year)};
    if (isCurrentMonth)
        parts << QStringLiteral("this month");
    // A zero sum leaves its part out, so a month without entries reads as its name and year alone.
    if (const int done = sumOfMonth(completed, year, month); done > 0)
        parts << counted(done, QStringLiteral("task")) + QStringLiteral(" completed");
    if (const int due = sumOfMonth(scheduled, year, month); due > 0)
        parts << QString::number(due) + QStringLiteral(" scheduled");
    return parts.join(QStringLiteral(", "));
}

} // namespace calendar
