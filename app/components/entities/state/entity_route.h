#pragma once
// The route of an item's own screen by its kind, and the ids that may be put into one.

#include <QString>
#include <QStringView>

#include <optional>

namespace entities {

// "/tasks/<id>", "/people/<id>", ... for the kinds task, note, person, organization, project,
// area, goal, habit and tag; none for any other kind and for an id that isRouteId refuses.
[[nodiscard]] std::optional<QString> entityRoutePath(QStringView kind, const QString &id);

// An id that may stand in a route: letters, digits, "_" and "-", at least one.
[[nodiscard]] bool isRouteId(QStringView id);

// Whether the kind has a screen of its own at all.
[[nodiscard]] bool hasEntityRoute(QStringView kind);

// An id of the UUID form (8-4-4-4-12 hexadecimal digits, no braces). Ids from assistant replies
// are outside input: "x/../../settings/account" or one with "?" or "#" would reach another
// screen if it went into a route.
[[nodiscard]] bool isEntityId(QStringView id);

} // namespace entities
