#pragma once
// Each list's view choices (order, priority filter, completed tasks shown) and each screen's
// content tab, by list key ("area_" + id, "project_" + id or a view's name); and the area's
// task and note lists as its screen shows them.

#include "app/features/projects/state/task_ordering.h"
#include "toolkit/state/state.h"

#include <QList>
#include <QString>

#include <map>
#include <tuple>

namespace projects {

using toolkit::state::ComputedFamily;

extern const ComputedFamily<models::TaskSortOption, QString> taskSortProvider;
extern const ComputedFamily<models::TaskPriorityFilter, QString> taskPriorityFilterProvider;
// The view's stored note order; newest modification first when it has none.
extern const ComputedFamily<models::NoteSortOption, QString> noteSortForViewProvider;
// The list's own entry only, so that another list's switch rebuilds nothing here.
extern const ComputedFamily<bool, QString> showCompletedForListProvider;

// The tab picked per screen key in this run; empty at start.
class ContentTabs final : public toolkit::state::Notifier<std::map<QString, models::ContentTab>> {
public:
    void choose(const QString &screenKey, models::ContentTab tab);

protected:
    std::map<QString, models::ContentTab> build() override { return {}; }
};
extern const toolkit::state::NotifierUnit<ContentTabs> contentTabsProvider;
// (screen key, the stored default tab's name): the picked tab, else the stored default.
extern const ComputedFamily<models::ContentTab, std::tuple<QString, QString>> contentTabProvider;

// The area's open tasks in the list's order and filter, then its completed tasks as they come
// (neither sorted nor filtered) when the list shows them.
extern const ComputedFamily<QList<Task>, QString> areaVisibleTasksProvider;
// The area's notes as its screen shows them: most recently updated first, whatever the view's
// note order.
extern const ComputedFamily<QList<Note>, QString> areaVisibleNotesProvider;

} // namespace projects
