/*
 * Flattens the sidebar into one list of rows and works out what a drop on a row means.
 * sidebarRows() builds the list from SidebarInputs in display order. Bodies of folded sections are
 * still in it, marked by `section`, whereas children of folded areas and projects are left out.
 * When differsInCountsOnly() holds between two inputs, patchCounts() can update the existing rows
 * instead of a rebuild. The drop functions and accessible names read only the finished row, so
 * whatever they need has to be stored while it is built.
 */
#include "app/features/sidebar/state/sidebar_rows.h"

#include "app/features/favorites/favorites_module.h"
#include "app/features/sidebar/state/sidebar_rules.h"
#include "app/features/tags/tags_module.h"

#include <QHash>

namespace sidebar {

namespace {

constexpr int kProjectSlotIndent = 16;
constexpr int kSubprojectSlotIndent = 32;

// Rows are made in place: a row is large, and a tree of a thousand rows is built on every change.
SidebarRow &add(QList<SidebarRow> &rows, RowKind kind, QString key, std::optional<SidebarSection> section = std::nullopt)
{
    // Use the returned reference only until the next add(): growing the list may move its rows.
    // Callers here finish one row before they start another.
    SidebarRow &row = rows.emplaceBack();
    row.kind = kind;
    row.key = std::move(key);
    row.section = section;
    return row;
}

SidebarRow &header(QList<SidebarRow> &rows, SidebarSection section, const QString &title, const SidebarConfig &config)
{
    // The header belongs to no body: it stays when its section folds.
    SidebarRow &row = add(rows, RowKind::sectionHeader, QStringLiteral("header:") + models::enumNameText(section));
    row.label = title;
    // `heads` names the section this row folds, while `section` stays empty.
    row.heads = section;
    row.expanded = !config.isSectionCollapsed(section);
    return row;
}

void addDestination(QList<SidebarRow> &rows, NavDestinationId destination, const SidebarInputs &in,
                    std::optional<SidebarSection> section)
{
    const navigation::DestinationLook &look = navigation::lookOf(destination);
    SidebarRow &row = add(rows, RowKind::destination, QStringLiteral("dest:") + models::enumNameText(destination), section);
    row.label = look.label;
    row.icon = look.outlineIcon;
    row.selectedIcon = look.filledIcon;
    row.mirrored = look.mirrored;
    // A destination without a primary route gets an empty one.
    row.route = navigation::primaryRouteOf(destination).value_or(QString());
    row.destination = destination;
    row.selected = navigation::isNavDestinationActive(destination, in.location);
    if (const auto it = in.badges.badges.find(destination); it != in.badges.badges.end())
        row.badge = *it;
    // Only a site that stands for a date is kept on the row; rowDropSite() turns it back into a
    // drop site later.
    if (const std::optional<organize::DropSite> site = destinationDropSpec(destination, in.today))
        if (const auto *day = std::get_if<organize::DateSite>(&*site))
            row.dropDay = day->date;
}

// A slot is a gap between siblings, so n siblings have n + 1 of them and slot i lies before
// sibling i. For [a, b], slot 0 is above a, slot 1 between the two and slot 2 below b. `owner` is
// the area for project slots, the project for subproject slots and empty for area slots.
void addSlot(QList<SidebarRow> &rows, TreeLevel level, const QString &owner, int index, int indent,
             const QStringList &siblings)
{
    // Indexed by the numeric value of TreeLevel, so the order here must follow that enum.
    static const QString names[] = {QStringLiteral("slot:area:"), QStringLiteral("slot:project:"),
                                    QStringLiteral("slot:sub:")};
    // Owner and index together keep the keys apart: slot 2 among the projects of area A7 is
    // "slot:project:A7:2".
    SidebarRow &row = add(rows, RowKind::slot, names[int(level)] + owner + QLatin1Char(':') + QString::number(index),
                          SidebarSection::areas);
    row.level = level;
    row.slotIndex = index;
    row.indent = indent;
    row.siblingIds = siblings;
    row.id = owner;
}

QStringList idsOf(const QList<models::Project> &projects)
{
    QStringList ids;
    for (const models::Project &p : projects)
        ids.append(p.id);
    return ids;
}

QStringList idsOf(const QList<models::ProjectWithSubprojects> &projects)
{
    QStringList ids;
    for (const models::ProjectWithSubprojects &p : projects)
        ids.append(p.id);
    return ids;
}

void projectTreeRow(SidebarRow &row, const QString &id, const QString &name, const std::optional<QString> &color,
                    const SidebarInputs &in)
{
    row.id = id;
    row.label = name;
    row.color = color;
    row.route = QStringLiteral("/projects/") + id;
    // An exact match: a location further down the same path does not select the row.
    row.selected = in.location == row.route;
    // An id absent from the counts or the progress gets the default value, not an error.
    row.count = in.taskCounts.counts.value(id);
    row.progress = in.progress.value(id);
}

// Adds the project row and, if it is open, its subprojects with their slots. An empty `areaId`
// marks a project outside any area, which projectDropSite() relies on.
void appendProject(QList<SidebarRow> &rows, const models::ProjectWithSubprojects &project,
                   const std::optional<QString> &areaId, const SidebarInputs &in)
{
    const QStringList siblings = idsOf(project.subprojects);
    const bool expanded = !in.config.isNodeCollapsed(project.id);
    {
        // The inner scope ends the reference before addSlot() grows the list.
        SidebarRow &row = add(rows, RowKind::project, QStringLiteral("project:") + project.id, SidebarSection::areas);
        projectTreeRow(row, project.id, project.name, project.color, in);
        row.areaId = areaId;
        row.depth = 1;
        // Set even when the project is folded, so the row still tells that it has children.
        row.childCount = int(project.subprojects.size());
        row.subprojectIds = siblings;
        row.draggable = true;
        row.expanded = expanded;
    }
    // A project without subprojects gets no slots, even when it is open.
    if (!expanded || project.subprojects.isEmpty())
        return;
    // One slot goes before the first subproject and one after each: with s1 and s2 the order is
    // slot 0, s1, slot 1, s2, slot 2.
    addSlot(rows, TreeLevel::subproject, project.id, 0, kSubprojectSlotIndent, siblings);
    int i = 0;
    for (const models::Project &sub : project.subprojects) {
        SidebarRow &subRow = add(rows, RowKind::subproject, QStringLiteral("sub:") + sub.id, SidebarSection::areas);
        projectTreeRow(subRow, sub.id, sub.name, sub.color, in);
        subRow.areaId = areaId;
        subRow.parentId = project.id;
        subRow.depth = 2;
        subRow.draggable = true;
        addSlot(rows, TreeLevel::subproject, project.id, ++i, kSubprojectSlotIndent, siblings);
    }
}

void appendAreas(QList<SidebarRow> &rows, const SidebarInputs &in)
{
    const QList<models::AreaWithProjects> *list = in.areas.valueOrNull();
    // The loading or error row appears only while no list is at hand. The early return then leaves
    // out the standalone projects and the "Add area" row too.
    if (!list) {
        SidebarRow &row = add(rows, in.areas.hasError() ? RowKind::areasError : RowKind::areasLoading,
                              QStringLiteral("areas:state"), SidebarSection::areas);
        row.label = in.areas.hasError() ? QStringLiteral("Couldn't load your areas") : QStringLiteral("your areas");
        return;
    }
    QList<const models::AreaWithProjects *> shown;
    QStringList areaIds;
    // System areas are left out of the sibling ids as well as the rows, so slot indexes count only
    // the areas shown.
    for (const models::AreaWithProjects &area : *list)
        if (!area.isSystem) {
            shown.append(&area);
            areaIds.append(area.id);
        }
    // Added even when there are no areas, so the area level has at least slot 0.
    addSlot(rows, TreeLevel::area, QString(), 0, 0, areaIds);
    int index = 0;
    for (const models::AreaWithProjects *area : shown) {
        const bool expanded = !in.config.isNodeCollapsed(area->id);
        SidebarRow &row = add(rows, RowKind::area, QStringLiteral("area:") + area->id, SidebarSection::areas);
        row.id = area->id;
        row.label = area->name;
        row.color = area->color;
        row.storedIcon = area->icon;
        row.route = QStringLiteral("/areas/") + area->id;
        row.selected = in.location == row.route;
        // patchCounts() has to compute this the same way, or a patched row would differ from a
        // rebuilt one.
        row.count = areaTaskCount(*area, in.areaOwnCounts, in.taskCounts);
        row.childCount = int(area->projects.size());
        row.draggable = true;
        row.expanded = expanded;
        if (expanded && !area->projects.isEmpty()) {
            const QStringList siblings = idsOf(area->projects);
            addSlot(rows, TreeLevel::project, area->id, 0, kProjectSlotIndent, siblings);
            int i = 0;
            for (const models::ProjectWithSubprojects &project : area->projects) {
                // The project's whole subtree goes in before the next project slot, which
                // therefore lies below its last subproject.
                appendProject(rows, project, area->id, in);
                addSlot(rows, TreeLevel::project, area->id, ++i, kProjectSlotIndent, siblings);
            }
        }
        // Stands after the area's projects, so a drop here lands behind the whole area.
        addSlot(rows, TreeLevel::area, QString(), ++index, 0, areaIds);
    }
    if (!in.standaloneProjects.isEmpty()) {
        add(rows, RowKind::noAreaHeading, QStringLiteral("noArea"), SidebarSection::areas).label = QStringLiteral("No area");
        // These rows carry no area id and have no project slots round them, so they offer no
        // position among their siblings.
        for (const models::Project &project : in.standaloneProjects)
            appendProject(rows, standaloneProjectTree(project, in.allProjects), std::nullopt, in);
    }
    add(rows, RowKind::addArea, QStringLiteral("addArea"), SidebarSection::areas).label = QStringLiteral("Add area");
}

void appendTags(QList<SidebarRow> &rows, const SidebarInputs &in)
{
    header(rows, SidebarSection::tags, QStringLiteral("Tags"), in.config).hasManageAction = true;
    if (in.tags.isEmpty()) {
        add(rows, RowKind::tagsEmpty, QStringLiteral("tags:empty"), SidebarSection::tags).label =
            QStringLiteral("Tags you add appear here");
        return;
    }
    const QString prefix = QStringLiteral("/tags/");
    // "/tags/42" gives "42", while plain "/tags" lacks the trailing slash and leaves no tag open.
    const std::optional<QString> open =
        in.location.startsWith(prefix) ? std::optional<QString>(in.location.mid(prefix.size())) : std::nullopt;
    for (const models::Tag &tag : tags::sidebarTags(in.tags)) {
        SidebarRow &row = add(rows, RowKind::tag, QStringLiteral("tag:") + tag.id, SidebarSection::tags);
        row.id = tag.id;
        row.label = tag.name;
        row.color = tag.color;
        // This count is part of the tag itself, so a change in it makes differsInCountsOnly()
        // false and patchCounts() never touches tag rows.
        row.count = tag.usageCount;
        row.route = prefix + tag.id;
        row.selected = open && *open == tag.id;
    }
    // The last row depends on the tags module: no label, no row.
    if (const std::optional<QString> all = tags::sidebarAllTagsLabel(in.tags)) {
        SidebarRow &row = add(rows, RowKind::tagsAll, QStringLiteral("tags:all"), SidebarSection::tags);
        row.label = *all;
        row.route = QStringLiteral("/tags");
    }
}

} // namespace

QList<SidebarRow> sidebarRows(const SidebarInputs &in)
{
    QList<SidebarRow> rows;
    // Every row of the tree, with its slots, and the rest: no row is moved while the list grows.
    qsizetype estimate = 48 + in.favorites.size() + in.filters.size() + tags::kSidebarTagRows + 2;
    if (const QList<models::AreaWithProjects> *areas = in.areas.valueOrNull())
        for (const models::AreaWithProjects &area : *areas) {
            // Two for the area and the slot after it, two for each project and its slot, then the
            // subprojects. An area with one project of three subprojects and one of none adds 2 +
            // 4 + 7 + 1 = 14. That equals its rows: 2 for the area, 2 projects with 3 slots, and 3
            // subprojects with 4 slots.
            estimate += 2 + 2 * area.projects.size();
            for (const models::ProjectWithSubprojects &project : area.projects)
                estimate += 1 + 2 * project.subprojects.size();
        }
    estimate += 3 * in.standaloneProjects.size();
    // Reserving must come before the first row, as rows are large and costly to move.
    rows.reserve(estimate);
    // Pinned destinations belong to no section, so no header folds them.
    for (NavDestinationId destination : pinnedDestinations(in.order, in.config))
        addDestination(rows, destination, in, std::nullopt);
    add(rows, RowKind::divider, QStringLiteral("divider:pinned"));

    // Without favorites the header goes too, unlike Views and Areas, whose headers are always
    // added.
    if (!in.favorites.isEmpty()) {
        header(rows, SidebarSection::favorites, QStringLiteral("Favorites"), in.config);
        for (const favorites::FavoriteDisplayItem &item : in.favorites) {
            // The key includes the type, so a note and a project with the same id do not collide.
            SidebarRow &row = add(rows, RowKind::favorite,
                                  QStringLiteral("fav:") + models::enumNameText(item.favorite.type) + QLatin1Char(':')
                                      + item.favorite.entityId,
                                  SidebarSection::favorites);
            const favorites::FavoriteMark mark = favorites::favoriteMark(item);
            row.label = mark.label;
            row.icon = mark.glyph;
            row.emoji = mark.emoji;
            row.mirrored = item.favorite.type == models::FavoriteType::note;
            row.route = item.route;
            row.selected = isAtOrBelow(in.location, item.route);
            row.color = item.color;
            row.id = item.favorite.entityId;
            row.favoriteType = item.favorite.type;
            row.done = item.done;
        }
    }

    header(rows, SidebarSection::views, QStringLiteral("Views"), in.config);
    for (NavDestinationId destination : viewDestinations(in.order, in.config))
        addDestination(rows, destination, in, SidebarSection::views);

    // Hiding the item in the configuration removes header and body together; folding the section
    // only clears `expanded` on its header.
    if (in.config.isItemVisible(SidebarItem::savedFilters)) {
        header(rows, SidebarSection::filters, QStringLiteral("Filters"), in.config).hasCreateAction = true;
        const std::optional<QString> open = openFilterId(in.location);
        for (const models::PinnedFilter &filter : in.filters) {
            SidebarRow &row = add(rows, RowKind::filter, QStringLiteral("filter:") + filter.id, SidebarSection::filters);
            row.filterId = filter.id;
            row.label = filter.name;
            row.color = filter.color;
            row.route = QStringLiteral("/filters/") + filter.id;
            row.selected = open && *open == filter.id;
        }
        if (in.filters.isEmpty())
            add(rows, RowKind::filterEmpty, QStringLiteral("filters:empty"), SidebarSection::filters).label =
                QStringLiteral("Click + to create a filter");
    }

    if (in.config.isItemVisible(SidebarItem::tags))
        appendTags(rows, in);

    header(rows, SidebarSection::areas, QStringLiteral("Areas"), in.config);
    appendAreas(rows, in);
    return rows;
}

// True when everything but the badges, task counts, area counts and progress is equal, so also for
// two identical inputs. A new input that affects which rows exist, or any field patchCounts() does
// not refresh, has to be compared here, or its changes will not show.
bool differsInCountsOnly(const SidebarInputs &before, const SidebarInputs &after)
{
    return before.location == after.location && before.config == after.config && before.order == after.order
           && before.today == after.today && before.favorites == after.favorites && before.filters == after.filters
           && before.tags == after.tags
           && before.areas == after.areas && before.standaloneProjects == after.standaloneProjects
           && before.allProjects == after.allProjects;
}

// Expects rows built from inputs that differ from `in` only in counts: it neither adds, removes
// nor reorders rows. Returns the indexes of the rows it altered, in ascending order, and an empty
// list if nothing changed.
QList<int> patchCounts(QList<SidebarRow> &rows, const SidebarInputs &in)
{
    // Points into `in.areas`, so the map is valid only during this call.
    QHash<QString, const models::AreaWithProjects *> areas;
    if (const QList<models::AreaWithProjects> *list = in.areas.valueOrNull())
        for (const models::AreaWithProjects &area : *list)
            areas.insert(area.id, &area);
    QList<int> changed;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // Read through a const view, so rows that stay the same do not make a shared list detach.
        const SidebarRow &row = std::as_const(rows).at(i);
        std::optional<NavBadgeCounts> badge = row.badge;
        qint64 count = row.count;
        ProjectProgress progress = row.progress;
        switch (row.kind) {
        case RowKind::destination:
            // Cleared first, so a badge that is gone from the inputs also goes from the row.
            badge.reset();
            // Dereferencing is fine because addDestination() sets `destination` on every row of
            // this kind.
            if (const auto it = in.badges.badges.find(*row.destination); it != in.badges.badges.end())
                badge = *it;
            break;
        case RowKind::area:
            // An area not found keeps the count it had.
            if (const models::AreaWithProjects *area = areas.value(row.id))
                count = areaTaskCount(*area, in.areaOwnCounts, in.taskCounts);
            break;
        case RowKind::project:
        case RowKind::subproject:
            count = in.taskCounts.counts.value(row.id);
            progress = in.progress.value(row.id);
            break;
        default:
            // Continues the loop, not just the switch: other kinds hold nothing that is patched
            // here.
            continue;
        }
        if (badge == row.badge && count == row.count && progress == row.progress)
            continue;
        // This non-const access may detach a shared list, after which `row` refers to the old
        // copy; use `patched` from here on.
        SidebarRow &patched = rows[i];
        patched.badge = badge;
        patched.count = count;
        patched.progress = progress;
        changed.append(int(i));
    }
    return changed;
}

