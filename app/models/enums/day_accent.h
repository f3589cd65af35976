/*
 * Defines three day accents and their name texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// One value holds one accent, so a weekend day that is also today needs a choice between them.
enum class DayAccent { plain, today, weekend };

template<>
struct EnumTraits<DayAccent> {
    static constexpr std::string_view kName = "DayAccent";
    static constexpr std::array entries = {
        EnumEntry{DayAccent::plain, "plain", ""},
        EnumEntry{DayAccent::today, "today", ""},
        EnumEntry{DayAccent::weekend, "weekend", ""}};
};

} // namespace models
