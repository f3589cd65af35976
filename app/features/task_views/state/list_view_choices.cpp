/*
 * Narrows the stored preference maps to the single value one list or view key needs. Every family
 * watches the whole map of its kind, finds the entry under the exact key and uses a fallback when
 * there is none, so readers receive a value and never an absent one. Only the task order's
 * fallback depends on the key.
 */
#include "app/features/task_views/state/list_view_choices.h"

#include "app/features/task_views/state/list_preferences.h"
#include "app/features/task_views/state/task_ordering.h"

namespace task_views {

const ComputedFamily<models::TaskSortOption, QString> taskSortProvider(
    QStringLiteral("taskSortProvider"), [](Ref ref, const QString &listKey) {
        const auto sorts = ref.watch(taskSortsProvider);
        const auto it = sorts.find(listKey);
        return it != sorts.end() ? it->second : defaultTaskSortFor(listKey);
    });

const ComputedFamily<models::TaskPriorityFilter, QString> taskPriorityFilterProvider(
    QStringLiteral("taskPriorityFilterProvider"), [](Ref ref, const QString &listKey) {
        const auto filters = ref.watch(taskPriorityFiltersProvider);
        const auto it = filters.find(listKey);
        return it != filters.end() ? it->second : models::TaskPriorityFilter::all;
    });

const ComputedFamily<models::NoteSortOption, QString> noteSortForViewProvider(
    QStringLiteral("noteSortForViewProvider"), [](Ref ref, const QString &viewKey) {
        const auto sorts = ref.watch(noteSortsProvider);
        const auto it = sorts.find(viewKey);
        return it != sorts.end() ? it->second : models::NoteSortOption::dateModified;
    });

const ComputedFamily<bool, QString> showCompletedForListProvider(
    QStringLiteral("showCompletedForListProvider"), [](Ref ref, const QString &listKey) {
        const auto shown = ref.watch(showCompletedProvider);
        const auto it = shown.find(listKey);
        // A stored false and a missing entry give the same answer, so completed tasks stay hidden
        // until the list stores true.
        return it != shown.end() && it->second;
    });

} // namespace task_views
