#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Stored by value name as a mention's "triggerType"; none counts as at.
enum class MentionTriggerType { at, wikiLink, hash };

template<>
struct EnumTraits<MentionTriggerType> {
    static constexpr std::string_view kName = "MentionTriggerType";
    static constexpr std::array entries = {
        EnumEntry{MentionTriggerType::at, "at", ""},
        EnumEntry{MentionTriggerType::wikiLink, "wikiLink", ""},
        EnumEntry{MentionTriggerType::hash, "hash", ""}};
};

} // namespace models
