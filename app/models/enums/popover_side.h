/*
 * Names two sides as start and end rather than left and right, and lists them in that order.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class PopoverSide { start, end };

template<>
struct EnumTraits<PopoverSide> {
    static constexpr std::string_view kName = "PopoverSide";
    static constexpr std::array entries = {
        EnumEntry{PopoverSide::start, "start", ""},
        EnumEntry{PopoverSide::end, "end", ""}};
};

} // namespace models
