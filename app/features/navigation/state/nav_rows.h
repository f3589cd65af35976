#pragma once
// The rows of the compact drawer, as plain values:
// what each row shows, whether it is active at the location, its badge, and what choosing it
// does. Views paint these rows; they decide nothing themselves.

#include "app/features/favorites/favorites_module.h"
#include "app/features/navigation/state/nav_counts.h"
#include "app/models/area.h"
#include "app/models/pinned_filter.h"
#include "toolkit/state/async_value.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace navigation {

struct NavRow {
    enum class Kind { heading, entry, divider, areasPlaceholder, areasError };
    enum class Action { none, navigate, toggleScratchPad, toggleAssistant, retryAreas, search, newArea };
    // What a long press on the row opens.
    enum class Hold { none, areaMenu, projectMenu };

    Kind kind = Kind::entry;
    Action action = Action::none;
    QString label;
    char32_t icon = 0;
    char32_t selectedIcon = 0;
    bool mirrored = false;
    QString route; // where a navigate row goes
    // The destination a row stands for: its badge, and what the bottom bar's edit mode drags.
    std::optional<NavDestinationId> destination;
    bool selected = false;
    std::optional<NavBadgeCounts> badge;
    std::optional<QString> color; // an area's or project's colour text
    std::optional<ProjectProgress> progress; // a project's ring
    int indent = 0;
    // A favourite's leading emoji, shown instead of the icon; a saved filter's dot instead of it.
    QString emoji;
    bool dot = false;
    Hold hold = Hold::none;
    QString entityId; // the area or project a long press opens the menu of
    // While the bottom bar is being edited: already in the bar (a check mark), or draggable onto it.
    bool inBar = false;
    bool draggable = false;

    friend bool operator==(const NavRow &, const NavRow &) = default;
};

// The Views section skips a destination whose sidebar item the sidebar configuration hides; the
// always-present ones (today, inbox, scratch pad, assistant, settings) are never skipped.
[[nodiscard]] bool isSkippedInViews(NavDestinationId destination, const QSet<QString> &hiddenItems);

struct NavRowInputs {
    QString location;
    QList<NavDestinationId> views; // the visible view order
    QSet<QString> hiddenSidebarItems;
    QList<favorites::FavoriteDisplayItem> favorites;
    QList<models::PinnedFilter> filters;
    NavBadges badges;
    // The bottom bar's edit mode and its configured slots.
    bool editingBar = false;
    QList<NavDestinationId> barSlots;
};

struct DrawerAreaInputs {
    toolkit::state::AsyncValue<QList<models::AreaWithProjects>> areas;
    // The projects of no area, under "No area" after the areas as in the wide sidebar.
    QList<models::ProjectWithSubprojects> standaloneProjects;
    CountsByKey projectTaskCounts;
    ProjectProgressMap progress;
};

// Search, a divider, Views, a divider, Favorites, Areas (the projects of no area after them,
// ending in "New area"), Saved Filters
// (only with filters), then Tags, Scratch Pad, AI Chat and Settings.
[[nodiscard]] QList<NavRow> drawerRows(const NavRowInputs &inputs, const DrawerAreaInputs &areas);

} // namespace navigation
