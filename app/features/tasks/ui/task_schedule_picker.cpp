/*
 * Shows the schedule picker for a task and writes its result. The repeat editor waits for the
 * picker to close, takes the last reported change and passes it to the apply step under the error
 * guard; that step plans the save, then awaits the update and the rule write in turn. Widgets and
 * notifiers can go away during a wait, so they are checked before further use. The container is
 * held by reference and must outlive these coroutines.
 */
#include "app/features/tasks/ui/task_schedule_picker.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/error_snackbar.h"
#include "app/features/tasks/state/task_mutations.h"
#include "app/features/tasks/state/task_organization.h"
#include "app/features/tasks/state/task_reminders.h"
#include "app/features/tasks/state/task_schedule.h"

#include <memory>

namespace tasks {

schedule::SchedulePickerState::DefaultOffsets defaultReminderOffsetsReader(toolkit::state::Container &container)
{
    // The setting is read when the picker calls this, not when the reader is made, so a change in
    // between is seen.
    return [&container] { return container.read(defaultReminderOffsetsProvider); };
}

QCoro::Task<> showTaskSchedulePicker(QWidget *context, toolkit::state::Container &container,
                                     std::optional<QRectF> anchor, models::Task task,
                                     schedule::SchedulePickerState::Report onChanged)
{
    schedule::SchedulePickerRequest request{scheduleInputsOf(task), std::move(onChanged),
                                            defaultReminderOffsetsReader(container)};
    QCoro::Task<> showing = schedule::showSchedulePicker(context, anchor, std::move(request));
    co_await std::move(showing);
}

QCoro::Task<> applyScheduleResult(QPointer<QWidget> screen, toolkit::state::Container &container,
                                  models::Task task, schedule::ScheduleChange change, bool onlyChangedRule)
{
    const ScheduleSave save = scheduleSaveFor(task, change, onlyChangedRule);
    TaskMutations &mutations = container.notifier(taskMutationsProvider);
    // Taken before the first wait: afterwards it tells whether the mutations notifier is still
    // there, and the reference above may not be used once it is gone.
    const auto guard = mutations.lifetime();
    if (save.update) {
        QCoro::Task<std::optional<Task>> updating = mutations.updateTask(task.id, *save.update);
        (void)co_await std::move(updating);
        if (!guard)
            co_return;
        // Comes before the screen check, so the notice also appears when the screen closed during
        // the update.
        if (save.cleared)
            showDeadlineNotice(container.notifier(feedback::currentToastProvider), task, std::nullopt);
    }
    // When the screen went away during the update, the date part stays written and the rule is not
    // touched.
    if (!screen || save.rule == ScheduleSave::Rule::keep)
        co_return;
    if (save.rule == ScheduleSave::Rule::set) {
        // The request can be dereferenced because scheduleSaveFor fills it whenever it chooses
        // set.
        QCoro::Task<std::optional<Task>> setting = mutations.setRecurrence(task.id, *save.request);
        (void)co_await std::move(setting);
    } else {
        QCoro::Task<std::optional<Task>> clearing = mutations.clearRecurrence(task.id);
        (void)co_await std::move(clearing);
    }
}

QCoro::Task<> editTaskRecurrence(QWidget *context, std::optional<QRectF> anchor,
                                 toolkit::state::Container &container, models::Task task)
{
    // Turns null when the widget is destroyed, which can happen while the picker is open; the raw
    // pointer is used again only after that check.
    const QPointer<QWidget> screen(context);
    // The picker reports every change; the last one is what the task gets.
    auto latest = std::make_shared<std::optional<schedule::ScheduleChange>>();
    QCoro::Task<> showing = showTaskSchedulePicker(
        context, container, anchor, task,
        [latest](const schedule::ScheduleChange &change) { *latest = change; });
    co_await std::move(showing);
    if (!screen)
        co_return;
    // Without a report, the change is what a fresh picker state reads from the task. A rule in it
    // is written even if it equals the task's own, since onlyChangedRule stays false on this path.
    const schedule::ScheduleChange result =
        latest->value_or(schedule::SchedulePickerState(scheduleInputsOf(task), {}).currentChange());
    // The action captures the task, the result and the screen pointer by value, so it does not
    // depend on this function's locals.
    QCoro::Task<> guarded = feedback::ErrorSnackbar::guard(
        context, container, [screen, &container, task, result] { return applyScheduleResult(screen, container, task, result); });
    co_await std::move(guarded);
}

} // namespace tasks
