#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Attributes of the quick-add line; the hidden set is stored by value names.
enum class QuickAddAttribute { schedule, deadline, priority, goal, tags, location };

template<>
struct EnumTraits<QuickAddAttribute> {
    static constexpr std::string_view kName = "QuickAddAttribute";
    static constexpr std::array entries = {
        EnumEntry{QuickAddAttribute::schedule, "schedule", ""},
        EnumEntry{QuickAddAttribute::deadline, "deadline", ""},
        EnumEntry{QuickAddAttribute::priority, "priority", ""},
        EnumEntry{QuickAddAttribute::goal, "goal", ""},
        EnumEntry{QuickAddAttribute::tags, "tags", ""},
        EnumEntry{QuickAddAttribute::location, "location", ""}};
};

} // namespace models
