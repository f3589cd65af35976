/*
 * Defines six due date presets, each with a camelCase name and a second text in snake_case.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class DueDatePreset { today, tomorrow, thisWeek, nextWeek, overdue, noDate };

template<>
struct EnumTraits<DueDatePreset> {
    static constexpr std::string_view kName = "DueDatePreset";
    // The texts are written out by hand, not derived: thisWeek pairs with "this_week", while
    // one-word presets such as today repeat the same spelling.
    static constexpr std::array entries = {
        EnumEntry{DueDatePreset::today, "today", "today"},
        EnumEntry{DueDatePreset::tomorrow, "tomorrow", "tomorrow"},
        EnumEntry{DueDatePreset::thisWeek, "thisWeek", "this_week"},
        EnumEntry{DueDatePreset::nextWeek, "nextWeek", "next_week"},
        EnumEntry{DueDatePreset::overdue, "overdue", "overdue"},
        EnumEntry{DueDatePreset::noDate, "noDate", "no_date"}};
};

} // namespace models
