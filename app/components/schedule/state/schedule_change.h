#pragma once
// What the schedule picker is given and what it reports: a task's day, time of day, duration,
// reminder offsets and repeat rule, and which preset chip each value came from.

#include "app/components/schedule/state/schedule_rules.h"
#include "app/models/task.h"
#include "app/models/task_changes.h"

#include <QList>
#include <QString>

#include <optional>

namespace schedule {

// Which time chip is chosen; the time itself is held apart (morning 9:00, noon 12:00, evening
// 17:00).
enum class TimePreset { none, morning, noon, evening, custom };
// Which duration chip is chosen (15, 30, 60, 120 minutes, or another number).
enum class DurationPreset { none, fifteenMin, thirtyMin, oneHour, twoHours, custom };
// A monthly rule repeats on the date's day of the month, or on its weekday in the same week.
enum class MonthAnchor { day, weekday };
enum class EndCondition { never, afterCount, onDate };

// "TimePreset.custom" and the like.
[[nodiscard]] QString toString(TimePreset preset);
[[nodiscard]] QString toString(DurationPreset preset);
[[nodiscard]] QString toString(MonthAnchor anchor);
[[nodiscard]] QString toString(EndCondition condition);

[[nodiscard]] TimePreset timePresetOf(TimeOfDay time);
[[nodiscard]] DurationPreset durationPresetOf(qint64 minutes);

// The task's schedule as the picker reads it once, when it opens.
struct ScheduleInputs {
    // A date-only value stands for its calendar day as stored (UTC midnight from the server,
    // local midnight for a copy made on this device); a timed one is an instant.
    std::optional<Timestamp> dueAt;
    bool hasTime = false;
    std::optional<qint64> durationMinutes;
    // Read only when `isRecurring`.
    std::optional<models::SetRecurrenceRequest> recurrence;
    QList<qint64> reminderOffsets;
    bool isRecurring = false;
};

// One report of the picker.
struct ScheduleChange {
    // Local wall-clock time: midnight of `day` without a time, else the day at the time.
    std::optional<Timestamp> dueAt;
    // The calendar day of `dueAt`: what a date-only due date is saved as.
    std::optional<LocalDate> day;
    // Never true without a day.
    bool hasTime = false;
    // Only with a time.
    std::optional<qint64> durationMinutes;
    // None while repeating is off.
    std::optional<models::SetRecurrenceRequest> recurrence;
    QList<qint64> reminderOffsets;
    // Only the report of "Clear".
    bool cleared = false;

    friend bool operator==(const ScheduleChange &, const ScheduleChange &) = default;
};

// "ScheduleChange(day: 2026-01-15, hasTime: true, …)": for logs and test messages.
[[nodiscard]] QString describe(const ScheduleChange &change);

} // namespace schedule
