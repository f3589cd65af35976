#pragma once

#include "app/models/enum_traits.h"

namespace models {

// How a mention is written out as markdown; picked by position.
enum class MentionForm { at, wikiLink, hash };

template<>
struct EnumTraits<MentionForm> {
    static constexpr std::string_view kName = "MentionForm";
    static constexpr std::array entries = {
        EnumEntry{MentionForm::at, "at", ""},
        EnumEntry{MentionForm::wikiLink, "wikiLink", ""},
        EnumEntry{MentionForm::hash, "hash", ""}};
};

} // namespace models
