/*
 * Gives three popover placements a text name, with docked as an alternative to the two placements
 * below and above.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class PopoverAlignment { below, above, docked };

template<>
struct EnumTraits<PopoverAlignment> {
    static constexpr std::string_view kName = "PopoverAlignment";
    static constexpr std::array entries = {
        EnumEntry{PopoverAlignment::below, "below", ""},
        EnumEntry{PopoverAlignment::above, "above", ""},
        EnumEntry{PopoverAlignment::docked, "docked", ""}};
};

} // namespace models
