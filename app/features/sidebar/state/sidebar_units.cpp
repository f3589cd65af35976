/*
 * Gathers what the sidebar shows from the feature units into one value. The areas' own task tally
 * is a unit of its own, which the larger one watches beside the others. The configuration is
 * watched first, because it decides whether the filters and tags are watched as well. Lists that
 * have no value yet count as empty, so the result can be built before everything has loaded.
 */
#include "app/features/sidebar/state/sidebar_units.h"

#include "app/core/services/timezone_service.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/collection_refresh.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/projects/projects_module.h"
#include "app/features/tags/tags_module.h"
#include "app/features/tasks/tasks_module.h"

namespace sidebar {

namespace ts = toolkit::state;

namespace {

// Turns a missing value into an empty list, so callers can loop or assign without a null check.
template<typename T>
QList<T> listOrEmpty(const ts::AsyncValue<QList<T>> &value)
{
    const QList<T> *list = value.valueOrNull();
    return list ? *list : QList<T>();
}

} // namespace

const ts::ComputedUnit<CountsByKey> areaOwnTaskCountsProvider(
    QStringLiteral("areaOwnTaskCountsProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        CountsByKey tally;
        // A task counts when it names an area, has no project and no parent, and isn't completed.
        // Two such tasks in area "a1" give counts["a1"] = 2, while a subtask of either adds
        // nothing. An area without such tasks gets no entry rather than a zero.
        for (const models::Task &task : listOrEmpty(ref.watch(tasks::tasksProvider)))
            if (task.areaId && !task.areaId->isEmpty() && !task.projectId && !task.parentId && !task.completedAt)
                ++tally.counts[*task.areaId];
        return tally;
    });

const ts::ComputedUnit<SidebarInputs> sidebarInputsProvider(
    QStringLiteral("sidebarInputsProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        SidebarInputs in;
        in.config = ref.watch(sidebarConfigProvider);
        in.order = ref.watch(navigation::visibleViewOrderProvider);
        in.today = ref.watch(services::todayAnchorProvider);
        in.badges = ref.watch(navigation::navBadgesProvider);
        in.favorites = ref.watch(favorites::resolvedFavoritesProvider);
        // A hidden item's source isn't watched, so its changes cause no rebuild and its list stays
        // empty. Showing the item changes the configuration, which runs this again and picks the
        // source up.
        if (in.config.isItemVisible(SidebarItem::savedFilters))
            in.filters = listOrEmpty(ref.watch(storage::pinnedFiltersProvider));
        if (in.config.isItemVisible(SidebarItem::tags))
            in.tags = listOrEmpty(ref.watch(tags::tagsProvider));
        in.areas = ref.watch(storage::areasWithProjectsProvider);
        in.taskCounts = ref.watch(tasks::projectTaskCountsProvider);
        // The server's counts once they have a value; the local tallies meanwhile.
        in.progress = navigation::drawerProjectProgress(ref.watch(tasks::allProjectCountsProvider),
                                                        ref.watch(tasks::projectTaskProgressProvider));
        in.areaOwnCounts = ref.watch(areaOwnTaskCountsProvider);
        in.standaloneProjects = ref.watch(organize::standaloneProjectsProvider);
        // The full project list is left unwatched while there are no standalone projects to go
        // with it.
        if (!in.standaloneProjects.isEmpty())
            in.allProjects = ref.watch(projects::currentProjectsProvider);
        return in;
    });

} // namespace sidebar
