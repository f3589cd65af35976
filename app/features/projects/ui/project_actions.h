#pragma once
// What the user does to a project from the sidebar's rows, the drawer's entries and its screen:
// the delete with its confirmation built from what goes and what stays, the edit dialog with its
// archive, and the drawer entry's menu. Opened over `context`; once it has gone, a step still
// running does nothing more. Failures show as toasts; nothing here throws.

#include "app/models/project.h"
#include "toolkit/state/container.h"

#include <QCoroTask>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace projects {

// Whether the project was deleted. Its sub-projects go with it on the server; their ids only
// count in the confirmation. `onBeforeDelete` runs once confirmed, before the write.
QCoro::Task<bool> confirmAndDeleteProject(QWidget *context, toolkit::state::Container &container,
                                          QString projectId, QStringList subProjectIds = {},
                                          std::function<void()> onBeforeDelete = {});

// The edit dialog over the project's name and colour, then its update, or the archive when the
// dialog asked for it. `closeSurface` closes what holds the row (the drawer) before an archive.
QCoro::Task<> editProjectFromMenu(QWidget *context, toolkit::state::Container &container, QString projectId,
                                  QString name, std::optional<QString> color,
                                  std::function<void()> closeSurface = {});
// Closes the surface, leaves the project's screen for "/tasks/today" when it is shown, then
// archives the project.
QCoro::Task<> archiveProjectFromMenu(QWidget *context, toolkit::state::Container &container, QString projectId,
                                     std::function<void()> closeSurface = {});

// The create-project dialog in sub-project mode under the project, then the write with the project
// as parent (and no area) and "Subproject "…" added" with "View". A refused write shows the
// failure toast.
QCoro::Task<> addSubprojectFromMenu(QWidget *context, toolkit::state::Container &container, QString projectId,
                                    QString projectName);

// The drawer entry's menu at `anchor` (window coordinates): favourite, "Edit project", "Archive",
// "Delete". `closeSurface` closes what holds the entry (the drawer) before it leaves the screen.
QCoro::Task<> runProjectEntryMenu(QRectF anchor, models::ProjectWithSubprojects project, QWidget *context,
                                  toolkit::state::Container &container, std::function<void()> closeSurface = {});

// To "/tasks/today" (replacing the location) when the project's screen is the location.
void leaveProjectScreen(toolkit::state::Container &container, const QString &projectId);

} // namespace projects
