/*
 * Names the two edges of a section as leading and trailing, which does not tie them to left or
 * right.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class SectionDropEdge { leading, trailing };

template<>
struct EnumTraits<SectionDropEdge> {
    static constexpr std::string_view kName = "SectionDropEdge";
    static constexpr std::array entries = {
        EnumEntry{SectionDropEdge::leading, "leading", ""},
        EnumEntry{SectionDropEdge::trailing, "trailing", ""}};
};

} // namespace models
