/*
 * Names the ten shapes a graph node can have, with unknown as a value of its own.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Shape of a graph node by item kind.
enum class NodeShape {
    // The calendar shape is 8 and unknown is 9, so a shape added before unknown moves it up by
    // one.
    circle, roundedSquare, diamond, triangle, hexagon, pentagon, ring, foldedPage, calendar,
    unknown
};

template<>
struct EnumTraits<NodeShape> {
    static constexpr std::string_view kName = "NodeShape";
    // Same order as the enum; the size comes from the entries given.
    static constexpr std::array entries = {
        EnumEntry{NodeShape::circle, "circle", ""},
        EnumEntry{NodeShape::roundedSquare, "roundedSquare", ""},
        EnumEntry{NodeShape::diamond, "diamond", ""},
        EnumEntry{NodeShape::triangle, "triangle", ""},
        EnumEntry{NodeShape::hexagon, "hexagon", ""},
        EnumEntry{NodeShape::pentagon, "pentagon", ""},
        EnumEntry{NodeShape::ring, "ring", ""},
        EnumEntry{NodeShape::foldedPage, "foldedPage", ""},
        EnumEntry{NodeShape::calendar, "calendar", ""},
        EnumEntry{NodeShape::unknown, "unknown", ""}};
};

} // namespace models
