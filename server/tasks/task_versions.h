#pragma once
// The saved versions of a task: one row after each editing session a person had, so that the
// history can show and restore them. Callers hold a transaction.

#include "server/store/version_history.h"
#include "server/tasks/task_records.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

class Database;

struct TaskVersion final {
    std::string id;
    std::string taskId;
    std::int64_t version = 0;
    std::string title;
    std::optional<std::string> description;
    std::optional<std::string> descriptionDelta;
    std::string priority;
    std::optional<std::int64_t> dueDate;
    bool hasDueTime = false;
    std::optional<std::int64_t> deadline;
    std::string changeSource;
    std::int64_t createdAt = 0;
};

// Saves the task as it now is under its current version number, over the newest version when
// the save folds into it.
void recordTaskVersion(Database &database, const std::string &userId, const TaskRecord &task,
                       const std::string &changeSource, std::int64_t nowMs, VersionSave save);

// Newest first, `limit` from `offset`.
[[nodiscard]] VersionPage<TaskVersion> taskVersions(Database &database, const std::string &userId,
                                                    const std::string &taskId, std::int64_t limit,
                                                    std::int64_t offset);
[[nodiscard]] std::optional<TaskVersion> findTaskVersion(Database &database,
                                                         const std::string &userId,
                                                         const std::string &taskId,
                                                         const std::string &versionId);
void removeTaskVersions(Database &database, const std::string &userId, const std::string &taskId);

// The list entry {"id","version","title","change_source","created_at"}.
[[nodiscard]] Json taskVersionSummaryJson(const TaskVersion &version);
// The detail: the list entry's keys plus what a restore brings back.
[[nodiscard]] Json taskVersionDetailJson(const TaskVersion &version);

// Puts the saved content back on the task; the caller bumps the version and saves.
void restoreTaskVersion(TaskRecord &task, const TaskVersion &version);

} // namespace server
