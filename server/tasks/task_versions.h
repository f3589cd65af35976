#pragma once
// The saved versions of a task: one row after each editing session a person had, so that the
// history can show and restore them. Callers hold a transaction.

#include "server/store/version_history.h"
#include "server/tasks/task_records.h"

#include <cstdint>
#include <optional>
#include <string>

namespace server {

struct TaskVersion final : SavedVersion {
    std::optional<std::string> description;
    std::optional<std::string> descriptionDelta;
    std::string priority;
    std::optional<std::int64_t> dueDate;
    bool hasDueTime = false;
    std::optional<std::int64_t> deadline;
};

// Its detail has what a restore brings back after the title.
extern const VersionHistory<TaskVersion> taskHistory;

// Saves the task as it now is under its current version number, over the newest version when
// the save folds into it.
void recordTaskVersion(Database &database, const std::string &userId, const TaskRecord &task,
                       const std::string &changeSource, std::int64_t nowMs, VersionSave save);

// Puts the saved content back on the task; the caller bumps the version and saves.
void restoreTaskVersion(TaskRecord &task, const TaskVersion &version);

} // namespace server
