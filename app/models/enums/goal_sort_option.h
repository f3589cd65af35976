/*
 * Defines nine goal sort orders and the value names under which a choice is stored.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Stored by value name in "goal_sort_goals_list".
enum class GoalSortOption {
    // A suffix marks the reverse of the plain order: progress and dateCreated have Asc forms,
    // targetDate and alphabetical have Desc forms, and manual has none.
    manual, progress, progressAsc, targetDate, targetDateDesc, alphabetical, alphabeticalDesc,
    dateCreated, dateCreatedAsc
};

template<>
struct EnumTraits<GoalSortOption> {
    static constexpr std::string_view kName = "GoalSortOption";
    // Because the choice is stored by name, changing a name text leaves saved choices without a
    // match.
    static constexpr std::array entries = {
        EnumEntry{GoalSortOption::manual, "manual", ""},
        EnumEntry{GoalSortOption::progress, "progress", ""},
        EnumEntry{GoalSortOption::progressAsc, "progressAsc", ""},
        EnumEntry{GoalSortOption::targetDate, "targetDate", ""},
        EnumEntry{GoalSortOption::targetDateDesc, "targetDateDesc", ""},
        EnumEntry{GoalSortOption::alphabetical, "alphabetical", ""},
        EnumEntry{GoalSortOption::alphabeticalDesc, "alphabeticalDesc", ""},
        EnumEntry{GoalSortOption::dateCreated, "dateCreated", ""},
        EnumEntry{GoalSortOption::dateCreatedAsc, "dateCreatedAsc", ""}};
};

} // namespace models
