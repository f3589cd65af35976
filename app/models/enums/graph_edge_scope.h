/*
 * Defines an edge scope with a single value.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// nearby is 0 here but 1 in GraphDensity, so the numbers do not correspond.
enum class GraphEdgeScope { nearby };

template<>
struct EnumTraits<GraphEdgeScope> {
    static constexpr std::string_view kName = "GraphEdgeScope";
    static constexpr std::array entries = {
        EnumEntry{GraphEdgeScope::nearby, "nearby", ""}};
};

} // namespace models
