/*
 * Works out locally what a habit's fields mean and what they become after a check-in or a reset of
 * today. The first functions sort habits into quit, measurable and simple yes/no ones, and the
 * later ones branch on that. withCheckin and withTodayReset take the habit by value and return the
 * changed copy, so the caller keeps the old one and can put it back. They follow the same counting
 * rules in opposite directions, so a change to one usually needs the matching change in the other.
 */
#include "app/features/habits/state/habit_rules.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace habits {

bool isQuit(const Habit &habit)
{
    return habit.goalDirection == QStringLiteral("at_most");
}

bool isMeasurable(const Habit &habit)
{
    return habit.habitKind == QStringLiteral("measurable");
}

bool isSimpleYesNo(const Habit &habit)
{
    return !isQuit(habit) && habit.habitKind == QStringLiteral("boolean") && !habit.allowMultiplePerDay;
}

// Quit habits are never skippable, nor are habits counted per period that allow several check-ins
// a day.
bool isSkippable(const Habit &habit)
{
    if (isQuit(habit))
        return false;
    return !(habit.scheduleType == QStringLiteral("times_per_period") && habit.allowMultiplePerDay);
}

QString periodWord(const Habit &habit)
{
    if (habit.period == QStringLiteral("week") || habit.period == QStringLiteral("month"))
        return habit.period;
    return QStringLiteral("day");
}

LocalDate habitStartDay(const Habit &habit)
{
    return habit.createdLocalDate.value_or(LocalDate::of(habit.createdAt.toLocal()));
}

bool isScheduledOn(const Habit &habit, const LocalDate &day)
{
    if (habit.scheduleType == QStringLiteral("weekdays"))
        return habit.scheduledWeekdays && habit.scheduledWeekdays->contains(qint64(day.weekday()));
    if (habit.scheduleType == QStringLiteral("interval_fixed")) {
        // At least 1, as the remainder below would otherwise divide by zero.
        const qint64 interval = std::max<qint64>(1, habit.scheduleInterval.value_or(1));
        const std::int64_t since = habitStartDay(habit).daysUntil(day);
        // With an interval of 3, days 0, 3 and 6 after the start are due. Days before the start
        // need the first test, because -3 % 3 is 0 too.
        return since >= 0 && since % interval == 0;
    }
    // Other schedules are tied to no particular date, so each day counts as possible.
    return true;
}

QString formatHabitNumber(double value)
{
    // Infinity equals its own floor, and converting it to an integer is undefined, hence the
    // finite test. 3.0 gives "3" and 2.5 gives "2.5".
    if (std::isfinite(value) && value == std::floor(value))
        return QString::number(qint64(value));
    return QString::number(value, 'f', 1);
}

QString habitScheduleText(const Habit &habit)
{
    const qint64 interval = habit.scheduleInterval.value_or(1);
    if (habit.scheduleType == QStringLiteral("times_per_period"))
        return formatHabitNumber(habit.periodTarget) + QStringLiteral("× / ") + periodWord(habit);
    if (habit.scheduleType == QStringLiteral("weekdays")) {
        QList<qint64> days = habit.scheduledWeekdays.value_or(QList<qint64>());
        if (days.size() == 7)
            return QStringLiteral("Daily");
        if (days.isEmpty())
            return QStringLiteral("Weekdays");
        std::sort(days.begin(), days.end());
        static const char *const names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
        QStringList shown;
        // Clamping keeps the index inside the seven names. Days 5, 1, 3 come out as "Mon · Wed ·
        // Fri".
        for (qint64 day : days)
            shown.append(QString::fromLatin1(names[std::clamp<qint64>(day, 1, 7) - 1]));
        return shown.join(QStringLiteral(" · "));
    }
    if (habit.scheduleType == QStringLiteral("interval_fixed"))
        return interval == 1 ? QStringLiteral("Daily") : QStringLiteral("Every %1 days").arg(interval);
    if (habit.scheduleType == QStringLiteral("interval_after_completion"))
        return QStringLiteral("Every ")
               + (interval == 1 ? QStringLiteral("day") : QStringLiteral("%1 days").arg(interval))
               + QStringLiteral(" after the last check-in");
    return QStringLiteral("Daily");
}

Habit withCheckin(Habit habit, std::optional<double> amount)
{
    const double a = amount.value_or(1);
    const double today = habit.todayValue.value_or(0);
    const double period = habit.periodValue.value_or(0);
    habit.todayValue = today + a;
    habit.todaySkipped = false;
    if (isQuit(habit)) {
        // For a limit the comparison is reversed: with a limit of 2, going from 2 to 3 turns the
        // period incomplete.
        habit.periodValue = period + a;
        habit.periodComplete = *habit.periodValue <= habit.periodTarget;
        return habit;
    }
    if (isSimpleYesNo(habit)) {
        // The period counts days here, not amounts. At 2 / 3 the first check-in of today gives 3 /
        // 3, and a second one leaves it there.
        habit.periodValue = today == 0 ? period + 1 : period;
        habit.periodComplete = *habit.periodValue >= habit.periodTarget;
        habit.isExpectedToday = false;
        return habit;
    }
    habit.periodValue = period + a;
    habit.periodComplete = *habit.periodValue >= habit.periodTarget;
    // Other habits stay expected today until the target is met: at 5 of 8, adding 2 keeps them due
    // and adding 3 does not.
    if (*habit.periodComplete)
        habit.isExpectedToday = false;
    return habit;
}

Habit withTodayReset(Habit habit, const LocalDate &today)
{
    const double todayValue = habit.todayValue.value_or(0);
    // Takes back what withCheckin put in: one day for a simple yes/no habit whatever today's value
    // is, else the full value. This has to be read before todayValue is cleared below.
    const double share = isSimpleYesNo(habit) ? (todayValue > 0 ? 1 : 0) : todayValue;
    // Never below zero, even when today's value is larger than the period's.
    habit.periodValue = std::max(0.0, habit.periodValue.value_or(0) - share);
    habit.periodComplete = isQuit(habit) ? *habit.periodValue <= habit.periodTarget
                                         : *habit.periodValue >= habit.periodTarget;
    // Needs the new periodComplete from above. The habit is due again only if the period is now
    // open and today is on its schedule; quit habits keep their flag.
    if (!isQuit(habit))
        habit.isExpectedToday = !*habit.periodComplete && isScheduledOn(habit, today);
    habit.todayValue = 0;
    habit.todaySkipped = false;
    return habit;
}

} // namespace habits
