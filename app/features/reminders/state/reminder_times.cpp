/*
 * Works out when reminders ring and what they say, in free functions that keep no state. A habit's
 * plan runs from habitReminderPlan through habitReminderTime, which asks nextEligibleStart for the
 * earliest useful moment, to habitReminderEntries, which makes one entry or a series from the
 * first time. Day arithmetic goes through wall-clock readings and firstInstantOf instead of fixed
 * 24-hour steps, so a reminder keeps its local hour across a clock change.
 */
#include "app/features/reminders/state/reminder_times.h"

#include "app/core/services/mention_text.h"
#include "app/core/services/timezone_service.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/time/zone_conversion.h"

#include <algorithm>

namespace reminders {

using toolkit::time::LocalDate;
using toolkit::time::LocalDateTime;

namespace {

// Fine enough for zones that shift by 30 minutes instead of a full hour; six steps each way search
// three hours around the instant.
constexpr std::int64_t kHalfHourMicros = 30LL * 60 * 1'000'000;

// The day's first instant showing the wall time; where the day skips it, the instant the same
// distance past the gap.
Timestamp firstInstantOf(const QTimeZone &zone, const LocalDateTime &wall)
{
    const std::optional<Timestamp> any = toolkit::time::instantOfWallClock(zone, wall);
    if (!any)
        return Timestamp();
    std::optional<Timestamp> first;
    // A reading that comes twice lies at most a few hours from the other.
    for (int step = -6; step <= 6; ++step) {
        const Timestamp candidate =
            Timestamp::fromMicrosecondsSinceEpoch(any->microsecondsSinceEpoch() + step * kHalfHourMicros, true);
        // Where clocks go back from 02:00 to 01:00, 01:30 comes twice, an hour apart; if the
        // lookup gave the later one, step -2 finds the earlier.
        if (toolkit::time::wallClockOf(zone, candidate) == wall && (!first || candidate.isBefore(*first)))
            first = candidate;
    }
    return first ? *first : *any;
}

Timestamp startOfDay(const LocalDate &day, const QTimeZone &zone)
{
    // Midnight needs the same search: some zones change their clocks at that hour, and a day can
    // then begin at 01:00.
    return firstInstantOf(zone, LocalDateTime(day, 0, 0, 0));
}

LocalDate dayOf(const Timestamp &t, const QTimeZone &zone)
{
    return toolkit::time::wallClockOf(zone, t).date;
}

} // namespace

QString taskReminderBody(const models::Task &task, qint64 offset, const QHash<QString, QString> &projectNames)
{
    QStringList parts;
    if (offset == 1440 && task.hasDueTime && task.dueDate)
        parts << QStringLiteral("Due tomorrow at ") + services::formatLocalClockTime(*task.dueDate);
    else
        parts << tasks::reminderOffsetLabel(offset);
    if (task.projectId && projectNames.contains(*task.projectId))
        parts << projectNames.value(*task.projectId);
    return parts.join(QStringLiteral(" · "));
}

Timestamp addCalendarDays(const Timestamp &time, int days, const QTimeZone &zone)
{
    // Moves the date and keeps the clock reading, so 09:00 stays 09:00 even across a day of 23 or
    // 25 hours.
    LocalDateTime wall = toolkit::time::wallClockOf(zone, time);
    wall.date = wall.date.addDays(days);
    return firstInstantOf(zone, wall);
}

Timestamp nextEligibleStart(const models::Habit &habit, const Timestamp &now, const QTimeZone &zone)
{
    const LocalDate today = dayOf(now, zone);
    const Timestamp tomorrow = startOfDay(today.addDays(1), zone);
    // The skip is tested first, so it outranks an at_most goal, which otherwise stays eligible
    // whatever the period's state.
    if (habit.todaySkipped.value_or(false))
        return tomorrow;
    if (habit.goalDirection == QLatin1String("at_most"))
        return now;
    if (habit.periodComplete.value_or(false)) {
        if (habit.period == QLatin1String("week")) {
            const int first = habit.weekStart == QLatin1String("sunday") ? 7 : 1;
            // Counts from 1 because the running week is done: with a Monday start, a habit
            // completed on a Monday waits 7 days. Seven days hold each weekday once, so one
            // matches.
            for (int ahead = 1; ahead <= 7; ++ahead)
                if (today.addDays(ahead).weekday() == first)
                    return startOfDay(today.addDays(ahead), zone);
        }
        if (habit.period == QLatin1String("month"))
            return startOfDay(LocalDate(today.month() == 12 ? today.year() + 1 : today.year(),
                                        today.month() == 12 ? 1 : today.month() + 1, 1),
                              zone);
        return tomorrow;
    }
    // One tick settles a boolean habit for the day even while its period is open, unless several a
    // day are allowed.
    if (habit.habitKind == QLatin1String("boolean") && !habit.allowMultiplePerDay && habit.todayValue.value_or(0) > 0)
        return tomorrow;
    return now;
}

Timestamp habitReminderTime(const models::Habit &habit, int hour, int minute, const Timestamp &now,
                            const QTimeZone &zone, std::optional<int> weekday)
{
    const Timestamp start = nextEligibleStart(habit, now, zone);
    const Timestamp base = start.isAfter(now) ? start : now;
    Timestamp time = firstInstantOf(zone, LocalDateTime(dayOf(base, zone), hour, minute, 0));
    // The time must lie strictly after now: at 10:00 a 09:00 reminder moves to tomorrow, and so
    // does one for 10:00 exactly. If start is tomorrow's midnight, base is already on that day and
    // 09:00 there stands.
    if (!time.isAfter(now) || time.isBefore(start))
        time = addCalendarDays(time, 1, zone);
    if (weekday) {
        // A match normally turns up within 0 to 6 days; a weekday outside 1 to 7 matches none and
        // gets the time a week later.
        for (int ahead = 0; ahead <= 7; ++ahead) {
            const Timestamp candidate = addCalendarDays(time, ahead, zone);
            if (dayOf(candidate, zone).weekday() == *weekday)
                return candidate;
        }
        return addCalendarDays(time, 7, zone);
    }
    return time;
}

QList<HabitReminderEntry> habitReminderEntries(bool deferred, const Timestamp &first, const QString &habitId,
                                               int stepDays, const QString &idText, const QString &title,
                                               const QTimeZone &zone)
{
    if (!deferred)
        return {HabitReminderEntry{false, habitId, idText, first, title}};
    QList<HabitReminderEntry> entries;
    // The limit itself is excluded. A step of 1 day ends at seven entries, days 0 to 6; a step of
    // 7 gives five, on days 0, 7, 14, 21 and 28, as day 35 lies past it.
    const Timestamp limit = addCalendarDays(first, 31, zone);
    // Each from the first, so a clock change on the way does not shift the ones after it.
    for (int k = 0; entries.size() < 7; ++k) {
        const Timestamp at = k == 0 ? first : addCalendarDays(first, k * stepDays, zone);
        if (!at.isBefore(limit))
            break;
        entries.push_back(HabitReminderEntry{true, habitId,
                                             idText + QLatin1Char('_') + QString::number(at.millisecondsSinceEpoch()),
                                             at, title});
    }
    return entries;
}

QList<HabitReminderEntry> habitReminderPlan(const QList<models::Habit> &habits, const Timestamp &now,
                                            const QTimeZone &zone)
{
    QList<HabitReminderEntry> entries;
    for (const models::Habit &habit : habits) {
        if (habit.archivedAt)
            continue;
        const bool deferred = nextEligibleStart(habit, now, zone).isAfter(now);
        for (const models::HabitReminder &reminder : habit.reminders.value_or(QList<models::HabitReminder>())) {
            // A missing part or one that is no number counts as 0, so "07:30" gives 7 and 30, and
            // "9" means 09:00.
            const QStringList parts = reminder.remindAt.split(QLatin1Char(':'));
            const int hour = parts.value(0).toInt();
            const int minute = parts.value(1).toInt();
            const QString idText = habit.id + QLatin1Char('_') + reminder.id;
            if (habit.scheduleType != QLatin1String("weekdays")) {
                entries += habitReminderEntries(deferred, habitReminderTime(habit, hour, minute, now, zone), habit.id,
                                                1, idText, habit.title, zone);
                continue;
            }
            // Each weekday gets its own series a week apart, with its number in the id to keep
            // them distinct; without a weekday list nothing is planned.
            for (const qint64 weekday : habit.scheduledWeekdays.value_or(QList<qint64>()))
                entries += habitReminderEntries(deferred, habitReminderTime(habit, hour, minute, now, zone, int(weekday)),
                                                habit.id, 7, idText + QLatin1Char('_') + QString::number(weekday),
                                                habit.title, zone);
        }
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const HabitReminderEntry &a, const HabitReminderEntry &b) { return a.time.isBefore(b.time); });
    return entries;
}

