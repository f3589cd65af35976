/*
 * Turns a habit's stored values into what its check-in ring, status pill and streak chip show and
 * say. The functions keep no state: they read the habit they are given and build on each other,
 * with progressValue supplying the number and isZeroLimit and isOverLimit sorting out quit habits.
 * Quit habits take their own branches, because a complete period means "still within the limit"
 * for them, not "goal reached". The spoken label of the ring is made from the same summary as the
 * written one, so the two cannot drift apart.
 */
#include "app/features/habits/state/habit_progress.h"

#include "app/components/theme/state/color_hex.h"
#include "app/features/habits/state/habit_rules.h"

#include <algorithm>
#include <cmath>

namespace habits {

double progressValue(const Habit &habit)
{
    return (habit.period == QStringLiteral("day") ? habit.todayValue : habit.periodValue).value_or(0);
}

bool isZeroLimit(const Habit &habit)
{
    return isQuit(habit) && habit.periodTarget <= 0;
}

// Landing exactly on the limit is still within it: with a limit of 2, a value of 2 is not over and
// 3 is.
bool isOverLimit(const Habit &habit)
{
    return isQuit(habit) && progressValue(habit) > habit.periodTarget;
}

bool hasPeriodSuffix(const Habit &habit)
{
    return habit.period == QStringLiteral("week") || habit.period == QStringLiteral("month");
}

bool isMeasurableOrLimit(const Habit &habit)
{
    return isMeasurable(habit) || isQuit(habit);
}

bool hasValueToday(const Habit &habit)
{
    return habit.todayValue.value_or(0) > 0;
}

// A simple yes/no habit looks at today alone, so a weekly one at 1 / 3 is done for today after its
// check-in. Other habits go by the period's flag.
bool isDoneToday(const Habit &habit)
{
    if (isSimpleYesNo(habit))
        return hasValueToday(habit);
    return habit.periodComplete.value_or(false);
}

bool tapUndoesToday(const Habit &habit)
{
    return isDoneToday(habit) && !isMeasurable(habit) && !isQuit(habit);
}

// Plays the tap through withCheckin on a copy and asks whether that copy is done, so the answer
// follows the same rules as a real check-in.
bool tapWouldComplete(const Habit &habit)
{
    return !isQuit(habit) && !isDoneToday(habit) && isDoneToday(withCheckin(habit, 1.0));
}

double ringFraction(const Habit &habit)
{
    const double value = progressValue(habit);
    // A limit of zero leaves nothing to divide by, so the ring is empty until the first slip and
    // full from then on.
    if (isZeroLimit(habit))
        return value > 0 ? 1 : 0;
    if (habit.periodTarget > 0) {
        const double ratio = value / habit.periodTarget;
        // std::clamp would pass NaN through, so it is caught first. 12 of 8 is held at 1, and a
        // negative value at 0.
        return std::isnan(ratio) ? 0 : std::clamp(ratio, 0.0, 1.0);
    }
    return habit.periodComplete.value_or(false) ? 1 : 0;
}

bool ringComplete(const Habit &habit)
{
    return habit.periodComplete.value_or(false) && !isQuit(habit);
}

std::optional<QString> ringCentreNumber(const Habit &habit)
{
    if (ringComplete(habit))
        return std::nullopt;
    // A plain habit shows a count only when its target is above 1, such as the 2 of 2 / 3.
    if (isMeasurable(habit) || isQuit(habit) || habit.periodTarget > 1)
        return formatHabitNumber(progressValue(habit));
    return std::nullopt;
}

QString habitProgressSummary(const Habit &habit)
{
    const QString suffix = hasPeriodSuffix(habit) ? QStringLiteral(" this ") + periodWord(habit) : QString();
    const QString unit = habit.unit.value_or(QString()).trimmed();
    const QString unitPart = unit.isEmpty() ? QString() : QLatin1Char(' ') + unit;
    const double value = progressValue(habit);
    if (isZeroLimit(habit)) {
        if (value <= 0)
            return QStringLiteral("Clean") + suffix;
        return formatHabitNumber(value) + QStringLiteral(" slip") + (value == 1 ? QString() : QStringLiteral("s"))
               + suffix;
    }
    if (isQuit(habit) || isMeasurable(habit))
        return formatHabitNumber(value) + QStringLiteral(" / ") + formatHabitNumber(habit.periodTarget) + unitPart
               + suffix;
    if (hasPeriodSuffix(habit))
        return formatHabitNumber(habit.periodValue.value_or(0)) + QStringLiteral(" / ")
               + formatHabitNumber(habit.periodTarget) + suffix;
    return habit.periodComplete.value_or(false) ? QStringLiteral("Done") : QStringLiteral("Not done");
}

QString spokenProgress(const QString &summary)
{
    QString spoken = summary;
    return spoken.replace(QStringLiteral(" / "), QStringLiteral(" of "));
}

QString ringSpokenLabel(const Habit &habit)
{
    const QString spoken = spokenProgress(habitProgressSummary(habit));
    // Asked before hasValueToday, since a habit that is done usually has a value today as well and
    // would get the check-in wording.
    if (tapUndoesToday(habit))
        return spoken + QStringLiteral(". Tap to undo today.");
    if (hasValueToday(habit))
        return spoken + QStringLiteral(". Tap to check in. Long press to reset today.");
    return spoken + QStringLiteral(". Tap to check in.");
}

std::optional<PillLook> statusPillLook(const Habit &habit)
{
    const bool complete = habit.periodComplete.value_or(false);
    if (!(isMeasurable(habit) || isQuit(habit) || hasPeriodSuffix(habit) || complete))
        return std::nullopt;
    if (isOverLimit(habit))
        return PillLook::overLimit;
    // A quit habit within its limit stays pending even though its period counts as complete, as it
    // can still go over.
    if (!complete || isQuit(habit))
        return PillLook::pending;
    return PillLook::done;
}

QColor displayColor(const Habit &habit)
{
    // A colour that cannot be parsed falls back to the default one.
    return theme::parseHexColorLoose(habit.color).value_or(kDefaultHabitColor);
}

QColor ringColor(const Habit &habit)
{
    return isOverLimit(habit) ? kOverLimitColor : displayColor(habit);
}

} // namespace habits

namespace habits {

std::optional<QString> streakChipText(const Habit &habit)
{
    const qint64 streak = habit.currentStreak.value_or(0);
    if (streak < 1)
        return std::nullopt;
    return QString::number(streak);
}

QString streakSpoken(const Habit &habit)
{
    return QString::number(habit.currentStreak.value_or(0)) + QLatin1Char(' ') + periodWord(habit)
           + QStringLiteral(" streak");
}

} // namespace habits
