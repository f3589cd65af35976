/*
 * Defines five kinds of mention trigger and their name texts; the trigger characters themselves
 * are not stored in the entries.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Typed trigger characters: "@" at, "#" hash, "!" priority, "/" location, ">" section.
enum class MentionTriggerKind { at, hash, priority, location, section };

template<>
struct EnumTraits<MentionTriggerKind> {
    static constexpr std::string_view kName = "MentionTriggerKind";
    // hash is 1 here but 2 in MentionTriggerType, where 1 is wikiLink, so a cast would turn a hash
    // into a wiki link.
    static constexpr std::array entries = {
        EnumEntry{MentionTriggerKind::at, "at", ""},
        EnumEntry{MentionTriggerKind::hash, "hash", ""},
        EnumEntry{MentionTriggerKind::priority, "priority", ""},
        EnumEntry{MentionTriggerKind::location, "location", ""},
        EnumEntry{MentionTriggerKind::section, "section", ""}};
};

} // namespace models
