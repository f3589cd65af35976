/*
 * Defines the orders a task list can be sorted in and the names they are saved under.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Stored by value name per list ("dueDateDesc", not a snake_case form).
enum class TaskSortOption {
    // A bare name does not imply one direction throughout: dueDate and alphabetical have a Desc
    // partner, priority and dateCreated an Asc one.
    manual, dueDate, dueDateDesc, priority, priorityAsc, alphabetical, alphabeticalDesc,
    dateCreated, dateCreatedAsc
};

template<>
struct EnumTraits<TaskSortOption> {
    static constexpr std::string_view kName = "TaskSortOption";
    // Lists are saved with these names, so changing one leaves lists stored under the old name
    // without a match.
    static constexpr std::array entries = {
        EnumEntry{TaskSortOption::manual, "manual", ""},
        EnumEntry{TaskSortOption::dueDate, "dueDate", ""},
        EnumEntry{TaskSortOption::dueDateDesc, "dueDateDesc", ""},
        EnumEntry{TaskSortOption::priority, "priority", ""},
        EnumEntry{TaskSortOption::priorityAsc, "priorityAsc", ""},
        EnumEntry{TaskSortOption::alphabetical, "alphabetical", ""},
        EnumEntry{TaskSortOption::alphabeticalDesc, "alphabeticalDesc", ""},
        EnumEntry{TaskSortOption::dateCreated, "dateCreated", ""},
        EnumEntry{TaskSortOption::dateCreatedAsc, "dateCreatedAsc", ""}};
};

} // namespace models
