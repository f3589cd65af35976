/*
 * Defines four save states of an editor and their name texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The states exclude each other, so an edit made during a save cannot be shown as both dirty and
// saving.
enum class EditorSaveStatus { saved, dirty, saving, error };

template<>
struct EnumTraits<EditorSaveStatus> {
    static constexpr std::string_view kName = "EditorSaveStatus";
    static constexpr std::array entries = {
        EnumEntry{EditorSaveStatus::saved, "saved", ""},
        EnumEntry{EditorSaveStatus::dirty, "dirty", ""},
        EnumEntry{EditorSaveStatus::saving, "saving", ""},
        EnumEntry{EditorSaveStatus::error, "error", ""}};
};

} // namespace models
