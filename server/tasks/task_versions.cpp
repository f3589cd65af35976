/*
 * Maps a task to and from the rows of task_versions. The history object names the columns, reads a
 * row into a version and writes a version out as JSON. recordTaskVersion asks it which row, if
 * there is one, to overwrite, then updates that row or inserts a new one. Restoring works in
 * memory alone, so nothing is stored until the caller saves the task.
 */
#include "server/tasks/task_versions.h"

#include "server/store/record_values.h"

namespace server {

const VersionHistory<TaskVersion> taskHistory{
    "task_versions",
    "task_id",
    "description, description_delta, priority, due_date, has_due_time, deadline",
    [](const Statement &row, int first, TaskVersion &version) {
        // The offsets follow the column list above: if first is 5, description is read from 5 and
        // deadline from 10. Reordering that list means reordering these reads.
        version.description = row.optionalText(first);
        version.descriptionDelta = row.optionalText(first + 1);
        version.priority = row.text(first + 2);
        version.dueDate = row.optionalInt64(first + 3);
        version.hasDueTime = row.boolean(first + 4);
        version.deadline = row.optionalInt64(first + 5);
    },
    [](const TaskVersion &version, Json &detail) {
        detail["description_delta"] = textOrNull(version.descriptionDelta);
        detail["priority"] = version.priority;
        detail["due_date"] = isoTimestampOrNull(version.dueDate);
        detail["has_due_time"] = version.hasDueTime;
        detail["deadline"] = isoTimestampOrNull(version.deadline);
    },
};

void recordTaskVersion(Database &database, const std::string &userId, const TaskRecord &task,
                       const std::string &changeSource, std::int64_t nowMs, VersionSave save)
{
    const std::optional<std::string> replaced =
        taskHistory.toReplace(database, userId, task.id, changeSource, nowMs, save);
    // The replaced version keeps its id, so a preview open on it still finds it.
    Statement write(database,
                    replaced ? "UPDATE task_versions SET version = ?4, title = ?5, description = ?6, "
                               "description_delta = ?7, priority = ?8, due_date = ?9, "
                               "has_due_time = ?10, deadline = ?11, change_source = ?12, "
                               "created_at = ?13 WHERE user_id = ?1 AND id = ?2 AND task_id = ?3"
                             : "INSERT INTO task_versions (user_id, id, task_id, version, title, "
                               "description, description_delta, priority, due_date, has_due_time, "
                               "deadline, change_source, created_at) "
                               "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)");
    // Both statements number their parameters alike, so one chain of binds serves either.
    // Parameter 2 is the id of the row to overwrite or else a new one; an overwrite also moves
    // created_at to nowMs.
    write.bind(1, userId)
        .bind(2, replaced.value_or(newId()))
        .bind(3, task.id)
        .bind(4, task.version)
        .bind(5, task.title)
        .bind(6, task.description)
        .bind(7, task.descriptionDelta)
        .bind(8, task.priority)
        .bind(9, task.dueDate)
        .bind(10, task.hasDueTime)
        .bind(11, task.deadline)
        .bind(12, changeSource)
        .bind(13, nowMs)
        .run();
}

void restoreTaskVersion(TaskRecord &task, const TaskVersion &version)
{
    // Nulls are copied too, so a description or date the version lacked is cleared on the task
    // rather than left over. The task's id and version number stay untouched.
    task.title = version.title;
    task.description = version.description;
    task.descriptionDelta = version.descriptionDelta;
    task.priority = version.priority;
    task.dueDate = version.dueDate;
    task.hasDueTime = version.hasDueTime;
    task.deadline = version.deadline;
}

} // namespace server
