/*
 * Builds a task list without scroll bars that grows to the height of its rows, and gives the
 * calendar the widget together with a function that fills it for a day.
 */
#include "app/features/task_lists/ui/calendar_agenda_rows.h"

#include "app/features/task_lists/ui/row_actions.h"
#include "app/features/task_lists/ui/task_list_view.h"

#include <QPointer>

namespace task_lists {

calendar::AgendaTaskRows makeCalendarAgendaRows(toolkit::state::Container &container, QWidget *parent)
{
    auto *list = new TaskListView(container, parent);
    list->setObjectName(QStringLiteral("agendaTaskRows"));
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setMaxContentWidth(4000);
    list->setFrameShape(QFrame::NoFrame);
    // The fixed height follows the content, since the list cannot show a scroll bar; a negative
    // height is raised to 0.
    QObject::connect(list, &TaskListView::contentHeightChanged, list,
                     [list](int height) { list->setFixedHeight(std::max(0, height)); });
    TaskListHooks hooks = taskActionHooks(container, list);
    // The agenda has no selection bar: its rows are not selected.
    hooks.selectionClick = {};
    list->setHooks(std::move(hooks));
    // The show function can outlive the widget, so it holds a QPointer and does nothing once the
    // list is gone.
    QPointer<TaskListView> shown(list);
    calendar::AgendaTaskRows rows;
    rows.widget = list;
    rows.show = [shown](const toolkit::time::LocalDate &day, const QList<models::Task> &tasks) {
        if (!shown)
            return;
        // The rows of one call share this list of ids, and each position is an index into it:
        // three tasks get positions 0, 1 and 2. A later call makes a new list instead of changing
        // the one that earlier rows hold.
        auto ids = std::make_shared<RowList>();
        ids->listKey = QStringLiteral("agenda_") + day.toKey();
        for (const models::Task &task : tasks)
            ids->ids.append(task.id);
        QList<ListItem> items;
        int position = 0;
        for (const models::Task &task : tasks) {
            RowOptions options;
            options.context = TaskListContext{.day = day};
            options.list = ids;
            options.position = position++;
            items << ListItem::taskRow(task, options);
        }
        shown->setItems(std::move(items));
        // Sets the height for the new items before show returns, without relying on the height
        // signal.
        shown->setFixedHeight(std::max(0, shown->contentHeight()));
    };
    return rows;
}

} // namespace task_lists
