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

// ---- what the features above may use of this one -------------------------------------
#include "app/features/task_lists/state/list_items.h"
#include "app/features/task_lists/state/list_sources.h"
#include "app/features/task_lists/state/note_card_text.h"
#include "app/features/task_lists/state/row_text.h"
#include "app/features/task_lists/state/view_content.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/task_lists/ui/completed_controls.h"
#include "app/features/task_lists/ui/list_page_header.h"
#include "app/features/task_lists/ui/note_card_actions.h"
#include "app/features/task_lists/ui/row_actions.h"
#include "app/features/task_lists/ui/row_decor.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_lists/ui/today_slots.h"
#include "app/features/task_lists/ui/view_options_menu.h"
#endif