QString eventReminderBody(const QString &location, qint64 offset)
{
    QStringList parts;
    // In the hour case + binds tighter than <<, so the plural "s" joins its own text instead of
    // becoming a separate part: 120 / 60 = 2 gives "Starts in 2 hours".
    if (offset <= 0)
        parts << QStringLiteral("Starts now");
    else if (offset < 60)
        parts << QStringLiteral("Starts in %1 minutes").arg(offset);
    else
        parts << QStringLiteral("Starts in %1 hour").arg(offset / 60) + (offset / 60 >= 2 ? QStringLiteral("s") : QString());
    if (!location.trimmed().isEmpty())
        parts << location.trimmed();
    return parts.join(QStringLiteral(" · "));
}

std::pair<QString, QString> overdueAlertText(const QList<models::Task> &tasks)
{
    if (tasks.size() == 1) {
        const models::Task &task = tasks.front();
        return {QStringLiteral("Task overdue: ") + services::mentionPlainText(task.title),
                QStringLiteral("Was due at ") + (task.dueDate ? services::formatLocalClockTime(*task.dueDate) : QString())};
    }
    // Titles stop at three while the count covers the whole list: five tasks read "5 tasks are
    // overdue" with three titles.
    QStringList titles;
    for (qsizetype i = 0; i < tasks.size() && i < 3; ++i)
        titles << services::mentionPlainText(tasks[i].title);
    return {QStringLiteral("%1 tasks are overdue").arg(tasks.size()), titles.join(QStringLiteral(", "))};
}

} // namespace reminders
