/*
 * Names the shapes that can lead a placeholder row; none is a real value, so a row without a shape
 * needs no separate flag.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Leading shape of a loading placeholder row.
enum class SkeletonLeading { circle, square, none };

template<>
struct EnumTraits<SkeletonLeading> {
    static constexpr std::string_view kName = "SkeletonLeading";
    static constexpr std::array entries = {
        EnumEntry{SkeletonLeading::circle, "circle", ""},
        EnumEntry{SkeletonLeading::square, "square", ""},
        EnumEntry{SkeletonLeading::none, "none", ""}};
};

} // namespace models
