#pragma once
// The sidebar's scrolling list as plain rows: the pinned destinations, the favourites, "Views",
// the saved filters, the most used tags and the areas with their projects, sub-projects and drop
// slots. The painted view lays these out and draws them; everything a row shows and does is
// decided here, from the units' values.

#include "app/features/favorites/favorites_module.h"
#include "app/features/navigation/navigation_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/sidebar/state/sidebar_config.h"
#include "app/models/area.h"
#include "app/models/pinned_filter.h"
#include "app/models/tag.h"
#include "toolkit/state/async_value.h"
#include "toolkit/time/local_date.h"

#include <QList>
#include <QString>

#include <optional>

namespace sidebar {

using models::CountsByKey;
using models::NavDestinationId;
using navigation::NavBadgeCounts;
using toolkit::time::LocalDate;
using repositories::ProjectProgress;
using repositories::ProjectProgressMap;

enum class RowKind {
    destination,
    divider,
    sectionHeader,
    favorite,
    filter,
    filterEmpty, // "Click + to create a filter"
    tag,       // one of the most used tags
    tagsAll,   // "All 10 tags"
    tagsEmpty, // "Tags you add appear here"
    areasLoading,
    areasError,
    area,
    project,
    subproject,
    slot,
    noAreaHeading,
    addArea,
};

// Which siblings a tree drop slot (and a dragged tree row) belongs to: a dragged row is taken
// only by slots of its own level.
enum class TreeLevel { area, project, subproject };

struct SidebarRow {
    RowKind kind = RowKind::destination;
    // Stable over rebuilds: "dest:today", "area:<id>", "slot:area:2", ...
    QString key;
    // The section whose body the row is in; none for the pinned group and the dividers around it.
    std::optional<SidebarSection> section;

    QString label;
    char32_t icon = 0;
    char32_t selectedIcon = 0;
    bool mirrored = false;
    QString route;
    bool selected = false;
    std::optional<NavBadgeCounts> badge;
    std::optional<NavDestinationId> destination;
    // The day a dragged task dropped on Today or Tomorrow takes (see rowDropSite).
    std::optional<LocalDate> dropDay;

    // A section header: the section it heads, whether its body is open, and whether it carries
    // the "Create filter" button. Tree rows: whether their children are shown.
    std::optional<SidebarSection> heads;
    bool expanded = true;
    bool hasCreateAction = false;
    bool hasManageAction = false; // the tags header's "Manage tags"

    // A favourite: its item (kind and, in `id`, the entity id), whether it is a done task, and its
    // leading emoji, shown in place of the glyph.
    models::FavoriteType favoriteType = models::FavoriteType::project;
    bool done = false;
    QString emoji;

    // A saved filter.
    QString filterId;

    // Tree rows: the id, the area they are in (none in "No area"), a project's parent.
    QString id;
    std::optional<QString> areaId;
    std::optional<QString> parentId;
    std::optional<QString> color;
    std::optional<QString> storedIcon; // an area's icon text
    int depth = 0;
    qint64 count = 0;      // open tasks
    ProjectProgress progress; // done and total
    int childCount = 0;    // an area's projects, a project's sub-projects
    bool draggable = false;
    QStringList subprojectIds;

    // A drop slot.
    TreeLevel level = TreeLevel::area;
    int slotIndex = 0;
    int indent = 0;
    // The siblings the slot orders, in their order.
    QStringList siblingIds;

    friend bool operator==(const SidebarRow &, const SidebarRow &) = default;
};

struct SidebarInputs {
    QString location;
    SidebarConfig config;
    QList<NavDestinationId> order; // the visible view order
    LocalDate today;
    navigation::NavBadges badges;
    QList<favorites::FavoriteDisplayItem> favorites;
    QList<models::PinnedFilter> filters;
    QList<models::Tag> tags; // empty while loading or failed
    toolkit::state::AsyncValue<QList<models::AreaWithProjects>> areas;
    CountsByKey taskCounts;   // open tasks per project
    ProjectProgressMap progress;
    CountsByKey areaOwnCounts; // open tasks filed in an area outside its projects
    QList<models::Project> standaloneProjects;
    QList<models::Project> allProjects;

    friend bool operator==(const SidebarInputs &, const SidebarInputs &) = default;
};

[[nodiscard]] QList<SidebarRow> sidebarRows(const SidebarInputs &inputs);

// Whether the two differ in their numbers only (badges, open tasks, progress): the rows then keep
// their shape and only take the new numbers (patchCounts), which a count change needs at once.
[[nodiscard]] bool differsInCountsOnly(const SidebarInputs &before, const SidebarInputs &after);
// The rows' badges, counts and progress from `inputs`; gives the indices of the rows that changed.
QList<int> patchCounts(QList<SidebarRow> &rows, const SidebarInputs &inputs);

// Where a dragged task dropped on the row goes, as the coordinator is asked: the Inbox, the day of
// Today or Tomorrow, an area, a project; none for the rows that take no drops.
[[nodiscard]] std::optional<organize::DropSite> rowDropSite(const SidebarRow &row);

// Where a dragged project dropped on the row goes, as the coordinator is asked: an area's row
// (into it), a slot among an area's projects (there), "No area" or one of its projects (out of
// every area); none for the other rows.
[[nodiscard]] std::optional<organize::DropSite> projectDropSite(const SidebarRow &row);

// A tree row dragged onto a drop slot: the siblings' ids in their new order, or none when the
// slot is of another level, the row is not among its siblings, or the slot is next to it.
[[nodiscard]] std::optional<QStringList> treeDropOrder(const SidebarRow &slot, TreeLevel level,
                                                       const QString &draggedId);

// The area row's name for assistive tools: "Work, Area, Selected, 2 projects".
[[nodiscard]] QString areaAccessibleName(const SidebarRow &row);
// A project's: "Launch, Selected, 3 tasks".
[[nodiscard]] QString projectAccessibleName(const SidebarRow &row);
// A destination's: "Today, Selected, 3 items, 2 overdue".
[[nodiscard]] QString destinationAccessibleName(const SidebarRow &row);

} // namespace sidebar
