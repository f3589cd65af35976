#pragma once

#include "app/models/enum_traits.h"

namespace models {

// A monthly repeat on the same day number or on the same weekday of the month.
enum class MonthAnchor { day, weekday };

template<>
struct EnumTraits<MonthAnchor> {
    static constexpr std::string_view kName = "MonthAnchor";
    static constexpr std::array entries = {
        EnumEntry{MonthAnchor::day, "day", ""},
        EnumEntry{MonthAnchor::weekday, "weekday", ""}};
};

} // namespace models
