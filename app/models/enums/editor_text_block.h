/*
 * Defines eight text block kinds and their name texts, with the entries in the same order as the
 * enumerators.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Text block kinds, offered in this order.
enum class EditorTextBlock {
    // With text first, each heading's value equals its level: heading2 is 2. Putting another kind
    // before the headings breaks that match and also changes the order offered.
    text, heading1, heading2, heading3, bulletList, numberedList, todoList, quote
};

template<>
struct EnumTraits<EditorTextBlock> {
    static constexpr std::string_view kName = "EditorTextBlock";
    static constexpr std::array entries = {
        EnumEntry{EditorTextBlock::text, "text", ""},
        EnumEntry{EditorTextBlock::heading1, "heading1", ""},
        EnumEntry{EditorTextBlock::heading2, "heading2", ""},
        EnumEntry{EditorTextBlock::heading3, "heading3", ""},
        EnumEntry{EditorTextBlock::bulletList, "bulletList", ""},
        EnumEntry{EditorTextBlock::numberedList, "numberedList", ""},
        EnumEntry{EditorTextBlock::todoList, "todoList", ""},
        EnumEntry{EditorTextBlock::quote, "quote", ""}};
};

} // namespace models
