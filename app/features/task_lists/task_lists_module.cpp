/*
 * Registers one route for each of six task views and hands the calendar its factory for agenda
 * rows. Each route builds its screen from the container of the page being opened.
 */
#include "app/features/task_lists/task_lists_module.h"

#include "app/features/task_lists/ui/embedded_task_rows.h"
#include "app/features/task_lists/ui/task_view_screen.h"
#include "toolkit/log/log.h"
#include "toolkit/router/route_registry.h"

namespace task_lists {

namespace {

toolkit::router::Route viewRoute(TaskViewKind kind)
{
    const QString pattern = QStringLiteral("/tasks/") + listKeyOf(kind);
    // The builder runs later, when the page is built, so it captures kind and pattern by value.
    // Without a page container it logs and returns an empty widget instead of a screen.
    return toolkit::router::Route::page(
        toolkit::router::RoutePattern(pattern), toolkit::router::PageKind::instant,
        [kind, pattern](const toolkit::router::RouteState &) -> QWidget * {
            toolkit::state::Container *container = toolkit::router::pageContainer();
            if (!container) {
                appLog(QStringLiteral("[Router] ") + pattern + QStringLiteral(" built without a container"));
                return new QWidget;
            }
            return new TaskViewScreen(*container, kind);
        });
}

} // namespace

void registerModule()
{
    for (const TaskViewKind kind : {TaskViewKind::today, TaskViewKind::inbox, TaskViewKind::tomorrow,
                                    TaskViewKind::next7days, TaskViewKind::someday, TaskViewKind::completed})
        toolkit::router::addRoute(viewRoute(kind));
    calendar::setAgendaTaskRowFactory(&makeCalendarAgendaRows);
}

} // namespace task_lists
