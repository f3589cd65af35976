#pragma once
// The local side of the task write requests: the optimistic copy of an update, the optimistic
// task of a create, and a create request made from an existing task.

#include "app/models/task.h"

#include <optional>

namespace models {
struct CreateTaskRequest;
struct UpdateTaskRequest;
}

namespace tasks {

using models::CreateTaskRequest;
using models::Task;
using models::UpdateTaskRequest;
using toolkit::time::Timestamp;

// The task after the update, stamped with `now`. Clearing the due date keeps the local
// has-due-time and duration, and a new project keeps the local section; the server's reply
// replaces the copy when the write succeeds.
[[nodiscard]] Task applyUpdate(const UpdateTaskRequest &request, const Task &task, Timestamp now);

// The optimistic task of a create: version 1, sort order 0, not repeating.
[[nodiscard]] Task taskFromCreateRequest(const CreateTaskRequest &request, const QString &id,
                                         Timestamp now);

// As a copy: " (copy)" added and top-level. Otherwise the title as it is and the given parent
// (or the task's own). Never an id, a repeat rule or a completion time.
[[nodiscard]] CreateTaskRequest duplicateOf(const Task &task, bool asCopy = true,
                                            std::optional<QList<QString>> tagNames = std::nullopt,
                                            std::optional<QString> parentId = std::nullopt);

} // namespace tasks
