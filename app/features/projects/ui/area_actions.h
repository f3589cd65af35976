#pragma once
// What the user does to an area from its row, its screen or the drawer: create and edit it
// through their dialogs, its menu (favourite, new project, edit, delete), the delete with its
// confirmation built from what the area holds, and a new project from the menu. Each opens its
// surfaces over `context`; once `context` has gone, a step still running does nothing more.
// Failures show as toasts; nothing here throws.

#include "app/components/overlay/ui/surface_intent.h"
#include "app/models/area.h"
#include "toolkit/state/container.h"

#include <QCoroTask>
#include <QList>
#include <QRectF>

#include <functional>

class QWidget;

namespace projects {

using models::AreaWithProjects;

// "toggle_favorite", "new_project", "edit", "delete" with their labels and glyphs.
[[nodiscard]] QList<overlay::MenuOption> areaRowMenuActions(bool isFavorite);

// The create dialog, then the write; "Area "…" created" with "View" unless it was queued offline.
QCoro::Task<> showCreateAreaDialog(QWidget *context, toolkit::state::Container &container);
QCoro::Task<> showEditAreaDialog(QWidget *context, toolkit::state::Container &container, AreaWithProjects area);
// The menu at `anchor` (window coordinates) and the chosen entry. `onBeforeDelete` runs once the
// delete is confirmed, before it is sent: the caller leaves the area's screen there.
QCoro::Task<> runAreaMenuAction(QRectF anchor, AreaWithProjects area, QWidget *context,
                                toolkit::state::Container &container, std::function<void()> onBeforeDelete = {});
// Whether the area was deleted.
QCoro::Task<bool> confirmAndDeleteArea(QWidget *context, toolkit::state::Container &container,
                                       AreaWithProjects area, std::function<void()> onBeforeDelete = {});
// The create-project dialog for the area, then the write and "Project "…" added to …" with "View".
QCoro::Task<> addProjectFromMenu(QWidget *context, toolkit::state::Container &container, AreaWithProjects area);

} // namespace projects
