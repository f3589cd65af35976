#pragma once
// How far each project has come: the tallies over the loaded task lists and the server's own
// counts. The server's counts are asked for again when a local tally changed, and again once a
// task write that moves a project's numbers has landed: the tallies change with the optimistic
// copy, before the server has the write.
//
// The task lists change on every edit while the rings need only numbers, so the tallies are
// values that compare equal map by map: a dependant is rebuilt only when some number changed.

#include "app/core/repositories/project_progress.h"
#include "app/models/view_state_values.h"
#include "toolkit/state/state.h"

#include <QSet>

namespace models {
struct Task;
}

namespace tasks {

// Open top-level tasks per project.
extern const toolkit::state::ComputedUnit<models::CountsByKey> projectTaskCountsProvider;
// Finished top-level tasks per project, over the loaded pages of the completed list.
extern const toolkit::state::ComputedUnit<models::CountsByKey> completedProjectTallyProvider;
// The two tallies together: finished and all top-level tasks per project.
extern const toolkit::state::ComputedUnit<repositories::ProjectProgressMap> projectTaskProgressProvider;
// GET "/tasks/count" with "project_id": one project's finished and all top-level tasks.
extern const toolkit::state::AsyncFamily<repositories::ProjectProgress, QString> projectProgressCountsProvider;
// GET "/tasks/counts/projects"; keeps its last counts until the new ones arrive.
extern const toolkit::state::AsyncUnit<repositories::ProjectProgressMap> allProjectCountsProvider;

// After a write that moved some project's numbers has landed (nothing while no one holds them);
// `projectIds` names the projects whose own counts to ask for again.
void refreshProjectCounts(toolkit::state::Container &container, const QSet<QString> &projectIds = {});

// Pure tallies, one pass each.
[[nodiscard]] models::CountsByKey projectTally(const QList<models::Task> &tasks);
[[nodiscard]] repositories::ProjectProgressMap combineProgress(const models::CountsByKey &open,
                                                               const models::CountsByKey &done);

} // namespace tasks
