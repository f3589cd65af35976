#pragma once
// The server's count of one task's subtasks (finished and all), fetched again whenever the task
// mutations change a subtask of it, and the set of tasks whose delete is in flight.

#include "app/core/repositories/project_progress.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace models {
struct Task;
}

namespace tasks {

// GET "/tasks/count" with "parent_id"; after an invalidation it keeps its last counts until the
// new ones arrive.
extern const toolkit::state::AsyncFamily<repositories::ProjectProgress, QString> parentTaskCountsProvider;

// The parents whose counts a change of `before` into `after` moves (none for a task without a
// parent on either side).
[[nodiscard]] QSet<QString> parentsTouched(const std::optional<models::Task> &before,
                                           const std::optional<models::Task> &after);

// Ids whose delete runs now; lists and detail views hide them meanwhile. Kept for the run.
class PendingDeletes final : public toolkit::state::Notifier<QSet<QString>> {
public:
    // Adding an id that is pending already leaves the set as it is.
    void add(const QString &id);
    // Publishes the set without the id.
    void remove(const QString &id);

protected:
    QSet<QString> build() override { return {}; }
};

extern const toolkit::state::NotifierUnit<PendingDeletes> pendingDeleteIdsProvider;

[[nodiscard]] bool isPendingDelete(toolkit::state::Container &container, const QString &id);
// Runs the action with the id in the pending-delete set, taken out again afterwards whatever
// the outcome (a failure is rethrown after that).
QCoro::Task<> markPendingDelete(toolkit::state::Container &container, QString id,
                                std::function<QCoro::Task<>()> action);

} // namespace tasks
