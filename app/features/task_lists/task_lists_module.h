#pragma once
// The task views: "/tasks/today", "/tasks/inbox", "/tasks/tomorrow", "/tasks/next7days",
// "/tasks/someday" and "/tasks/completed"; and the shared task rows for pages that list tasks of
// their own.

#include "app/models/task.h"

#include <QList>
#include <QStringList>

#include <functional>

class QWidget;

namespace toolkit::state {
class Container;
}

namespace task_lists {

void registerModule();

// The shared task rows with their actions (open, complete and reopen, the menu), as tall as their
// rows, for a page that scrolls them itself.
struct EmbeddedTaskRows {
    QWidget *widget = nullptr;
    // The tasks in their order; the key names the list to the row actions.
    std::function<void(const QString &listKey, const QList<models::Task> &tasks)> show;
    // The ids of the rows shown, in order.
    std::function<QStringList()> shownIds;
};
[[nodiscard]] EmbeddedTaskRows makeTaskRows(toolkit::state::Container &container, QWidget *parent,
                                            const QString &objectName);

} // namespace task_lists
