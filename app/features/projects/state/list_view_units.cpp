/*
 * Holds the tab chosen on each screen and derives what an area's screen lists. The choices made
 * through ContentTabs live in one map for all screen keys, which contentTabProvider reads with the
 * stored default as its fallback. The area's lists are computed from the units they watch, so a
 * new sort, filter or task reaches them without a call from here.
 */
#include "app/features/projects/state/list_view_units.h"

#include "app/features/notes/notes_module.h"
#include "app/features/task_views/task_views_module.h"

namespace projects {

using toolkit::state::Life;
using toolkit::state::Ref;

void ContentTabs::choose(const QString &screenKey, models::ContentTab tab)
{
    auto next = state();
    next[screenKey] = tab;
    setState(std::move(next));
}

const toolkit::state::NotifierUnit<ContentTabs> contentTabsProvider(
    QStringLiteral("contentTabsProvider"), Life::Kept);

const ComputedFamily<models::ContentTab, std::tuple<QString, QString>> contentTabProvider(
    QStringLiteral("contentTabProvider"), [](Ref ref, const std::tuple<QString, QString> &key) {
        const auto tabs = ref.watch(contentTabsProvider);
        const auto it = tabs.find(std::get<0>(key));
        if (it != tabs.end())
            return it->second;
        // Any stored name other than "notes", an empty one included, gives the tasks tab.
        return std::get<1>(key) == QStringLiteral("notes") ? models::ContentTab::notes
                                                            : models::ContentTab::tasks;
    });

const ComputedFamily<QList<Task>, QString> areaVisibleTasksProvider(
    QStringLiteral("areaVisibleTasksProvider"), [](Ref ref, const QString &areaId) {
        const QString key = task_views::areaViewKey(areaId);
        QList<Task> shown = task_views::sortedFilteredTasks(ref.watch(task_views::areaTasksProvider(areaId)),
                                                ref.watch(task_views::taskSortProvider(key)),
                                                ref.watch(task_views::taskPriorityFilterProvider(key)));
        // The completed tasks are watched only while the flag is on; the flag itself is watched in
        // both cases, so switching it computes the list anew.
        if (ref.watch(task_views::showCompletedForListProvider(key)))
            shown.append(ref.watch(task_views::completedAreaTasksProvider(areaId)));
        return shown;
    });

const ComputedFamily<QList<Note>, QString> areaVisibleNotesProvider(
    QStringLiteral("areaVisibleNotesProvider"),
    [](Ref ref, const QString &areaId) { return ref.watch(notes::areaNotesProvider(areaId)); });

} // namespace projects
