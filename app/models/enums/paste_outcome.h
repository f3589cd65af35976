/*
 * Names five results of a paste, four for inserted content and one, nothing, for a paste that put
 * in no content, so callers need no separate flag.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// What a paste into the editor inserted.
enum class PasteOutcome { internal, html, markdown, plainText, nothing };

template<>
struct EnumTraits<PasteOutcome> {
    static constexpr std::string_view kName = "PasteOutcome";
    static constexpr std::array entries = {
        EnumEntry{PasteOutcome::internal, "internal", ""},
        EnumEntry{PasteOutcome::html, "html", ""},
        EnumEntry{PasteOutcome::markdown, "markdown", ""},
        EnumEntry{PasteOutcome::plainText, "plainText", ""},
        EnumEntry{PasteOutcome::nothing, "nothing", ""}};
};

} // namespace models
