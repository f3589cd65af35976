#pragma once
// The tags an undone delete brings back with a task, read from the tag cache before the delete.

#include "app/models/task.h"
#include "toolkit/state/container.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace task_actions {

struct KeptTags {
    QStringList ids;      // the task's tag ids that name a loaded tag, in the task's order
    QList<QString> names; // their names: what the restore sends
};

[[nodiscard]] KeptTags keptTagsOf(toolkit::state::Container &container, const QString &taskId);
// The task's tag names in the order of its ids; an id of no loaded tag is left out.
[[nodiscard]] QList<QString> tagNamesOfEntity(toolkit::state::Container &container,
                                              const QString &taskId);

// The undo of a delete: the task under its old id with the kept tags, which the tag cache shows
// at once once the task is back (or its create is queued).
QCoro::Task<std::optional<models::Task>> restoreWithTags(toolkit::state::Container &container,
                                                         KeptTags tags, models::Task deleted,
                                                         std::optional<QString> newParentId = {});

} // namespace task_actions
