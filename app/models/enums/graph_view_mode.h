/*
 * Defines the two graph view modes and their name texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// items is the zero value, so GraphViewMode{} selects items, not constellation.
enum class GraphViewMode { items, constellation };

template<>
struct EnumTraits<GraphViewMode> {
    static constexpr std::string_view kName = "GraphViewMode";
    static constexpr std::array entries = {
        EnumEntry{GraphViewMode::items, "items", ""},
        EnumEntry{GraphViewMode::constellation, "constellation", ""}};
};

} // namespace models
