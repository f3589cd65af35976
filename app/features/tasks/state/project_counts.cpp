/*
 * Counts tasks per project in two ways: locally from the loaded task lists, and by asking the task
 * repository. The open and completed lists are each tallied, and the two tallies merge into a
 * progress map. The request for all projects watches that map and so runs again when it changes,
 * while the request for one project watches just the repository. refreshProjectCounts makes both
 * kinds ask again when they are in use.
 */
#include "app/features/tasks/state/project_counts.h"

#include "app/core/repositories/repository_units.h"
#include "app/core/repositories/task_repository.h"
#include "app/features/tasks/state/task_list_units.h"

namespace tasks {

namespace ts = toolkit::state;
using models::CountsByKey;
using repositories::ProjectProgress;
using repositories::ProjectProgressMap;
using ts::ComputedUnit;
using ts::Life;
using ts::Ref;

namespace {

// A list without a value gives no tasks, so a tally over it is empty instead of failing.
QList<models::Task> listOrEmpty(const ts::AsyncValue<QList<models::Task>> &value)
{
    const QList<models::Task> *list = value.valueOrNull();
    return list ? *list : QList<models::Task>();
}

ComputedUnit<CountsByKey> tallyUnit(const char *name, std::function<CountsByKey(Ref)> build)
{
    return ComputedUnit<CountsByKey>(QString::fromLatin1(name), Life::Dropped, std::move(build));
}

} // namespace

CountsByKey projectTally(const QList<models::Task> &tasks)
{
    CountsByKey tally;
    // A task with a parent is left out, so a project holding one task with three subtasks counts
    // 1. An empty project id is treated like none.
    for (const models::Task &task : tasks)
        if (task.projectId && !task.projectId->isEmpty() && !task.parentId)
            ++tally.counts[*task.projectId];
    return tally;
}

// The total covers open and done together: open {p: 3} with done {p: 2, q: 1} gives p 2 of 5 and q
// 1 of 1.
ProjectProgressMap combineProgress(const CountsByKey &open, const CountsByKey &done)
{
    ProjectProgressMap progress;
    for (auto it = open.counts.cbegin(); it != open.counts.cend(); ++it)
        progress.insert(it.key(), ProjectProgress{0, it.value()});
    for (auto it = done.counts.cbegin(); it != done.counts.cend(); ++it) {
        // The lookup inserts an entry for a project that has completed tasks only, which the first
        // loop did not create.
        ProjectProgress &entry = progress[it.key()];
        entry.done += it.value();
        entry.total += it.value();
    }
    return progress;
}

const ComputedUnit<CountsByKey> projectTaskCountsProvider =
    tallyUnit("projectTaskCountsProvider", [](Ref ref) {
        return projectTally(listOrEmpty(ref.watch(tasksProvider)));
    });

const ComputedUnit<CountsByKey> completedProjectTallyProvider =
    tallyUnit("_completedProjectTallyProvider", [](Ref ref) {
        return projectTally(listOrEmpty(ref.watch(completedTasksProvider)));
    });

const ComputedUnit<ProjectProgressMap> projectTaskProgressProvider(
    QStringLiteral("projectTaskProgressProvider"), Life::Dropped, [](Ref ref) {
        return combineProgress(ref.watch(projectTaskCountsProvider),
                               ref.watch(completedProjectTallyProvider));
    });

const ts::AsyncUnit<ProjectProgressMap> allProjectCountsProvider(
    QStringLiteral("allProjectCountsProvider"), Life::Dropped,
    [](Ref ref) -> QCoro::Task<ProjectProgressMap> {
        // A tally that changed without a write of this window (a list loaded or refreshed, a
        // change from elsewhere) asks too; the previous counts stay shown meanwhile.
        (void)ref.watch(projectTaskProgressProvider);
        const std::shared_ptr<repositories::TaskRepository> repository =
            ref.watch(repositories::taskRepositoryProvider);
        return repository->projectTaskCounts();
    });

// A changed tally does not reach this unit, so after a change to a project's tasks its id has to
// be passed to refreshProjectCounts.
const ts::AsyncFamily<ProjectProgress, QString> projectProgressCountsProvider{
    QStringLiteral("projectProgressCountsProvider"),
    [](Ref ref, const QString &projectId) -> QCoro::Task<ProjectProgress> {
        return ref.watch(repositories::taskRepositoryProvider)->projectCounts(projectId);
    }};

void refreshProjectCounts(ts::Container &container, const QSet<QString> &projectIds)
{
    // Only units that already exist are invalidated; one created later makes its own request
    // anyway.
    if (container.exists(allProjectCountsProvider))
        container.invalidate(allProjectCountsProvider);
    for (const QString &projectId : projectIds)
        if (container.exists(projectProgressCountsProvider(projectId)))
            container.invalidate(projectProgressCountsProvider(projectId));
}

} // namespace tasks
