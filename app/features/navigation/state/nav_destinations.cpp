/*
 * Keeps one static table with the look and the routes of each destination, and answers lookups
 * from it by the destination's position in the enumeration. Routes are read two ways: from a
 * destination to the location that choosing it opens, and from a location back to the destination
 * it belongs to. The reverse lookup by route accepts just a primary route, while the active test
 * also accepts secondary routes and places below a route. The sidebar order is a separate list, so
 * the table's order does not decide what the sidebar shows first.
 */
#include "app/features/navigation/state/nav_destinations.h"

#include <array>

namespace navigation {

namespace {

struct DestinationRow {
    DestinationLook look;
    QList<QString> routes;
};

// The row at index n belongs to the destination whose models::enumPosition is n; nothing in a row
// names its destination. Inserting or moving a value in the enumeration therefore needs the same
// change here, or the rows after it answer for the wrong destinations.
const std::array<DestinationRow, 19> &table()
{
    // Built on the first call and kept until the program ends, which is why the lookups below can
    // hand out references into it. The array size is written out: extra rows fail to compile, but
    // missing ones would be filled with empty labels and no routes.
    static const std::array<DestinationRow, 19> rows{{
        {{QStringLiteral("Today"), QStringLiteral("Today"), 0xF4BC, 0xE6D9, false,
          QStringLiteral("Tasks due today")},
         {QStringLiteral("/tasks/today"), QStringLiteral("/home")}},
        {{QStringLiteral("Inbox"), QStringLiteral("Inbox"), 0xF126, 0xE33A, false,
          QStringLiteral("Unorganized tasks")},
         {QStringLiteral("/tasks/inbox")}},
        {{QStringLiteral("Tomorrow"), QStringLiteral("Tomorrow"), 0xEE8D, 0xE09B, true,
          QStringLiteral("Tasks due tomorrow")},
         {QStringLiteral("/tasks/tomorrow")}},
        {{QStringLiteral("Next 7 Days"), QStringLiteral("Next 7"), 0xEFA5, 0xE1B6, false,
          QStringLiteral("Tasks due in the next 7 days")},
         {QStringLiteral("/tasks/next7days")}},
        {{QStringLiteral("Someday"), QStringLiteral("Someday"), 0xF134, 0xE34A, false,
          QStringLiteral("Tasks without due dates")},
         {QStringLiteral("/tasks/someday")}},
        {{QStringLiteral("Completed"), QStringLiteral("Completed"), 0xE15A, 0xE159, false,
          QStringLiteral("Completed tasks")},
         {QStringLiteral("/tasks/completed")}},
        {{QStringLiteral("Calendar"), QStringLiteral("Calendar"), 0xF051F, 0xF06BB, false,
          QStringLiteral("Calendar view")},
         {QStringLiteral("/calendar")}},
        {{QStringLiteral("Goals"), QStringLiteral("Goals"), 0xF07B, 0xE28E, false,
          QStringLiteral("Track your goals")}, {QStringLiteral("/goals")}},
        {{QStringLiteral("Habits"), QStringLiteral("Habits"), 0xEEDD, 0xE0EE, false,
          QStringLiteral("Build daily habits")}, {QStringLiteral("/habits")}},
        {{QStringLiteral("Notes"), QStringLiteral("Notes"), 0xEE93, 0xE0A2, false,
          QStringLiteral("Notes & documents")}, {QStringLiteral("/notes")}},
        {{QStringLiteral("People"), QStringLiteral("People"), 0xE488, 0xE486, false,
          QStringLiteral("Contacts & mentions")}, {QStringLiteral("/people")}},
        {{QStringLiteral("Organizations"), QStringLiteral("Orgs"), 0xEF0B, 0xE11B, false,
          QStringLiteral("Companies & groups")},
         {QStringLiteral("/organizations")}},
        {{QStringLiteral("Connections"), QStringLiteral("Connections"), 0xF0664, 0xF056E, false,
          QStringLiteral("Relationship visualization")},
         {QStringLiteral("/graph")}},
        {{QStringLiteral("Scratch Pad"), QStringLiteral("Scratch"), 0xF3E8, 0xE605, false,
          QStringLiteral("Ephemeral notes overlay")}, {}},
        {{QStringLiteral("AI Chat"), QStringLiteral("AI Chat"), 0xEEA9, 0xE0B7, false,
          QStringLiteral("AI assistant")}, {}},
        {{QStringLiteral("Statistics"), QStringLiteral("Stats"), 0xF132, 0xE347, false,
          QStringLiteral("Analytics, growth & achievements")},
         {QStringLiteral("/statistics")}},
        {{QStringLiteral("Looking Back"), QStringLiteral("Memories"), 0xF102, 0xE314, false,
          QStringLiteral("Notes & moments from this day in past years")},
         {QStringLiteral("/memories")}},
        {{QStringLiteral("Settings"), QStringLiteral("Settings"), 0xF36E, 0xE57F, false,
          QStringLiteral("App preferences")},
         {QStringLiteral("/settings")}},
        {{QStringLiteral("Journal"), QStringLiteral("Journal"), 0xEEAF, 0xE0BF, false,
          QStringLiteral("Every daily note, newest first")}, {QStringLiteral("/journal")}},
    }};
    return rows;
}

const DestinationRow &rowOf(NavDestinationId destination)
{
    // The index is not range-checked, so the enumeration must not have more values than the table
    // has rows.
    return table()[models::enumPosition(destination)];
}

} // namespace

const QList<NavDestinationId> &allDestinations()
{
    // Collected once from the enumeration's own entries, so a new value turns up here without an
    // edit, though it still needs its row in the table.
    static const QList<NavDestinationId> all = [] {
        QList<NavDestinationId> out;
        for (const auto &entry : models::EnumTraits<NavDestinationId>::entries)
            out.append(entry.value);
        return out;
    }();
    return all;
}

const DestinationLook &lookOf(NavDestinationId destination)
{
    return rowOf(destination).look;
}

std::optional<NavDestinationId> destinationOfRoute(const QString &route)
{
    for (NavDestinationId destination : allDestinations()) {
        // The toggles have an empty route list, and first() may not be called on an empty list, so
        // emptiness is tested before the comparison.
        const QList<QString> &routes = routesOfDestination(destination);
        if (!routes.isEmpty() && routes.first() == route)
            return destination;
    }
    return std::nullopt;
}

QString destinationLabel(NavDestinationId destination)
{
    return lookOf(destination).label;
}

QString bottomBarShortLabel(NavDestinationId destination)
{
    return lookOf(destination).shortLabel;
}

const QList<QString> &routesOfDestination(NavDestinationId destination)
{
    return rowOf(destination).routes;
}

std::optional<QString> primaryRouteOf(NavDestinationId destination)
{
    const QList<QString> &routes = routesOfDestination(destination);
    if (routes.isEmpty())
        return std::nullopt;
    return routes.first();
}

bool isNavDestinationActive(NavDestinationId destination, const QString &location)
{
    for (const QString &route : routesOfDestination(destination)) {
        if (location == route)
            return true;
        // The length test keeps at() in range, and the slash test makes the match end at a path
        // segment. With route "/goals" (6 characters), "/goals/7" has '/' at index 6 and matches,
        // while "/goalsx" has 'x' there and does not.
        if (location.size() > route.size() && location.startsWith(route)
            && location.at(route.size()) == QLatin1Char('/'))
            return true;
    }
    // Also the answer for the scratch pad and the assistant at every location: without routes the
    // loop has nothing to test.
    return false;
}

std::optional<int> activeDestinationIndex(const QList<NavDestinationId> &destinations,
                                          const QString &location)
{
    // The result is a position in the list passed in, not in the enumeration. If several entries
    // match, the earliest wins; an empty list gives no index.
    for (int i = 0; i < destinations.size(); ++i)
        if (isNavDestinationActive(destinations.at(i), location))
            return i;
    return std::nullopt;
}

const QList<NavDestinationId> &defaultSidebarDestinations()
{
    using D = NavDestinationId;
    // Written by hand, so a new destination stays out of the sidebar's views until it is added
    // here.
    static const QList<NavDestinationId> order{
        D::inbox, D::today,  D::tomorrow, D::next7Days, D::calendar,      D::goals,
        D::habits, D::someday, D::completed, D::notes, D::journal,        D::people,
        D::organizations, D::graph, D::memories, D::statistics,
    };
    return order;
}

QList<NavDestinationId> visibleViewOrder(const QSet<NavDestinationId> &unavailable)
{
    QList<NavDestinationId> out;
    // Filtering keeps the relative order. Passing the assistant as unavailable changes nothing
    // here, because the default order does not contain it.
    for (NavDestinationId destination : defaultSidebarDestinations())
        if (!unavailable.contains(destination))
            out.append(destination);
    return out;
}

QSet<NavDestinationId> unavailableDestinations(bool dailyNotesEnabled, bool assistantAvailable)
{
    QSet<NavDestinationId> out;
    if (!dailyNotesEnabled)
        out.insert(NavDestinationId::journal);
    if (!assistantAvailable)
        out.insert(NavDestinationId::aiChat);
    return out;
}

DestinationChoice choiceFor(NavDestinationId destination, const QString &location)
{
    using Kind = DestinationChoice::Kind;
    // Both toggles are answered before the route lookup. They have no primary route, so further
    // down they would fall into the case that does nothing. The location plays no part in them.
    if (destination == NavDestinationId::scratchPad)
        return {Kind::toggleScratchPad, {}};
    if (destination == NavDestinationId::aiChat)
        return {Kind::toggleAssistant, {}};
    const std::optional<QString> route = primaryRouteOf(destination);
    // The comparison is with the primary route alone, not with isNavDestinationActive, so an
    // active destination can still be chosen to return to its top page. The empty braces give
    // Kind::nothing with an empty route.
    if (!route || location == *route)
        return {};
    return {Kind::navigate, *route};
}

} // namespace navigation
