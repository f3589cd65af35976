#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Sent by value name as "verdict" of the feedback on a suggested connection.
enum class RelationshipVerdict { confirmed, rejected, neutral };

template<>
struct EnumTraits<RelationshipVerdict> {
    static constexpr std::string_view kName = "RelationshipVerdict";
    static constexpr std::array entries = {
        EnumEntry{RelationshipVerdict::confirmed, "confirmed", ""},
        EnumEntry{RelationshipVerdict::rejected, "rejected", ""},
        EnumEntry{RelationshipVerdict::neutral, "neutral", ""}};
};

} // namespace models
