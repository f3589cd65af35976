/*
 * Turns a habit, its check-ins and its day history into the values and strings a page shows; no
 * state is kept between calls, and date windows are built from a passed-in today. The week strip
 * is a chain: skippedDaysOf supplies the skipped set to weekStripDays, whose entries then feed
 * weekStripDayLabel and weekStripTap. The streak, check-in line, reminder, heatmap and menu
 * helpers stand apart from that chain.
 */
#include "app/features/habits/state/habit_page_rules.h"

#include "app/components/dates/state/day_labels.h"
#include "app/core/services/timezone_service.h"
#include "app/features/habits/state/habit_progress.h"
#include "app/features/habits/state/habit_rules.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace habits {

QSet<LocalDate> skippedDaysOf(const QList<models::HabitCheckin> &checkins)
{
    QSet<LocalDate> days;
    for (const models::HabitCheckin &checkin : checkins)
        if (checkin.skipped)
            days.insert(checkin.localDate);
    return days;
}

QList<HabitWeekStripDay> weekStripDays(const Habit &habit, const QList<models::HabitDaySummary> &history,
                                       const QSet<LocalDate> &skipped, const LocalDate &today)
{
    // Indexed by date for lookup; if two summaries share a date, the later one in the list wins.
    QHash<LocalDate, models::HabitDaySummary> byDay;
    for (const models::HabitDaySummary &summary : history)
        byDay.insert(summary.day, summary);
    const LocalDate created = habitStartDay(habit);
    QList<HabitWeekStripDay> days;
    days.reserve(7);
    for (int back = 6; back >= 0; --back) {
        HabitWeekStripDay day;
        day.date = today.addDays(-back);
        day.isToday = back == 0;
        // Today is read from the habit itself, so a history entry for today is ignored. A quit
        // habit is not marked done today, while past days take the summary's complete flag
        // whatever the kind.
        if (day.isToday) {
            day.value = habit.todayValue.value_or(0);
            day.done = !isQuit(habit) && isDoneToday(habit);
            day.skipped = habit.todaySkipped.value_or(false);
        } else {
            // A past day without a summary keeps value 0 and done false.
            const auto found = byDay.constFind(day.date);
            if (found != byDay.constEnd()) {
                day.value = found->total;
                day.done = found->complete;
            }
            day.skipped = skipped.contains(day.date);
        }
        day.notScheduled = !isScheduledOn(habit, day.date);
        day.beforeHabit = day.date < created;
        days.append(day);
    }
    return days;
}

QString weekStripDayLabel(const HabitWeekStripDay &day)
{
    const QString date = dates::weekdayShortName(day.date.weekday()) + QStringLiteral(", ")
                         + dates::monthLabel(day.date.month()) + QLatin1Char(' ') + QString::number(day.date.day());
    // The order decides when several flags are set: a day both skipped and done reads as skipped.
    if (day.beforeHabit)
        return date + QStringLiteral(", before this habit existed");
    if (day.skipped)
        return date + QStringLiteral(": skipped, tap to clear");
    if (day.done)
        return date + QStringLiteral(": done, tap to clear");
    if (day.value > 0)
        return date + QStringLiteral(": ") + formatHabitNumber(day.value) + QStringLiteral(" logged, tap to complete");
    return date + QStringLiteral(": not done, tap to check in");
}

QString weekStripKey(const LocalDate &day)
{
    return QStringLiteral("week-strip-%1-%2-%3").arg(day.year()).arg(day.month()).arg(day.day());
}

WeekStripTap weekStripTap(const Habit &habit, const HabitWeekStripDay &day)
{
    WeekStripTap tap;
    if (day.beforeHabit)
        return tap;
    // Today's tap depends on the habit alone, not on the strip day's done or skipped flags, and
    // carries no amount.
    if (day.isToday) {
        if (tapUndoesToday(habit)) {
            tap.kind = WeekStripTap::Kind::clear;
            return tap;
        }
        tap.kind = WeekStripTap::Kind::checkIn;
        tap.completes = tapWouldComplete(habit);
        return tap;
    }
    if (day.done || day.skipped) {
        tap.kind = WeekStripTap::Kind::clear;
        return tap;
    }
    // With a target of 8 and 3 logged, the amount becomes 5. When nothing is left to fill, or the
    // habit is not measurable, it stays empty.
    tap.kind = WeekStripTap::Kind::checkIn;
    tap.completes = !isQuit(habit);
    // A partly logged measurable day is filled up to its target.
    if (isMeasurable(habit) && habit.periodTarget - day.value > 0)
        tap.amount = habit.periodTarget - day.value;
    return tap;
}

QString streakUnit(const QString &periodWord, qint64 value)
{
    return value == 1 ? periodWord : periodWord + QLatin1Char('s');
}

