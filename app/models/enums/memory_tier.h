/*
 * Defines four memory tiers, each with a camelCase name and a snake_case text.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// How far back a memory reaches.
enum class MemoryTier { onThisDay, aroundThisTime, thisWeek, monthsAgo };

template<>
struct EnumTraits<MemoryTier> {
    static constexpr std::string_view kName = "MemoryTier";
    // onThisDay pairs with "on_this_day". The "this_week" text also appears in DueDatePreset, so
    // the text alone does not identify the enum.
    static constexpr std::array entries = {
        EnumEntry{MemoryTier::onThisDay, "onThisDay", "on_this_day"},
        EnumEntry{MemoryTier::aroundThisTime, "aroundThisTime", "around_this_time"},
        EnumEntry{MemoryTier::thisWeek, "thisWeek", "this_week"},
        EnumEntry{MemoryTier::monthsAgo, "monthsAgo", "months_ago"}};
};

} // namespace models
