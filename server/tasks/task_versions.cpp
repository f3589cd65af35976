#include "server/tasks/task_versions.h"

#include "server/store/database.h"
#include "server/store/record_values.h"

namespace server {

namespace {

constexpr const char *columns = "id, task_id, version, title, description, description_delta, "
                                "priority, due_date, has_due_time, deadline, change_source, "
                                "created_at";

TaskVersion readVersion(Statement &row)
{
    TaskVersion version;
    version.id = row.text(0);
    version.taskId = row.text(1);
    version.version = row.int64(2);
    version.title = row.text(3);
    version.description = row.optionalText(4);
    version.descriptionDelta = row.optionalText(5);
    version.priority = row.text(6);
    version.dueDate = row.optionalInt64(7);
    version.hasDueTime = row.boolean(8);
    version.deadline = row.optionalInt64(9);
    version.changeSource = row.text(10);
    version.createdAt = row.int64(11);
    return version;
}

} // namespace

void recordTaskVersion(Database &database, const std::string &userId, const TaskRecord &task,
                       const std::string &changeSource, std::int64_t nowMs, VersionSave save)
{
    const std::optional<std::string> replaced = versionToReplace(
        database, "task_versions", "task_id", userId, task.id, changeSource, nowMs, save);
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

VersionPage<TaskVersion> taskVersions(Database &database, const std::string &userId,
                                      const std::string &taskId, std::int64_t limit,
                                      std::int64_t offset)
{
    return versionPage<TaskVersion>(database, "task_versions", "task_id", columns, userId, taskId,
                                   limit, offset, &readVersion);
}

std::optional<TaskVersion> findTaskVersion(Database &database, const std::string &userId,
                                           const std::string &taskId, const std::string &versionId)
{
    Statement query(database, std::string("SELECT ") + columns
                                  + " FROM task_versions WHERE user_id = ? AND task_id = ? AND id = ?");
    query.bind(1, userId).bind(2, taskId).bind(3, versionId);
    if (!query.step())
        return std::nullopt;
    return readVersion(query);
}

void removeTaskVersions(Database &database, const std::string &userId, const std::string &taskId)
{
    Statement remove(database, "DELETE FROM task_versions WHERE user_id = ? AND task_id = ?");
    remove.bind(1, userId).bind(2, taskId).run();
}

Json taskVersionSummaryJson(const TaskVersion &version)
{
    return Json{
        {"id", version.id},
        {"version", version.version},
        {"title", version.title},
        {"change_source", version.changeSource},
        {"created_at", isoTimestamp(version.createdAt)},
    };
}

Json taskVersionDetailJson(const TaskVersion &version)
{
    return Json{
        {"id", version.id},
        {"version", version.version},
        {"title", version.title},
        {"description_delta", textOrNull(version.descriptionDelta)},
        {"priority", version.priority},
        {"due_date", isoTimestampOrNull(version.dueDate)},
        {"has_due_time", version.hasDueTime},
        {"deadline", isoTimestampOrNull(version.deadline)},
        {"change_source", version.changeSource},
        {"created_at", isoTimestamp(version.createdAt)},
    };
}

void restoreTaskVersion(TaskRecord &task, const TaskVersion &version)
{
    task.title = version.title;
    task.description = version.description;
    task.descriptionDelta = version.descriptionDelta;
    task.priority = version.priority;
    task.dueDate = version.dueDate;
    task.hasDueTime = version.hasDueTime;
    task.deadline = version.deadline;
}

} // namespace server
