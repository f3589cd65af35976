/*
 * Defines whether an edge's relationship is established or inferred, with name texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// established is 0, so a value-initialized state reads as established, not as inferred.
enum class EdgeRelationshipState { established, inferred };

template<>
struct EnumTraits<EdgeRelationshipState> {
    static constexpr std::string_view kName = "EdgeRelationshipState";
    static constexpr std::array entries = {
        EnumEntry{EdgeRelationshipState::established, "established", ""},
        EnumEntry{EdgeRelationshipState::inferred, "inferred", ""}};
};

} // namespace models
