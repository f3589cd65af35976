#pragma once
// What a list body puts around its task lists so that a drop can ask which lists are shown:
// the nearest scope up the widget tree answers, at call time and without watching.

#include "app/features/organize/state/drop_coordinator.h"

#include <QWidget>

namespace organize {

class VisibleTaskListsScope final {
public:
    // `host` and everything inside it see these lists; a second call replaces them.
    static void provide(QWidget *host, VisibleTaskLists lists);
    // The lists of the nearest scope around `context` (itself included); empty without one.
    [[nodiscard]] static VisibleTaskLists nearest(const QWidget *context);
};

// applyProjectTaskDrop with the nearest scope's lists, run detached (failures show as toasts).
void applyProjectTaskDrop(QWidget *context, toolkit::state::Container &container,
                          DropAction action, models::Task task, std::optional<QString> listKey,
                          QList<models::Task> targetList);

} // namespace organize
