#pragma once
// The projects feature's steps that the sidebar's tree and the drawer's entries call: the area and
// project dialogs, menus and deletes. The sidebar module puts the projects feature's in at start-up
// (the state half cannot reach the projects feature's views); until then a member is empty and its
// entry does nothing.

#include "app/models/area.h"
#include "toolkit/state/container.h"

#include <QCoroTask>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace sidebar {

// The projects feature's steps the tree's rows and the drawer's entries call.
struct SidebarActions {
    using Container = toolkit::state::Container;
    std::function<QCoro::Task<>(QWidget *, Container &)> createArea;
    std::function<QCoro::Task<>(QRectF, models::AreaWithProjects, QWidget *, Container &, std::function<void()>)>
        areaMenu;
    std::function<QCoro::Task<>(QWidget *, Container &, models::AreaWithProjects)> addProject;
    std::function<QCoro::Task<>(QWidget *, Container &, QString projectId, QString name, std::optional<QString> color)>
        editProject;
    std::function<QCoro::Task<bool>(QWidget *, Container &, QString projectId, QStringList subprojectIds,
                                    std::function<void()>)>
        deleteProject;
    // The create-project dialog in sub-project mode, the write and its notice.
    std::function<QCoro::Task<>(QWidget *, Container &, QString projectId, QString name)> addSubproject;
    std::function<QCoro::Task<>(QRectF, models::ProjectWithSubprojects, QWidget *, Container &,
                                std::function<void()>)>
        projectEntryMenu;
};
// What the module put in; empty members until `registerModule()` has run.
[[nodiscard]] SidebarActions &sidebarActions();

} // namespace sidebar