int completedInLastThirtyDays(const QList<models::HabitDaySummary> &history, const LocalDate &today)
{
    // Both ends count, so 29 days back gives thirty dates: from January 30 the window starts on
    // January 1.
    const LocalDate first = today.addDays(-29);
    return int(std::count_if(history.begin(), history.end(), [&](const models::HabitDaySummary &day) {
        return day.complete && day.day >= first && day.day <= today;
    }));
}

QString checkinLineText(const Habit &habit, const models::HabitCheckin &checkin)
{
    if (checkin.skipped)
        return QStringLiteral("Skipped");
    if (isMeasurable(habit)) {
        const QString unit = habit.unit.value_or(QString()).trimmed();
        return QStringLiteral("+") + formatHabitNumber(checkin.value)
               + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
    }
    return QStringLiteral("Done");
}

QString checkinLineDetail(const models::HabitCheckin &checkin)
{
    // Day and clock time come from separate fields, so the time need not fall on the day shown.
    return dates::longDateLabel(checkin.localDate) + QStringLiteral(" · ")
           + services::formatClockTime(checkin.checkedAt.toLocal());
}

ReminderClock parseReminderTime(const QString &remindAt)
{
    const QStringList parts = remindAt.split(QLatin1Char(':'));
    // Missing and non-numeric parts both give 0: "7" becomes 7, 0 and "ab:30" becomes 0, 30.
    const auto part = [&](int index) {
        bool ok = false;
        const int value = index < parts.size() ? parts.at(index).trimmed().toInt(&ok) : 0;
        return ok ? value : 0;
    };
    return {part(0), part(1)};
}

QString reminderTimeLabel(const QString &remindAt)
{
    const ReminderClock clock = parseReminderTime(remindAt);
    // The fixed date only carries the hour and minute. There is no toLocal() as in
    // checkinLineDetail, since a conversion would shift the reminder by the zone's offset.
    return services::formatClockTime(toolkit::time::Timestamp::utc(2000, 1, 1, clock.hour, clock.minute));
}

int historyGridColumns(int width)
{
    // Integer division rounds down: width 320 gives 324 / 18 = 18 columns, and width 100 gives 5,
    // raised to 6.
    return std::clamp((width + 4) / 18, 6, 26);
}

LocalDate historyGridStart(const LocalDate &today, int columns)
{
    const LocalDate sunday = today.addDays(7 - today.weekday());
    // The closing Sunday is itself a cell, hence the minus 1: 6 columns hold 42 days and start 41
    // days earlier.
    return sunday.addDays(-(qint64(columns) * 7 - 1));
}

int historyGridShade(double total, double periodTarget, int count)
{
    // Leaves the last colour out of the partial range; at least 1 keeps the clamp below valid.
    const int partial = std::max(1, count - 1);
    double ratio = periodTarget > 0 ? total / periodTarget : 0.5;
    // Clamping does not remove NaN, and converting it to int would be undefined.
    if (std::isnan(ratio))
        ratio = 0;
    ratio = std::clamp(ratio, 0.0, 1.0);
    // With 3 of 8 and five colours, 0.375 * 4 = 1.5 rounds up to 2, giving index 1. A zero total
    // still takes index 0.
    const int position = std::clamp(int(std::ceil(ratio * partial)), 1, partial);
    return position - 1;
}

QString historyGridDayLabel(const LocalDate &day, const models::HabitDaySummary *summary)
{
    QString label = dates::longDateLabel(day) + QStringLiteral(" · ");
    if (!summary)
        return label + QStringLiteral("no data");
    label += formatHabitNumber(summary->total);
    if (summary->complete)
        label += QStringLiteral(" ✓");
    return label;
}

QList<HabitMenuEntry> habitMenuEntries(const Habit &habit)
{
    QList<HabitMenuEntry> entries;
    if (hasValueToday(habit))
        entries.append({QStringLiteral("reset"), QStringLiteral("Reset today")});
    if (habit.archivedAt)
        entries.append({QStringLiteral("unarchive"), QStringLiteral("Unarchive")});
    else
        entries.append({QStringLiteral("archive"), QStringLiteral("Archive")});
    entries.append({QStringLiteral("delete"), QStringLiteral("Delete"), true});
    return entries;
}

QString streakMilestoneText(int milestone, const QString &periodWord, const QString &title)
{
    // Needs both 365 and "day"; 365 with "week" falls through to "365-week streak on …, keep it
    // going".
    if (milestone == 365 && periodWord == QLatin1String("day"))
        return QStringLiteral("A full year of ") + title + QStringLiteral(", 365 days");
    return QString::number(milestone) + QLatin1Char('-') + periodWord + QStringLiteral(" streak on ") + title
           + QStringLiteral(", ") + (milestone == 100 ? QStringLiteral("quite the run") : QStringLiteral("keep it going"));
}

} // namespace habits
