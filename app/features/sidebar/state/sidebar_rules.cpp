/*
 * Answers the sidebar's questions about destinations, drops, counts and tree order from the
 * arguments alone; no state is kept between calls. Visibility runs from a destination through its
 * sidebar item to the config, and the pinned and view lists are both filtered by that one test. A
 * tree drop goes in steps: reorderPosition turns the slot into a position, and movedIds or
 * moveAreaLocally applies it. The local move functions take the area list by value and return the
 * changed copy, so the caller's list stays as it was.
 */
#include "app/features/sidebar/state/sidebar_rules.h"


#include <algorithm>

namespace sidebar {

using D = NavDestinationId;

namespace {

// Splits the shown destinations in two: pinnedDestinations takes those that pass, viewDestinations
// those that don't, so none appears in both lists.
bool isPinned(NavDestinationId destination)
{
    return destination == D::inbox || destination == D::today || destination == D::tomorrow
           || destination == D::next7Days;
}

} // namespace

std::optional<SidebarItem> sidebarItemOf(NavDestinationId destination)
{
    switch (destination) {
    case D::today:
    case D::inbox:
    case D::scratchPad:
    case D::aiChat:
    case D::settings:
        return std::nullopt;
    // The two enums are matched by enumerator name, so renaming a value in only one of them breaks
    // the link between destination and item.
    default:
        return models::enumFromName<SidebarItem>(models::enumName(destination));
    }
}

bool isShownInSidebar(NavDestinationId destination, const SidebarConfig &config)
{
    const std::optional<SidebarItem> item = sidebarItemOf(destination);
    // A destination without an item can't be hidden by the config.
    return !item || config.isItemVisible(*item);
}

QList<NavDestinationId> pinnedDestinations(const QList<NavDestinationId> &order, const SidebarConfig &config)
{
    QList<NavDestinationId> out;
    for (NavDestinationId destination : order)
        if (isPinned(destination) && isShownInSidebar(destination, config))
            out.append(destination);
    return out;
}

QList<NavDestinationId> viewDestinations(const QList<NavDestinationId> &order, const SidebarConfig &config)
{
    QList<NavDestinationId> out;
    for (NavDestinationId destination : order)
        if (!isPinned(destination) && isShownInSidebar(destination, config))
            out.append(destination);
    return out;
}

std::optional<organize::DropSite> destinationDropSpec(NavDestinationId destination, const LocalDate &today)
{
    switch (destination) {
    case D::inbox:
        return organize::DropSite{organize::TargetSite{models::DropTarget(models::DropTarget::Inbox{}), {}, {}, {}}};
    case D::today:
        return organize::DropSite{organize::DateSite{today}};
    case D::tomorrow:
        return organize::DropSite{organize::DateSite{today.addDays(1)}};
    default:
        return std::nullopt;
    }
}

QString taskCountSummary(qint64 count, qint64 overdue)
{
    QString text = QString::number(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items"));
    if (overdue >= 1)
        text += QStringLiteral(", ") + QString::number(overdue) + QStringLiteral(" overdue");
    return text;
}

bool isAtOrBelow(const QString &location, const QString &route)
{
    // The added slash keeps siblings with a common prefix apart: "/projects/p2" is not below
    // "/projects/p".
    return location == route || location.startsWith(route + QLatin1Char('/'));
}

std::optional<QString> openFilterId(const QString &location)
{
    static const QString prefix = QStringLiteral("/filters/");
    if (!location.startsWith(prefix))
        return std::nullopt;
    // Everything after the prefix is taken, further slashes included; "/filters/" alone gives an
    // empty id rather than none.
    return location.mid(prefix.size());
}

double ringFraction(qint64 completed, qint64 total)
{
    if (total <= 0)
        return 0;
    const qint64 open = total - completed;
    if (open <= 0)
        return 1;
    // Capping the done part at twice the open part holds the ring at two thirds while anything is
    // open. With 9 of 10 done, open is 1 and shown is 2, giving 2/3; with 1 of 4 done, the cap
    // doesn't apply and the result is 1/4.
    const qint64 shown = std::min(completed, 2 * open);
    return double(shown) / double(open + shown);
}

// Slot i is the gap before sibling i, and the slot after the last one equals the sibling count.
// The result counts positions in the list without the dragged id, as movedIds and moveAreaLocally
// expect. In a, b, c, dragging a to slot 3 gives position 2, and dragging c to slot 0 gives 0.
std::optional<int> reorderPosition(const QStringList &siblingIds, const QString &draggedId, int slot)
{
    const int d = int(siblingIds.indexOf(draggedId));
    if (d < 0 || slot == d || slot == d + 1)
        return std::nullopt;
    return d < slot ? slot - 1 : slot;
}

QStringList movedIds(QStringList ids, const QString &draggedId, int position)
{
    const qsizetype from = ids.indexOf(draggedId);
    if (from < 0)
        return ids;
    ids.removeAt(from);
    // The bound is the size after the removal, so the largest position puts the id last.
    ids.insert(std::clamp<qsizetype>(position, 0, ids.size()), draggedId);
    return ids;
}

// `areas` may hold areas that `listedIds` leaves out, so the position is translated through a
// listed neighbour. With areas a, x, b, c, listed a, b, c, and c moved to position 1, the
// neighbour is b and the result is a, x, c, b.
QList<models::AreaWithProjects> moveAreaLocally(QList<models::AreaWithProjects> areas, const QStringList &listedIds,
                                                const QString &draggedId, int position)
{
    const auto at = [&areas](const QString &id) {
        for (qsizetype i = 0; i < areas.size(); ++i)
            if (areas.at(i).id == id)
                return i;
        // The cast gives both returns the same type, which the lambda's return type deduction
        // requires.
        return qsizetype(-1);
    };
    const qsizetype from = at(draggedId);
    if (from < 0)
        return areas;
    QStringList others = listedIds;
    others.removeAll(draggedId);
    // Must come before the neighbour is looked up: `at` reads `areas` by reference, so its later
    // indices fit the shortened list.
    const models::AreaWithProjects moved = areas.takeAt(from);
    if (position >= 0 && position < others.size()) {
        const qsizetype before = at(others.at(position));
        areas.insert(before < 0 ? areas.size() : before, moved);
    } else {
        // A negative position also ends up here. A neighbour that is not in `areas` sends the
        // moved area to the very end.
        const qsizetype last = others.isEmpty() ? -1 : at(others.last());
        areas.insert(last < 0 ? areas.size() : last + 1, moved);
    }
    return areas;
}

namespace {

// Items whose id is not in `orderedIds` follow at the end in their old order, so a stale id list
// loses none; unknown ids are skipped. Items a, b, c with ids c, a give c, a, b. An id must not be
// repeated, or its item is added again.
template<typename T>
QList<T> inOrder(const QList<T> &items, const QStringList &orderedIds)
{
    QList<T> out;
    for (const QString &id : orderedIds)
        for (const T &item : items)
            if (item.id == id)
                out.append(item);
    for (const T &item : items)
        if (!orderedIds.contains(item.id))
            out.append(item);
    return out;
}

} // namespace

QList<models::AreaWithProjects> moveProjectLocally(QList<models::AreaWithProjects> areas, const QString &areaId,
                                                   const QStringList &orderedIds)
{
    for (models::AreaWithProjects &area : areas)
        if (area.id == areaId)
            area.projects = inOrder(area.projects, orderedIds);
    return areas;
}

QList<models::AreaWithProjects> moveSubprojectLocally(QList<models::AreaWithProjects> areas, const QString &areaId,
                                                      const QString &projectId, const QStringList &orderedIds)
{
    for (models::AreaWithProjects &area : areas)
        if (area.id == areaId)
            for (models::ProjectWithSubprojects &project : area.projects)
                if (project.id == projectId)
                    project.subprojects = inOrder(project.subprojects, orderedIds);
    return areas;
}

QList<models::AreaWithProjects> moveProjectToAreaLocally(QList<models::AreaWithProjects> areas,
                                                         models::ProjectWithSubprojects project,
                                                         const std::optional<QString> &areaId,
                                                         std::optional<qsizetype> position)
{
    // Removing the project from every area first prevents a duplicate and makes `position` count
    // without it, even for a move within one area.
    for (models::AreaWithProjects &area : areas)
        area.projects.removeIf([&](const models::ProjectWithSubprojects &p) { return p.id == project.id; });
    project.areaId = areaId;
    for (models::Project &sub : project.subprojects)
        sub.areaId = areaId;
    for (models::AreaWithProjects &area : areas)
        if (areaId && area.id == *areaId) {
            const qsizetype at = std::clamp<qsizetype>(position.value_or(area.projects.size()), 0, area.projects.size());
            area.projects.insert(at, std::move(project));
            // `project` has been moved from, so the loop must not reach another insert.
            break;
        }
    return areas;
}

// Only direct children are collected. The stable sort keeps projects of equal sort order as they
// stand in `all`.
models::ProjectWithSubprojects standaloneProjectTree(const models::Project &project, const QList<models::Project> &all)
{
    models::ProjectWithSubprojects tree;
    tree.id = project.id;
    tree.name = project.name;
    tree.color = project.color;
    tree.areaId = project.areaId;
    tree.parentProjectId = project.parentProjectId;
    tree.sortOrder = project.sortOrder;
    tree.defaultTab = project.defaultTab;
    for (const models::Project &p : all)
        if (p.parentProjectId && *p.parentProjectId == project.id && !p.archivedAt)
            tree.subprojects.append(p);
    std::stable_sort(tree.subprojects.begin(), tree.subprojects.end(),
                     [](const models::Project &a, const models::Project &b) { return a.sortOrder < b.sortOrder; });
    return tree;
}

qint64 areaTaskCount(const models::AreaWithProjects &area, const CountsByKey &areaOwn, const CountsByKey &projectOpen)
{
    // An id without an entry adds 0.
    qint64 count = areaOwn.counts.value(area.id);
    for (const models::ProjectWithSubprojects &project : area.projects) {
        count += projectOpen.counts.value(project.id);
        for (const models::Project &sub : project.subprojects)
            count += projectOpen.counts.value(sub.id);
    }
    return count;
}

QList<NavDestinationId> goToDestinations(const QList<NavDestinationId> &order)
{
    QList<NavDestinationId> out = order;
    // `order` is expected not to contain Settings, as it is appended without a check.
    out.append(D::settings);
    return out;
}

int goToInitialIndex(const QList<NavDestinationId> &destinations, const QString &location)
{
    return navigation::activeDestinationIndex(destinations, location).value_or(0);
}

int goToMovedIndex(int index, int delta, int count)
{
    if (count <= 0)
        return index;
    // In C++ the remainder of a negative number is not positive, hence the added count and second
    // remainder: index 0, delta -1, count 5 gives -1, then 4.
    return ((index + delta) % count + count) % count;
}

} // namespace sidebar
