/*
 * Turns a snapshot of the navigation state into the finished list of drawer rows, from top to
 * bottom. The helpers append to one shared list, so the order of the calls in drawerRows is the
 * order on screen. Rows are marked as selected by different rules: destinations also match places
 * below their routes, Tags and Settings match by text prefix, and areas, projects, favorites and
 * filters match their exact route. Nothing is kept between calls, so a change in the inputs shows
 * up only when the rows are built again.
 */
#include "app/features/navigation/state/nav_rows.h"

#include "app/components/icons/state/selectable_icons.h"
#include "app/features/favorites/favorites_module.h"

namespace navigation {

namespace {

using Kind = NavRow::Kind;
using Action = NavRow::Action;

constexpr char32_t kTagsIcon = 0xF353;
constexpr char32_t kTagsSelectedIcon = 0xE570;
constexpr char32_t kAreaFallbackIcon = 0xF091;
constexpr char32_t kProjectIcon = 0xEF53;
constexpr char32_t kProjectSelectedIcon = 0xE163;
constexpr int kProjectIndent = 20;
constexpr char32_t kSearchIcon = 0xE567;
constexpr char32_t kAddIcon = 0xF537;
constexpr char32_t kFilterIcon = 0xF068;
constexpr char32_t kFilterSelectedIcon = 0xE27A;

NavRow heading(const QString &title)
{
    NavRow row;
    row.kind = Kind::heading;
    row.label = title;
    return row;
}

NavRow divider()
{
    NavRow row;
    row.kind = Kind::divider;
    return row;
}

bool startsWithRoute(const QString &location, const QString &route)
{
    return location.startsWith(route);
}

// Outside edit mode, and for rows that stand for no destination, both flags keep their false
// defaults. In edit mode exactly one of them is set: a destination already in a slot is marked as
// in the bar, and the others can be dragged.
void markForBar(NavRow &row, const NavRowInputs &inputs)
{
    if (!inputs.editingBar || !row.destination)
        return;
    row.inBar = inputs.barSlots.contains(*row.destination);
    row.draggable = !row.inBar;
}

NavRow destinationRow(NavDestinationId destination, const NavRowInputs &inputs)
{
    const DestinationLook &look = lookOf(destination);
    NavRow row;
    row.label = look.label;
    row.icon = look.outlineIcon;
    row.selectedIcon = look.filledIcon;
    row.mirrored = look.mirrored;
    row.destination = destination;
    row.selected = isNavDestinationActive(destination, inputs.location);
    // A destination without an entry in the map keeps an unset badge, which differs from a badge
    // with zero counts.
    if (const auto it = inputs.badges.badges.find(destination); it != inputs.badges.badges.end())
        row.badge = *it;
    switch (destination) {
    case NavDestinationId::scratchPad:
        // The toggles leave the row's route empty, so whatever handles a choice has to go by the
        // action and not by the route.
        row.action = Action::toggleScratchPad;
        break;
    case NavDestinationId::aiChat:
        row.action = Action::toggleAssistant;
        break;
    default:
        row.action = Action::navigate;
        row.route = primaryRouteOf(destination).value_or(QString());
        break;
    }
    // Has to come after row.destination is set, since markForBar returns early without it.
    markForBar(row, inputs);
    return row;
}

NavRow tagsRow(const NavRowInputs &inputs)
{
    NavRow row;
    row.label = QStringLiteral("Tags");
    row.icon = kTagsIcon;
    row.selectedIcon = kTagsSelectedIcon;
    row.action = Action::navigate;
    row.route = QStringLiteral("/tags");
    row.selected = startsWithRoute(inputs.location, row.route);
    return row;
}

NavRow settingsRow(const NavRowInputs &inputs)
{
    NavRow row = destinationRow(NavDestinationId::settings, inputs);
    // Replaces the selection that destinationRow worked out; the badge, icons and edit mode flags
    // from there stay.
    row.selected = startsWithRoute(inputs.location, QStringLiteral("/settings"));
    return row;
}

void appendViews(QList<NavRow> &rows, const NavRowInputs &inputs)
{
    // A second filter on top of the one that produced inputs.views: that list supplies the order
    // and the candidates, and the hidden items then remove the ones the user's sidebar
    // configuration leaves out.
    for (NavDestinationId destination : inputs.views)
        if (!isSkippedInViews(destination, inputs.hiddenSidebarItems))
            rows.append(destinationRow(destination, inputs));
}

// Serves projects inside an area and projects without one alike, so both get the same indent and
// the same long-press menu.
NavRow projectRow(const models::ProjectWithSubprojects &project, const NavRowInputs &inputs,
                  const DrawerAreaInputs &areas)
{
    NavRow row;
    row.label = project.name;
    row.action = Action::navigate;
    row.route = QStringLiteral("/projects/") + project.id;
    row.selected = inputs.location == row.route;
    row.icon = kProjectIcon;
    row.selectedIcon = kProjectSelectedIcon;
    row.color = project.color;
    row.indent = kProjectIndent;
    // A project missing from the counts reads as 0 and gets no badge, just like one with no open
    // tasks. Three open tasks give the counts {3, 0}.
    if (const qint64 open = areas.projectTaskCounts.counts.value(project.id); open >= 1)
        row.badge = NavBadgeCounts{int(open), 0};
    row.progress = areas.progress.value(project.id);
    row.hold = NavRow::Hold::projectMenu;
    row.entityId = project.id;
    return row;
}

void appendAreas(QList<NavRow> &rows, const NavRowInputs &inputs, const DrawerAreaInputs &areas)
{
    rows.append(heading(QStringLiteral("Areas")));
    // The value is asked for before the error, so a list that is present is shown without looking
    // at hasError. Only without one does the section shrink to a single row, an error that offers
    // a retry or a placeholder.
    const QList<models::AreaWithProjects> *list = areas.areas.valueOrNull();
    if (!list) {
        NavRow row;
        row.kind = areas.areas.hasError() ? Kind::areasError : Kind::areasPlaceholder;
        if (row.kind == Kind::areasError) {
            row.label = QStringLiteral("Couldn't load your areas");
            row.action = Action::retryAreas;
        } else {
            row.label = QStringLiteral("your areas");
        }
        rows.append(row);
        // Leaves out the projects without an area and the "New area" entry too, even if standalone
        // projects were passed in.
        return;
    }
    for (const models::AreaWithProjects &area : *list) {
        // Skips the projects of a system area along with it, because the inner loop is not
        // reached.
        if (area.isSystem)
            continue;
        NavRow entry;
        entry.label = area.name;
        entry.action = Action::navigate;
        entry.route = QStringLiteral("/areas/") + area.id;
        entry.selected = inputs.location == entry.route;
        entry.color = area.color;
        entry.icon = icons::iconForCodePoint(area.icon, kAreaFallbackIcon);
        // Areas have one icon for both states, unlike destinations with their outline and filled
        // pair.
        entry.selectedIcon = entry.icon;
        entry.hold = NavRow::Hold::areaMenu;
        entry.entityId = area.id;
        rows.append(entry);
        for (const models::ProjectWithSubprojects &project : area.projects)
            rows.append(projectRow(project, inputs, areas));
    }
    if (!areas.standaloneProjects.isEmpty()) {
        rows.append(heading(QStringLiteral("No area")));
        for (const models::ProjectWithSubprojects &project : areas.standaloneProjects)
            rows.append(projectRow(project, inputs, areas));
    }
    // Added even when the list of areas is empty, so the section then consists of its heading and
    // this entry.
    NavRow tile;
    tile.label = QStringLiteral("New area");
    tile.icon = kAddIcon;
    tile.selectedIcon = kAddIcon;
    tile.action = Action::newArea;
    rows.append(tile);
}

void appendFavorites(QList<NavRow> &rows, const NavRowInputs &inputs)
{
    // No rows at all, not even the heading, when there are no favorites.
    if (inputs.favorites.isEmpty())
        return;
    rows.append(heading(QStringLiteral("Favorites")));
    for (const favorites::FavoriteDisplayItem &item : inputs.favorites) {
        const favorites::FavoriteMark mark = favorites::favoriteMark(item);
        NavRow row;
        row.label = mark.label;
        // A glyph of 0 means the mark brings none of its own, and the icon then follows from the
        // favorite's type.
        row.icon = mark.glyph ? mark.glyph : favorites::favoriteRowGlyph(item.favorite.type);
        row.selectedIcon = row.icon;
        row.emoji = mark.emoji;
        row.mirrored = item.favorite.type == models::FavoriteType::note;
        row.action = Action::navigate;
        row.route = item.route;
        // Only the page itself, not the places below it.
        row.selected = inputs.location == item.route;
        row.color = item.color;
        rows.append(row);
    }
}

void appendFilters(QList<NavRow> &rows, const NavRowInputs &inputs)
{
    if (inputs.filters.isEmpty())
        return;
    rows.append(heading(QStringLiteral("Saved Filters")));
    for (const models::PinnedFilter &filter : inputs.filters) {
        NavRow row;
        row.label = filter.name;
        row.icon = kFilterIcon;
        row.selectedIcon = kFilterSelectedIcon;
        row.dot = true;
        row.action = Action::navigate;
        row.route = QStringLiteral("/filters/") + filter.id;
        row.selected = inputs.location == row.route;
        row.color = filter.color;
        rows.append(row);
    }
}

} // namespace

bool isSkippedInViews(NavDestinationId destination, const QSet<QString> &hiddenItems)
{
    // The five fixed destinations are answered before the hidden items are looked at, so listing
    // one of them there has no effect. For the rest, the set must hold the text that enumNameText
    // gives, not the label on screen.
    switch (destination) {
    case NavDestinationId::today:
    case NavDestinationId::inbox:
    case NavDestinationId::scratchPad:
    case NavDestinationId::aiChat:
    case NavDestinationId::settings:
        return false;
    default:
        return hiddenItems.contains(models::enumNameText(destination));
    }
}

QList<NavRow> drawerRows(const NavRowInputs &inputs, const DrawerAreaInputs &areas)
{
    QList<NavRow> rows;
    NavRow search;
    search.label = QStringLiteral("Search");
    search.icon = kSearchIcon;
    search.selectedIcon = kSearchIcon;
    search.action = Action::search;
    rows.append(search);
    rows.append(divider());
    rows.append(heading(QStringLiteral("Views")));
    appendViews(rows, inputs);
    rows.append(divider());
    // Favorites and filters may add nothing, while the areas section adds at least its heading and
    // one row. The dividers are therefore placed here and not in the helpers, and two of them
    // cannot end up next to each other.
    appendFavorites(rows, inputs);
    appendAreas(rows, inputs, areas);
    appendFilters(rows, inputs);
    rows.append(divider());
    rows.append(tagsRow(inputs));
    // These closing entries are built directly, without passing through appendViews, so the hidden
    // items do not affect them.
    rows.append(destinationRow(NavDestinationId::scratchPad, inputs));
    rows.append(destinationRow(NavDestinationId::aiChat, inputs));
    rows.append(settingsRow(inputs));
    return rows;
}

} // namespace navigation
