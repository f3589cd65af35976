#pragma once
// A list of tasks as a view state value; apart from the other view state values so that what
// includes those does not depend on the task record.

#include "app/models/task.h"

namespace models {

// Tasks compared position by position, each by its record equality.
struct TaskListSnapshot {
    QList<Task> tasks;

    friend bool operator==(const TaskListSnapshot &, const TaskListSnapshot &) = default;
};
// The hash of the tasks' ids in order: cheap, and equal snapshots hold the same ids.
std::size_t qHash(const TaskListSnapshot &snapshot, std::size_t seed = 0);

} // namespace models
