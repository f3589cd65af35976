#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The kind of the items of a tool result; reference stands for items shown as generic rows
// (sections, tags, search matches, connections).
enum class ChatEntityKind { task, note, person, project, area, event, goal, memory, reference, weather };

template<>
struct EnumTraits<ChatEntityKind> {
    static constexpr std::string_view kName = "ChatEntityKind";
    static constexpr std::array entries = {
        EnumEntry{ChatEntityKind::task, "task", ""},
        EnumEntry{ChatEntityKind::note, "note", ""},
        EnumEntry{ChatEntityKind::person, "person", ""},
        EnumEntry{ChatEntityKind::project, "project", ""},
        EnumEntry{ChatEntityKind::area, "area", ""},
        EnumEntry{ChatEntityKind::event, "event", ""},
        EnumEntry{ChatEntityKind::goal, "goal", ""},
        EnumEntry{ChatEntityKind::memory, "memory", ""},
        EnumEntry{ChatEntityKind::reference, "reference", ""},
        EnumEntry{ChatEntityKind::weather, "weather", ""}};
};

} // namespace models
