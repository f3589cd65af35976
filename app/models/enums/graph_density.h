#pragma once

#include "app/models/enum_traits.h"

namespace models {

// How far a graph walk reaches from its focus; offered in this order.
enum class GraphDensity { direct, nearby, all };

template<>
struct EnumTraits<GraphDensity> {
    static constexpr std::string_view kName = "GraphDensity";
    static constexpr std::array entries = {EnumEntry{GraphDensity::direct, "direct", ""},
                                           EnumEntry{GraphDensity::nearby, "nearby", ""},
                                           EnumEntry{GraphDensity::all, "all", ""}};
};

} // namespace models
