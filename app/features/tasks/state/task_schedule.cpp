/*
 * Translates between a task and the schedule picker without writing anything itself. One direction
 * turns the task's fields into picker inputs; the other compares a picker result with the task and
 * plans a save, made of an optional update and a decision to keep, set or clear the repeat rule.
 * The date comparison goes through the same inputs the picker gets, so both read the task alike.
 */
#include "app/features/tasks/state/task_schedule.h"

#include "app/components/schedule/state/schedule_picker_state.h"

namespace tasks {

using models::SetRecurrenceRequest;
using models::Task;
using models::UpdateTaskRequest;

std::optional<SetRecurrenceRequest> taskRecurrenceRequest(const Task &task)
{
    // A task flagged as repeating but without a frequency gives no rule, so an empty result does
    // not prove that the task is not repeating.
    if (!task.isRecurring || !task.recurrenceFrequency)
        return std::nullopt;
    SetRecurrenceRequest rule;
    rule.frequency = *task.recurrenceFrequency;
    rule.interval = task.recurrenceInterval.value_or(1);
    rule.scheduleType = task.recurrenceScheduleType.value_or(models::RecurrenceScheduleType::fixed);
    rule.weekdays = task.recurrenceWeekdays;
    rule.monthDay = task.recurrenceMonthDay;
    rule.monthWeek = task.recurrenceMonthWeek;
    rule.endDate = task.recurrenceEndDate;
    rule.endCount = task.recurrenceEndCount;
    return rule;
}

schedule::ScheduleInputs scheduleInputsOf(const Task &task)
{
    schedule::ScheduleInputs in;
    in.dueAt = task.dueDate;
    in.hasTime = task.hasDueTime;
    in.durationMinutes = task.durationMinutes;
    in.recurrence = taskRecurrenceRequest(task);
    in.reminderOffsets = task.reminderOffsets;
    // Passed beside the rule because the flag can be set while the rule is empty.
    in.isRecurring = task.isRecurring;
    return in;
}

namespace {

// Whether the result's day, time of day or duration differs from the task's, compared as the
// picker reads the task: by calendar day and clock time, not by instant.
bool dateChanged(const Task &task, const schedule::ScheduleChange &change)
{
    const schedule::ScheduleValues before = schedule::readInputs(scheduleInputsOf(task));
    if (change.day != before.date)
        return true;
    // A time counts only together with a day. Once the next check has passed, a result with a time
    // means the task has one too, which is what allows before.time to be dereferenced below.
    const bool timedBefore = before.date && before.time;
    if (change.hasTime != timedBefore)
        return true;
    if (change.hasTime && change.dueAt) {
        // Only hour and minute are compared: a task due at 09:30:45 and a picked 09:30 count as
        // the same time.
        const toolkit::time::Timestamp::Fields f = change.dueAt->fields();
        if (schedule::TimeOfDay{f.hour, f.minute} != *before.time)
            return true;
    }
    return change.durationMinutes != task.durationMinutes;
}

// The end date is a day: the task keeps UTC midnight of it, the picker local midnight.
bool sameRule(SetRecurrenceRequest rule, const std::optional<SetRecurrenceRequest> &own)
{
    if (!own)
        return false;
    const auto day = [](const std::optional<toolkit::time::Timestamp> &t) {
        return t ? std::optional(toolkit::time::LocalDate::of(*t)) : std::nullopt;
    };
    if (day(rule.endDate) != day(own->endDate))
        return false;
    // The days are known to match here, so taking over the task's own end date leaves the full
    // comparison to the other fields. The rule is a by-value parameter, so the caller's stays as
    // it was.
    rule.endDate = own->endDate;
    return rule == *own;
}

} // namespace

ScheduleSave scheduleSaveFor(const Task &task, const schedule::ScheduleChange &change, bool onlyChangedRule)
{
    ScheduleSave save;
    // Clearing skips the comparison, so an update is planned even for a task without a date.
    if (change.cleared) {
        UpdateTaskRequest update;
        // An empty list, not an absent one: an absent one would keep the old reminders.
        update.reminderOffsets = QList<qint64>();
        update.dueDate = models::cleared;
        update.durationMinutes = models::cleared;
        save.update = update;
        save.cleared = true;
        if (task.isRecurring)
            save.rule = ScheduleSave::Rule::clear;
        return save;
    }
    const bool date = dateChanged(task, change);
    const bool reminders = change.reminderOffsets != task.reminderOffsets;
    if (date || reminders) {
        UpdateTaskRequest update;
        // The date part goes out as a whole: changing only the duration from 30 to 45 also sends
        // the due date and the time flag again.
        if (date) {
            if (!change.day)
                update.dueDate = models::cleared;
            else
                update.dueDate = change.hasTime && change.dueAt ? *change.dueAt : change.day->toUtcMidnight();
            update.hasDueTime = change.hasTime;
            // Clearing is sent only when the task has a duration to lose; with none on either side
            // the field stays absent.
            if (change.durationMinutes)
                update.durationMinutes = *change.durationMinutes;
            else if (task.durationMinutes)
                update.durationMinutes = models::cleared;
        }
        if (reminders)
            update.reminderOffsets = change.reminderOffsets;
        save.update = update;
    }
    if (change.recurrence) {
        // Returning here leaves the rule at keep but still hands back an update planned above.
        // Without onlyChangedRule an equal rule is set again.
        if (onlyChangedRule && sameRule(*change.recurrence, taskRecurrenceRequest(task)))
            return save;
        save.rule = ScheduleSave::Rule::set;
        // Filled together with Rule::set, so whoever carries out the save may dereference the
        // request in that case.
        save.request = change.recurrence;
    } else if (task.isRecurring) {
        save.rule = ScheduleSave::Rule::clear;
    }
    return save;
}

} // namespace tasks
