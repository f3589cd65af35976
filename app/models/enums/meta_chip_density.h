/*
 * Defines two densities for a meta chip and their name texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// chip is the zero value, so MetaChipDensity{} gives chip, not badge.
enum class MetaChipDensity { chip, badge };

template<>
struct EnumTraits<MetaChipDensity> {
    static constexpr std::string_view kName = "MetaChipDensity";
    static constexpr std::array entries = {
        EnumEntry{MetaChipDensity::chip, "chip", ""},
        EnumEntry{MetaChipDensity::badge, "badge", ""}};
};

} // namespace models
