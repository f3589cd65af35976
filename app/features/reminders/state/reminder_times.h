#pragma once
// When reminders ring and what they say: the task reminders' texts, the habit reminders' next
// eligible moments and times in the device's zone, the event reminders' times and bodies.

#include "app/models/habit.h"
#include "app/models/task.h"
#include "toolkit/time/timestamp.h"

#include <QHash>
#include <QTimeZone>

#include <optional>

namespace reminders {

using toolkit::time::Timestamp;

// "Due tomorrow at 2:30 PM · Proj" for 1440 minutes before a timed task, else "Due in …";
// the project's name when the task has a known one.
[[nodiscard]] QString taskReminderBody(const models::Task &task, qint64 offset,
                                       const QHash<QString, QString> &projectNames);

// The instant `days` calendar days after `time` at the same wall clock in `zone`; where that
// day skips the clock time, the instant the same distance past the gap.
[[nodiscard]] Timestamp addCalendarDays(const Timestamp &time, int days, const QTimeZone &zone);
// The earliest moment the habit can still want a check-in.
[[nodiscard]] Timestamp nextEligibleStart(const models::Habit &habit, const Timestamp &now, const QTimeZone &zone);
// The next reminder at hour:minute local time, on `weekday` (1 Monday … 7 Sunday) when given.
[[nodiscard]] Timestamp habitReminderTime(const models::Habit &habit, int hour, int minute, const Timestamp &now,
                                          const QTimeZone &zone, std::optional<int> weekday = std::nullopt);

struct HabitReminderEntry {
    bool deferred = false;
    QString habitId;
    QString idText;
    Timestamp time;
    QString title;
};
// One entry, or for a deferred habit up to seven a step apart within 31 days, each id text with
// "_" + its epoch milliseconds.
[[nodiscard]] QList<HabitReminderEntry> habitReminderEntries(bool deferred, const Timestamp &first,
                                                             const QString &habitId, int stepDays,
                                                             const QString &idText, const QString &title,
                                                             const QTimeZone &zone);
// Every entry of the habits' reminders, earliest first.
[[nodiscard]] QList<HabitReminderEntry> habitReminderPlan(const QList<models::Habit> &habits, const Timestamp &now,
                                                          const QTimeZone &zone);

// "Starts now", "Starts in 10 minutes", "Starts in 2 hours", then " · " and the location.
[[nodiscard]] QString eventReminderBody(const QString &location, qint64 offset);

// "Task overdue: …" with "Was due at …", or "N tasks are overdue" with the first three titles.
[[nodiscard]] std::pair<QString, QString> overdueAlertText(const QList<models::Task> &tasks);

} // namespace reminders