// A date takes precedence over the Inbox check, and any other destination accepts nothing.
// Projects and subprojects give the same kind of target, and slots give none.
std::optional<organize::DropSite> rowDropSite(const SidebarRow &row)
{
    const auto target = [](models::DropTarget place) {
        return organize::DropSite{organize::TargetSite{std::move(place), {}, {}, {}}};
    };
    switch (row.kind) {
    case RowKind::destination:
        if (row.dropDay)
            return organize::DropSite{organize::DateSite{*row.dropDay}};
        if (row.destination == NavDestinationId::inbox)
            return target(models::DropTarget::Inbox{});
        return std::nullopt;
    case RowKind::area:
        return target(models::DropTarget::Area{row.id});
    case RowKind::project:
    case RowKind::subproject:
        return target(models::DropTarget::Project{row.id});
    default:
        return std::nullopt;
    }
}

// Differs from rowDropSite() in that a gap counts, with a position, and a project row mostly does
// not.
std::optional<organize::DropSite> projectDropSite(const SidebarRow &row)
{
    const auto site = [](models::DropTarget place, std::optional<qsizetype> index = std::nullopt,
                         std::optional<QString> listKey = std::nullopt,
                         std::optional<QStringList> ids = std::nullopt) {
        return organize::DropSite{organize::TargetSite{std::move(place), index, std::move(listKey), std::move(ids)}};
    };
    switch (row.kind) {
    case RowKind::area:
        return site(models::DropTarget::Area{row.id});
    case RowKind::slot:
        // Area and subproject slots take no part here; treeDropOrder() can handle them by level.
        if (row.level != TreeLevel::project)
            return std::nullopt;
        // On a project slot `row.id` is the owning area. Slot 2 in area A7 gives the area A7,
        // index 2, the list key "area:A7" and the ids of the projects there.
        return site(models::DropTarget::Area{row.id}, row.slotIndex, QStringLiteral("area:") + row.id, row.siblingIds);
    case RowKind::noAreaHeading:
        return site(models::DropTarget::Inbox{});
    case RowKind::project:
        // A project outside any area stands for the Inbox, just like the "No area" heading. Inside
        // an area the row gives nothing, and the slots round it carry the position.
        if (!row.areaId)
            return site(models::DropTarget::Inbox{});
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

// Gives the full new order of the siblings, or nothing if the row is not a slot of the wanted
// level or reorderPosition() finds no move to make.
std::optional<QStringList> treeDropOrder(const SidebarRow &slot, TreeLevel level, const QString &draggedId)
{
    if (slot.kind != RowKind::slot || slot.level != level)
        return std::nullopt;
    // `slotIndex` counts gaps in a list that may still hold the dragged id, so it has to be
    // converted before movedIds() can use it.
    const std::optional<int> position = reorderPosition(slot.siblingIds, draggedId, slot.slotIndex);
    if (!position)
        return std::nullopt;
    return movedIds(slot.siblingIds, draggedId, *position);
}

// Reads like "Work, Area, Selected, 3 projects". The number covers the area's direct projects,
// folded or not, and is left out at zero.
QString areaAccessibleName(const SidebarRow &row)
{
    QStringList parts{row.label, QStringLiteral("Area")};
    if (row.selected)
        parts.append(QStringLiteral("Selected"));
    if (row.childCount > 0)
        parts.append(QString::number(row.childCount)
                     + (row.childCount == 1 ? QStringLiteral(" project") : QStringLiteral(" projects")));
    return parts.join(QStringLiteral(", "));
}

// Serves rows with a task count, as in "Garden, Selected, 1 task"; a count of zero is not spoken.
QString projectAccessibleName(const SidebarRow &row)
{
    QStringList parts{row.label};
    if (row.selected)
        parts.append(QStringLiteral("Selected"));
    if (row.count > 0)
        parts.append(QString::number(row.count) + (row.count == 1 ? QStringLiteral(" task") : QStringLiteral(" tasks")));
    return parts.join(QStringLiteral(", "));
}

QString destinationAccessibleName(const SidebarRow &row)
{
    QStringList parts{row.label};
    if (row.selected)
        parts.append(QStringLiteral("Selected"));
    // A destination without a badge is announced by its label and selection alone.
    if (row.badge)
        parts.append(taskCountSummary(row.badge->count, row.badge->overdueCount));
    return parts.join(QStringLiteral(", "));
}

} // namespace sidebar
