#pragma once
// Each screen's content tab, by screen key ("area_" + id, "project_" + id or a view's name); and
// the area's task and note lists as its screen shows them.

#include "app/features/task_views/task_views_module.h"
#include "toolkit/state/state.h"

#include <QList>
#include <QString>

#include <map>
#include <tuple>

namespace projects {

using models::Note;
using models::Task;
using toolkit::state::ComputedFamily;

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
