/*
 * Defines the task priorities, rising from none (0) to high (3), with their texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class TaskPriority { none, low, medium, high };

template<>
struct EnumTraits<TaskPriority> {
    static constexpr std::string_view kName = "TaskPriority";
    // Rows follow the order of the enum, lowest first.
    static constexpr std::array entries = {
        EnumEntry{TaskPriority::none, "none", "none"}, EnumEntry{TaskPriority::low, "low", "low"},
        EnumEntry{TaskPriority::medium, "medium", "medium"},
        EnumEntry{TaskPriority::high, "high", "high"}};
};

} // namespace models
