#pragma once

#include "app/models/enum_traits.h"

namespace models {

// What the result of an assistant tool call shows.
enum class ChatResultShape { task, note, project, reference, weather };

template<>
struct EnumTraits<ChatResultShape> {
    static constexpr std::string_view kName = "ChatResultShape";
    static constexpr std::array entries = {
        EnumEntry{ChatResultShape::task, "task", ""},
        EnumEntry{ChatResultShape::note, "note", ""},
        EnumEntry{ChatResultShape::project, "project", ""},
        EnumEntry{ChatResultShape::reference, "reference", ""},
        EnumEntry{ChatResultShape::weather, "weather", ""}};
};

} // namespace models
