/*
 * Copies fields between a task and its write requests: an update laid over a task, a create
 * request made into a task, and a task made into a create request. The id and the time come from
 * the caller and the inputs stay unchanged, so the functions touch no shared state.
 */
#include "app/features/tasks/state/task_requests.h"

#include "app/models/task_changes.h"

namespace tasks {

Task applyUpdate(const UpdateTaskRequest &r, const Task &task, Timestamp now)
{
    // The full copy carries over what no line below sets, such as the id, the creation time and
    // the version.
    Task t = task;
    t.title = r.title.value_or(task.title);
    t.priority = r.priority.value_or(task.priority);
    t.sortOrder = r.sortOrder.value_or(task.sortOrder);
    // Fields that can be cleared go through appliedTo with the old value as its base; a plain
    // optional, as for the title, can only set a value or leave it alone.
    t.description = r.description.appliedTo(task.description);
    t.descriptionDelta = r.descriptionDelta.appliedTo(task.descriptionDelta);
    t.dueDate = r.dueDate.appliedTo(task.dueDate);
    t.durationMinutes = r.durationMinutes.appliedTo(task.durationMinutes);
    t.areaId = r.areaId.appliedTo(task.areaId);
    t.projectId = r.projectId.appliedTo(task.projectId);
    t.sectionId = r.sectionId.appliedTo(task.sectionId);
    t.deadline = r.deadline.appliedTo(task.deadline);
    t.goalId = r.goalId.appliedTo(task.goalId);
    t.hasDueTime = r.hasDueTime.value_or(task.hasDueTime);
    // An empty list counts as given and removes the reminders; only an absent one keeps them.
    if (r.reminderOffsets)
        t.reminderOffsets = *r.reminderOffsets;
    t.updatedAt = now;
    return t;
}

Task taskFromCreateRequest(const CreateTaskRequest &r, const QString &id, Timestamp now)
{
    // Fields not set below keep the defaults of Task; the request's tag names are not carried into
    // it.
    Task t;
    t.id = id;
    t.title = r.title;
    t.description = r.description;
    t.descriptionDelta = r.descriptionDelta;
    t.dueDate = r.dueDate;
    t.hasDueTime = r.hasDueTime;
    t.durationMinutes = r.durationMinutes;
    t.startDate = r.startDate;
    t.priority = r.priority;
    t.areaId = r.areaId;
    t.projectId = r.projectId;
    t.sectionId = r.sectionId;
    t.reminderOffsets = r.reminderOffsets;
    t.deadline = r.deadline;
    t.parentId = r.parentId;
    t.goalId = r.goalId;
    t.sortOrder = 0;
    t.createdAt = now;
    t.updatedAt = now;
    t.version = 1;
    return t;
}

CreateTaskRequest duplicateOf(const Task &task, bool asCopy, std::optional<QList<QString>> tagNames,
                              std::optional<QString> parentId)
{
    CreateTaskRequest r;
    r.title = asCopy ? task.title + QStringLiteral(" (copy)") : task.title;
    // A copy ignores a given parent. Otherwise a task under "p1" goes to "p2" when "p2" is given,
    // and stays under "p1" when nothing is.
    r.parentId = asCopy ? std::nullopt : (parentId ? parentId : task.parentId);
    r.description = task.description;
    r.descriptionDelta = task.descriptionDelta;
    r.dueDate = task.dueDate;
    r.hasDueTime = task.hasDueTime;
    r.durationMinutes = task.durationMinutes;
    r.startDate = task.startDate;
    r.priority = task.priority;
    r.areaId = task.areaId;
    r.projectId = task.projectId;
    r.sectionId = task.sectionId;
    r.reminderOffsets = task.reminderOffsets;
    r.deadline = task.deadline;
    r.goalId = task.goalId;
    // Tags come from the argument alone, so a caller that wants the task's tags on the duplicate
    // has to pass their names.
    r.tagNames = std::move(tagNames);
    return r;
}

} // namespace tasks
