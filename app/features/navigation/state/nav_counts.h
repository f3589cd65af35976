#pragma once
// The numbers beside the navigation rows: per-destination counts over the feature lists, the
// per-project and per-area tallies and the project progress of the drawer's area rows, and the
// rule that turns a destination into its badge. Everything here is derived; each count follows
// its source list.
//
// The task lists change on every edit while the rows need only numbers, so the tallies are
// values that compare equal map by map: a dependant is rebuilt only when some number changed.

#include "app/core/repositories/project_progress.h"
#include "app/features/navigation/state/nav_destinations.h"
#include "app/features/notes/notes_module.h"
#include "app/models/enums/nav_count_kind.h"
#include "app/models/view_state_values.h"
#include "toolkit/state/state.h"

#include <functional>
#include <optional>

namespace navigation {

using models::CountsByKey;
using models::NavCountKind;
using repositories::ProjectProgress;
using repositories::ProjectProgressMap;

struct NavBadgeCounts {
    int count = 1;        // never below 1: no badge is made for less
    int overdueCount = 0; // today's badge only

    friend bool operator==(const NavBadgeCounts &, const NavBadgeCounts &) = default;
};

[[nodiscard]] NavCountKind countKindOf(NavDestinationId destination);

// Counts (dropped when unwatched).
extern const toolkit::state::ComputedUnit<int> overdueCountProvider;
extern const toolkit::state::ComputedUnit<int> tomorrowCountProvider;
extern const toolkit::state::ComputedUnit<int> next7DaysCountProvider;
extern const toolkit::state::ComputedUnit<int> notesCountProvider;
extern const toolkit::state::ComputedUnit<int> peopleCountProvider;
extern const toolkit::state::ComputedUnit<int> completedTodayCountProvider;

// Tallies: ids that do not occur are absent (0).
extern const toolkit::state::ComputedUnit<CountsByKey> projectNoteCountsProvider;
extern const toolkit::state::ComputedUnit<CountsByKey> areaNoteCountsProvider;
// The Inbox's count is the notes' (its tasks and the notes filed nowhere), which the move picker
// shows too.
using notes::inboxCountProvider;

// The drawer's progress: the server's counts once they have a value, else the local tallies
// (which see only the loaded pages of finished tasks).
[[nodiscard]] ProjectProgressMap drawerProjectProgress(
    const toolkit::state::AsyncValue<ProjectProgressMap> &server, const ProjectProgressMap &local);

// Reads a unit for the badge rule: a build's watch or a view's read.
using CountReader = std::function<int(const toolkit::state::ComputedUnit<int> &)>;
// Today: its count, and the overdue count only when today has some. Others: the count of the
// destination's kind. Nothing below 1; destinations of kind none read nothing.
[[nodiscard]] std::optional<NavBadgeCounts> navBadgeCounts(const CountReader &read,
                                                           NavDestinationId destination);
[[nodiscard]] std::optional<NavBadgeCounts> navBadgeCounts(const toolkit::state::Ref &ref,
                                                           NavDestinationId destination);

// Every destination's badge in one value, for a list of rows that repaints only when a number
// changed.
struct NavBadges {
    QMap<NavDestinationId, NavBadgeCounts> badges;
    friend bool operator==(const NavBadges &, const NavBadges &) = default;
};
extern const toolkit::state::ComputedUnit<NavBadges> navBadgesProvider;

} // namespace navigation
