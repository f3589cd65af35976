#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The facts a reference row of a tool result shows as chips, each with its own icon.
enum class ChatResultCard { relation, links, usage, archived };

template<>
struct EnumTraits<ChatResultCard> {
    static constexpr std::string_view kName = "ChatResultCard";
    static constexpr std::array entries = {
        EnumEntry{ChatResultCard::relation, "relation", ""},
        EnumEntry{ChatResultCard::links, "links", ""},
        EnumEntry{ChatResultCard::usage, "usage", ""},
        EnumEntry{ChatResultCard::archived, "archived", ""}};
};

} // namespace models
