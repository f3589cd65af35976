/*
 * Defines the choices for filtering a list by priority, each with its text.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Stored by value name per list.
enum class TaskPriorityFilter { all, high, medium, low };

// Positions do not match TaskPriority: high is 1 here but 3 there, so convert by case, not by
// cast.
template<>
struct EnumTraits<TaskPriorityFilter> {
    static constexpr std::string_view kName = "TaskPriorityFilter";
    static constexpr std::array entries = {
        EnumEntry{TaskPriorityFilter::all, "all", ""},
        EnumEntry{TaskPriorityFilter::high, "high", ""},
        EnumEntry{TaskPriorityFilter::medium, "medium", ""},
        EnumEntry{TaskPriorityFilter::low, "low", ""}};
};

} // namespace models
