#pragma once
// A task's schedule as the schedule picker reads it, and what saving a picker's result writes:
// the date part and the reminders only when they changed, then the repeat rule.

#include "app/components/schedule/state/schedule_change.h"
#include "app/models/task.h"
#include "app/models/task_changes.h"

#include <optional>

namespace tasks {

// None unless the task repeats and has a frequency; interval 1 and a fixed schedule where the
// task has none.
[[nodiscard]] std::optional<models::SetRecurrenceRequest> taskRecurrenceRequest(const models::Task &task);

[[nodiscard]] schedule::ScheduleInputs scheduleInputsOf(const models::Task &task);

struct ScheduleSave {
    enum class Rule { keep, set, clear };
    // The due date, time flag and duration, and the reminder offsets, when they changed.
    std::optional<models::UpdateTaskRequest> update;
    Rule rule = Rule::keep;
    std::optional<models::SetRecurrenceRequest> request;
    // The report of "Clear": the deadline notice follows the update.
    bool cleared = false;
};

// A date-only day is written as its own calendar day (UTC midnight of it), so no zone moves it.
// `onlyChangedRule`: a rule equal to the task's own is not written again (the task page).
[[nodiscard]] ScheduleSave scheduleSaveFor(const models::Task &task, const schedule::ScheduleChange &change,
                                           bool onlyChangedRule = false);

} // namespace tasks
