#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class ChatResultCard { links, relation, usage, archived };

template<>
struct EnumTraits<ChatResultCard> {
    static constexpr std::string_view kName = "ChatResultCard";
    static constexpr std::array entries = {
        EnumEntry{ChatResultCard::links, "links", ""},
        EnumEntry{ChatResultCard::relation, "relation", ""},
        EnumEntry{ChatResultCard::usage, "usage", ""},
        EnumEntry{ChatResultCard::archived, "archived", ""}};
};

} // namespace models
