#pragma once
// The places the main navigation leads to: each destination's labels, icons and routes, which
// one a location makes active, what choosing one does, and the order the views are offered in.

#include "app/models/enums/nav_destination_id.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace navigation {

using models::NavDestinationId;

struct DestinationLook {
    QString label;
    // The bottom bar's label.
    QString shortLabel;
    // Material Icons code points: the outline one normally, the filled one while active.
    char32_t outlineIcon = 0;
    char32_t filledIcon = 0;
    // Turned round in right-to-left text.
    bool mirrored = false;
    // One line that says what the place holds ("Go to…" shows it under the label).
    QString description;
};

// Every destination, in the enumeration's order.
[[nodiscard]] const QList<NavDestinationId> &allDestinations();
[[nodiscard]] const DestinationLook &lookOf(NavDestinationId destination);
[[nodiscard]] QString destinationLabel(NavDestinationId destination);
[[nodiscard]] QString bottomBarShortLabel(NavDestinationId destination);

// The locations that count as the destination; the first is where choosing it goes. The scratch
// pad and the assistant are toggles, not places: they have none.
[[nodiscard]] const QList<QString> &routesOfDestination(NavDestinationId destination);
[[nodiscard]] std::optional<QString> primaryRouteOf(NavDestinationId destination);
// The destination whose primary route is exactly `route`: "/home" gives none, and so does any
// place below a route.
[[nodiscard]] std::optional<NavDestinationId> destinationOfRoute(const QString &route);

// The location equals one of the destination's routes, or lies below one ("/notes/abc" makes
// notes active, "/notesx" does not).
[[nodiscard]] bool isNavDestinationActive(NavDestinationId destination, const QString &location);
// The first destination of the list that the location makes active.
[[nodiscard]] std::optional<int> activeDestinationIndex(const QList<NavDestinationId> &destinations,
                                                        const QString &location);

// The sidebar's views in their default order (inbox before today); the scratch pad, the
// assistant and the settings are entries of their own on every surface.
[[nodiscard]] const QList<NavDestinationId> &defaultSidebarDestinations();
// The default order without the destinations that cannot be shown now.
[[nodiscard]] QList<NavDestinationId> visibleViewOrder(const QSet<NavDestinationId> &unavailable);
// Journal while daily notes are off; the assistant while it cannot be shown.
[[nodiscard]] QSet<NavDestinationId> unavailableDestinations(bool dailyNotesEnabled,
                                                             bool assistantAvailable);

// What choosing a destination in the drawer or the bottom bar does at a location.
struct DestinationChoice {
    enum class Kind { nothing, navigate, toggleScratchPad, toggleAssistant };
    Kind kind = Kind::nothing;
    QString route; // for navigate

    friend bool operator==(const DestinationChoice &, const DestinationChoice &) = default;
};
// Navigates to the primary route unless the location already is that route exactly: "today"
// on "/home" still goes to "/tasks/today", "notes" on "/notes/abc" goes to "/notes".
[[nodiscard]] DestinationChoice choiceFor(NavDestinationId destination, const QString &location);

} // namespace navigation
