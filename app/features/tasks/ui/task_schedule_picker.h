#pragma once
// The schedule picker over one task: opened with the task's day, time, duration, reminders and
// repeat rule and the user's default reminders, and the save of what it gives.

#include "app/components/schedule/ui/schedule_picker.h"
#include "app/models/task.h"

#include <QCoroTask>
#include <QPointer>

namespace toolkit::state {
class Container;
}

namespace tasks {

// Reads the user's default reminder offsets when a picker applies them.
[[nodiscard]] schedule::SchedulePickerState::DefaultOffsets defaultReminderOffsetsReader(
    toolkit::state::Container &container);

// The picker on a task's schedule; every report goes to `onChanged`. Completes when it closes.
QCoro::Task<> showTaskSchedulePicker(QWidget *context, toolkit::state::Container &container,
                                     std::optional<QRectF> anchor, models::Task task,
                                     schedule::SchedulePickerState::Report onChanged);

// Saves a result through the task mutations: the date part and reminders when they changed,
// then the repeat rule (set again when the result has one, cleared when the task repeated).
// Stops between writes once `screen` is gone. Failures are thrown.
QCoro::Task<> applyScheduleResult(QPointer<QWidget> screen, toolkit::state::Container &container,
                                  models::Task task, schedule::ScheduleChange change,
                                  bool onlyChangedRule = false);

// The repeat editor of a task row and the detail's repeat property: the picker on the task,
// whose last result is saved when it closes (closing unchanged saves the rule as it stands). A
// failure becomes a toast. Completes when the picker has closed and the save has ended.
QCoro::Task<> editTaskRecurrence(QWidget *context, std::optional<QRectF> anchor,
                                 toolkit::state::Container &container, models::Task task);

} // namespace tasks
