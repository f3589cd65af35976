/*
 * Builds task lists that sit in another page at full height and hands each back as a widget with
 * callbacks to fill it. embeddedList sets up the list and its hooks, and showTasks replaces its
 * rows; the two makers differ in list key, context and entrance animation. The callbacks can
 * outlive the widget, so they hold it through a QPointer and do nothing once it is gone.
 */
#include "app/features/task_lists/ui/embedded_task_rows.h"

#include "app/features/task_lists/ui/row_actions.h"
#include "app/features/task_lists/ui/task_list_view.h"

#include <QPointer>

namespace task_lists {

namespace {

TaskListView *embeddedList(toolkit::state::Container &container, QWidget *parent, const QString &name)
{
    auto *list = new TaskListView(container, parent);
    list->setObjectName(name);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setMaxContentWidth(4000);
    list->setFrameShape(QFrame::NoFrame);
    // With both scroll bars off, rows beyond the widget's height could not be reached, so the
    // height follows the content. The list is also the connection's context, which ends the
    // connection with it.
    QObject::connect(list, &TaskListView::contentHeightChanged, list,
                     [list](int height) { list->setFixedHeight(std::max(0, height)); });
    TaskListHooks hooks = taskActionHooks(container, list);
    // No selection bar stands over these rows: they are not selected.
    hooks.selectionClick = {};
    list->setHooks(std::move(hooks));
    return list;
}

// Rows in the tasks' order; a completed task shows as one (its checkbox reopens it).
void showTasks(TaskListView *list, const QString &listKey, const QList<models::Task> &tasks,
               const std::optional<TaskListContext> &context, bool enter)
{
    // The rows share this id list, and each row's position is its index in it, so both loops must
    // keep the same order.
    auto ids = std::make_shared<RowList>();
    ids->listKey = listKey;
    for (const models::Task &task : tasks)
        ids->ids.append(task.id);
    QList<ListItem> items;
    int position = 0;
    for (const models::Task &task : tasks) {
        RowOptions options;
        options.context = context;
        options.list = ids;
        options.position = position++;
        options.completedRow = task.completedAt.has_value();
        options.animateEntrance = enter;
        items << ListItem::taskRow(task, options);
    }
    list->setItems(std::move(items));
    // Sets the height at once instead of relying on the signal, so the page can lay itself out
    // with the new rows. A negative height is raised to 0.
    list->setFixedHeight(std::max(0, list->contentHeight()));
}

} // namespace

calendar::AgendaTaskRows makeCalendarAgendaRows(toolkit::state::Container &container, QWidget *parent)
{
    TaskListView *list = embeddedList(container, parent, QStringLiteral("agendaTaskRows"));
    QPointer<TaskListView> shown(list);
    calendar::AgendaTaskRows rows;
    rows.widget = list;
    // The day goes into both the key and the row context, so each day has a list key of its own;
    // rows here animate in.
    rows.show = [shown](const toolkit::time::LocalDate &day, const QList<models::Task> &tasks) {
        if (shown)
            showTasks(shown, QStringLiteral("agenda_") + day.toKey(), tasks, TaskListContext{.day = day}, true);
    };
    return rows;
}

EmbeddedTaskRows makeTaskRows(toolkit::state::Container &container, QWidget *parent, const QString &objectName)
{
    TaskListView *list = embeddedList(container, parent, objectName);
    QPointer<TaskListView> shown(list);
    EmbeddedTaskRows rows;
    rows.widget = list;
    rows.show = [shown](const QString &listKey, const QList<models::Task> &tasks) {
        if (shown)
            showTasks(shown, listKey, tasks, std::nullopt, false);
    };
    // Lists the ids in display order. Items without a task are skipped, and a destroyed list gives
    // an empty result.
    rows.shownIds = [shown] {
        QStringList ids;
        if (shown)
            for (const ListItem &item : shown->items())
                if (item.task)
                    ids << item.task->id;
        return ids;
    };
    return rows;
}

} // namespace task_lists
