/*
 * Defines the editor's two modes and their name texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// compact is the zero value, so EditorMode{} gives compact, not full.
enum class EditorMode { compact, full };

template<>
struct EnumTraits<EditorMode> {
    static constexpr std::string_view kName = "EditorMode";
    static constexpr std::array entries = {
        EnumEntry{EditorMode::compact, "compact", ""},
        EnumEntry{EditorMode::full, "full", ""}};
};

} // namespace models
