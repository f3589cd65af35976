/*
 * Defines the ways a task list can be shown, with their names.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Stored by value name per list.
enum class TaskViewMode { list, board, calendar };

template<>
struct EnumTraits<TaskViewMode> {
    static constexpr std::string_view kName = "TaskViewMode";
    // Saved lists hold these names, so they must stay stable.
    static constexpr std::array entries = {
        EnumEntry{TaskViewMode::list, "list", ""},
        EnumEntry{TaskViewMode::board, "board", ""},
        EnumEntry{TaskViewMode::calendar, "calendar", ""}};
};

} // namespace models
