/*
 * Builds the path of an item's screen from a constant table of prefixes and decides which ids are
 * acceptable. isRouteId only keeps an id within one path segment, while isEntityId demands the
 * full UUID form; whatever passes the second also passes the first.
 */
#include "app/components/entities/state/entity_route.h"

#include <array>

namespace entities {
namespace {

struct RouteRow {
    const char *kind;
    const char *prefix;
};

constexpr std::array<RouteRow, 9> kRoutes{{
    {"task", "/tasks/"},
    {"note", "/notes/"},
    {"person", "/people/"},
    {"organization", "/organizations/"},
    {"project", "/projects/"},
    {"area", "/areas/"},
    {"goal", "/goals/"},
    {"habit", "/habits/"},
    {"tag", "/tags/"},
}};

bool isHexDigit(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

const RouteRow *routeRowOf(QStringView kind)
{
    for (const RouteRow &row : kRoutes)
        if (kind == QLatin1String(row.kind))
            return &row;
    return nullptr;
}

} // namespace

bool isRouteId(QStringView id)
{
    if (id.isEmpty())
        return false;
    // Compares against ASCII ranges, so letters and digits of other scripts are refused, as are
    // dots, slashes and percent signs.
    for (const QChar c : id) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                        || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_')
                        || c == QLatin1Char('-');
        if (!plain)
            return false;
    }
    return true;
}

std::optional<QString> entityRoutePath(QStringView kind, const QString &id)
{
    const RouteRow *row = routeRowOf(kind);
    // Ids come from links other devices and the assistant wrote: one with "/", "?" or ".." would
    // reach another screen.
    if (!row || !isRouteId(id))
        return std::nullopt;
    return QString::fromLatin1(row->prefix) + id;
}

bool hasEntityRoute(QStringView kind)
{
    // False for kinds that have a label and icon but no row here, such as "section", "date" and
    // "unfiled".
    return routeRowOf(kind) != nullptr;
}

bool isEntityId(QStringView id)
{
    if (id.size() != 36)
        return false;
    for (qsizetype i = 0; i < id.size(); ++i) {
        // Groups of 8, 4, 4, 4 and 12 digits put the dashes at 8, 13, 18 and 23, and the last
        // group fills 24 to 35. Digits may be of either case, and the version digit is not
        // examined.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? id[i] != QLatin1Char('-') : !isHexDigit(id[i]))
            return false;
    }
    return true;
}

} // namespace entities
