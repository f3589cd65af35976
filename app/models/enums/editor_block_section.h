/*
 * Defines the three block menu sections and their name texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Sections of the block menu.
enum class EditorBlockSection { text, lists, insert };

template<>
struct EnumTraits<EditorBlockSection> {
    static constexpr std::string_view kName = "EditorBlockSection";
    // The entries follow enumerator order: text is 0, lists is 1 and insert is 2. Keep both lists
    // aligned.
    static constexpr std::array entries = {
        EnumEntry{EditorBlockSection::text, "text", ""},
        EnumEntry{EditorBlockSection::lists, "lists", ""},
        EnumEntry{EditorBlockSection::insert, "insert", ""}};
};

} // namespace models
