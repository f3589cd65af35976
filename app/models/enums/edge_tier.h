/*
 * Defines three edge tiers and their name texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Values rise from primary (0) to weak (2), so sorting with < puts primary edges first.
enum class EdgeTier { primary, secondary, weak };

template<>
struct EnumTraits<EdgeTier> {
    static constexpr std::string_view kName = "EdgeTier";
    static constexpr std::array entries = {
        EnumEntry{EdgeTier::primary, "primary", ""},
        EnumEntry{EdgeTier::secondary, "secondary", ""},
        EnumEntry{EdgeTier::weak, "weak", ""}};
};

} // namespace models
