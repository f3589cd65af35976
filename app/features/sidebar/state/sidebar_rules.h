#pragma once
// The sidebar's small rules as pure functions: which destinations it shows and where, what a
// drop on Today, Tomorrow or the Inbox means, the count texts, the progress ring's share, the
// reorder rule of the tree, the favourite rows' leading mark, and the "Go to…" list.

#include "app/features/navigation/navigation_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/sidebar/state/sidebar_config.h"
#include "app/models/area.h"
#include "app/models/view_state_values.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace sidebar {

using models::CountsByKey;
using models::NavDestinationId;
using toolkit::time::LocalDate;

// ---- destinations -------------------------------------------------------------------------

// The sidebar item that governs a destination; none for those always shown (today, inbox,
// scratch pad, assistant, settings).
[[nodiscard]] std::optional<SidebarItem> sidebarItemOf(NavDestinationId destination);
[[nodiscard]] bool isShownInSidebar(NavDestinationId destination, const SidebarConfig &config);
// Inbox, Today, Tomorrow and Next 7 Days, in the order given, as far as they are shown.
[[nodiscard]] QList<NavDestinationId> pinnedDestinations(const QList<NavDestinationId> &order,
                                                         const SidebarConfig &config);
// The rest of the order, as far as shown.
[[nodiscard]] QList<NavDestinationId> viewDestinations(const QList<NavDestinationId> &order,
                                                       const SidebarConfig &config);
// Inbox: the inbox; Today: the day; Tomorrow: the next calendar day; others take no drops.
[[nodiscard]] std::optional<organize::DropSite> destinationDropSpec(NavDestinationId destination,
                                                                    const LocalDate &today);

// "1 item", "3 items", "3 items, 2 overdue".
[[nodiscard]] QString taskCountSummary(qint64 count, qint64 overdue);
// The location is the route or lies below it ("/projects/p" and "/projects/p/x").
[[nodiscard]] bool isAtOrBelow(const QString &location, const QString &route);
// The saved filter a location shows: what follows "/filters/", or none.
[[nodiscard]] std::optional<QString> openFilterId(const QString &location);

// ---- tree ---------------------------------------------------------------------------------

// The ring's share: the done part while at most two thirds are done, two thirds beyond, full
// only when nothing is open, empty without tasks.
[[nodiscard]] double ringFraction(qint64 completed, qint64 total);

// Where a drop on slot `slot` puts the dragged sibling; none when it is not a sibling or the
// slot is right above or below it.
[[nodiscard]] std::optional<int> reorderPosition(const QStringList &siblingIds, const QString &draggedId,
                                                 int slot);
// The siblings' ids with the dragged one moved to `position`.
[[nodiscard]] QStringList movedIds(QStringList ids, const QString &draggedId, int position);

// The areas with the dragged area put right before the listed area at `position` once the
// dragged one is left out (after the last listed one past the end); the others keep their
// places.
[[nodiscard]] QList<models::AreaWithProjects> moveAreaLocally(QList<models::AreaWithProjects> areas,
                                                              const QStringList &listedIds,
                                                              const QString &draggedId, int position);
// Projects of one area moved, or sub-projects of one of its projects.
[[nodiscard]] QList<models::AreaWithProjects> moveProjectLocally(QList<models::AreaWithProjects> areas,
                                                                 const QString &areaId,
                                                                 const QStringList &orderedIds);
[[nodiscard]] QList<models::AreaWithProjects> moveSubprojectLocally(QList<models::AreaWithProjects> areas,
                                                                    const QString &areaId,
                                                                    const QString &projectId,
                                                                    const QStringList &orderedIds);

// The project (with its sub-projects) taken out of its area and put into `areaId` at `position`
// among its projects (last when none), or into no area when `areaId` is none.
[[nodiscard]] QList<models::AreaWithProjects> moveProjectToAreaLocally(QList<models::AreaWithProjects> areas,
                                                                       models::ProjectWithSubprojects project,
                                                                       const std::optional<QString> &areaId,
                                                                       std::optional<qsizetype> position);

// A project of no area as a tree node: its sub-projects are the unarchived projects whose parent
// it is, by sort order.
[[nodiscard]] models::ProjectWithSubprojects standaloneProjectTree(const models::Project &project,
                                                                   const QList<models::Project> &all);

// The area's own open tasks and those of its projects and sub-projects.
[[nodiscard]] qint64 areaTaskCount(const models::AreaWithProjects &area, const CountsByKey &areaOwn,
                                   const CountsByKey &projectOpen);

// ---- "Go to…" -----------------------------------------------------------------------------

// The view order followed by Settings.
[[nodiscard]] QList<NavDestinationId> goToDestinations(const QList<NavDestinationId> &order);
// The first destination the location makes active; 0 when none does.
[[nodiscard]] int goToInitialIndex(const QList<NavDestinationId> &destinations, const QString &location);
// Wraps at both ends; stays put in an empty list.
[[nodiscard]] int goToMovedIndex(int index, int delta, int count);

} // namespace sidebar
