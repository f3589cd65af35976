/*
 * Holds three priority levels with their text names and converts each to the TaskPriority of the
 * same name.
 */
#pragma once

#include "app/models/enum_traits.h"
#include "app/models/enums/task_priority.h"

namespace models {

// Priority read from a typed title; maps to TaskPriority.
enum class PriorityHint { high, medium, low };

template<>
struct EnumTraits<PriorityHint> {
    static constexpr std::string_view kName = "PriorityHint";
    static constexpr std::array entries = {
        EnumEntry{PriorityHint::high, "high", ""},
        EnumEntry{PriorityHint::medium, "medium", ""},
        EnumEntry{PriorityHint::low, "low", ""}};
};

// Maps by name and not by position, so the order of TaskPriority may differ from this enum.
[[nodiscard]] constexpr TaskPriority taskPriorityOf(PriorityHint hint)
{
    switch (hint) {
    case PriorityHint::high: return TaskPriority::high;
    case PriorityHint::medium: return TaskPriority::medium;
    case PriorityHint::low: return TaskPriority::low;
    }
    // Only a value outside the three enumerators gets here.
    return TaskPriority::none;
}

} // namespace models
