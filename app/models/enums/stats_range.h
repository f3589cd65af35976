#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Sent by value name as "range" of the statistics request; offered in this order.
enum class StatsRange { week, month, year, all };

template<>
struct EnumTraits<StatsRange> {
    static constexpr std::string_view kName = "StatsRange";
    static constexpr std::array entries = {
        EnumEntry{StatsRange::week, "week", ""},
        EnumEntry{StatsRange::month, "month", ""},
        EnumEntry{StatsRange::year, "year", ""},
        EnumEntry{StatsRange::all, "all", ""}};
};

} // namespace models
