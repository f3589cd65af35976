#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Kinds of item the assistant can name.
enum class ChatEntityKind { task, note, project, area, goal, habit, person, organization };

template<>
struct EnumTraits<ChatEntityKind> {
    static constexpr std::string_view kName = "ChatEntityKind";
    static constexpr std::array entries = {
        EnumEntry{ChatEntityKind::task, "task", ""},
        EnumEntry{ChatEntityKind::note, "note", ""},
        EnumEntry{ChatEntityKind::project, "project", ""},
        EnumEntry{ChatEntityKind::area, "area", ""},
        EnumEntry{ChatEntityKind::goal, "goal", ""},
        EnumEntry{ChatEntityKind::habit, "habit", ""},
        EnumEntry{ChatEntityKind::person, "person", ""},
        EnumEntry{ChatEntityKind::organization, "organization", ""}};
};

} // namespace models
