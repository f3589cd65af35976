/*
 * Defines the three ways a repeat can end.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// How a repeat ends.
enum class EndCondition { never, afterCount, onDate };

// The value holds neither the count nor the date, so afterCount and onDate each need that detail
// kept beside them.
template<>
struct EnumTraits<EndCondition> {
    static constexpr std::string_view kName = "EndCondition";
    static constexpr std::array entries = {
        EnumEntry{EndCondition::never, "never", ""},
        EnumEntry{EndCondition::afterCount, "afterCount", ""},
        EnumEntry{EndCondition::onDate, "onDate", ""}};
};

} // namespace models
