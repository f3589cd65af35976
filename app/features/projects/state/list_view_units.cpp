#include "app/features/projects/state/list_view_units.h"

#include "app/features/notes/state/note_list_units.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/task_views/state/list_preferences.h"

namespace projects {

using toolkit::state::Life;
using toolkit::state::Ref;

const ComputedFamily<models::TaskSortOption, QString> taskSortProvider(
    QStringLiteral("taskSortProvider"), [](Ref ref, const QString &listKey) {
        const auto sorts = ref.watch(task_views::taskSortsProvider);
        const auto it = sorts.find(listKey);
        return it != sorts.end() ? it->second : defaultTaskSortFor(listKey);
    });

const ComputedFamily<models::TaskPriorityFilter, QString> taskPriorityFilterProvider(
    QStringLiteral("taskPriorityFilterProvider"), [](Ref ref, const QString &listKey) {
        const auto filters = ref.watch(task_views::taskPriorityFiltersProvider);
        const auto it = filters.find(listKey);
        return it != filters.end() ? it->second : models::TaskPriorityFilter::all;
    });

const ComputedFamily<models::NoteSortOption, QString> noteSortForViewProvider(
    QStringLiteral("noteSortForViewProvider"), [](Ref ref, const QString &viewKey) {
        const auto sorts = ref.watch(task_views::noteSortsProvider);
        const auto it = sorts.find(viewKey);
        return it != sorts.end() ? it->second : models::NoteSortOption::dateModified;
    });

const ComputedFamily<bool, QString> showCompletedForListProvider(
    QStringLiteral("showCompletedForListProvider"), [](Ref ref, const QString &listKey) {
        const auto shown = ref.watch(task_views::showCompletedProvider);
        const auto it = shown.find(listKey);
        return it != shown.end() && it->second;
    });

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
        return std::get<1>(key) == QStringLiteral("notes") ? models::ContentTab::notes
                                                            : models::ContentTab::tasks;
    });

const ComputedFamily<QList<Task>, QString> areaVisibleTasksProvider(
    QStringLiteral("areaVisibleTasksProvider"), [](Ref ref, const QString &areaId) {
        const QString key = areaViewKey(areaId);
        QList<Task> shown = sortedFilteredTasks(ref.watch(task_views::areaTasksProvider(areaId)),
                                                ref.watch(taskSortProvider(key)),
                                                ref.watch(taskPriorityFilterProvider(key)));
        if (ref.watch(showCompletedForListProvider(key)))
            shown.append(ref.watch(task_views::completedAreaTasksProvider(areaId)));
        return shown;
    });

const ComputedFamily<QList<Note>, QString> areaVisibleNotesProvider(
    QStringLiteral("areaVisibleNotesProvider"),
    [](Ref ref, const QString &areaId) { return ref.watch(notes::areaNotesProvider(areaId)); });

} // namespace projects
