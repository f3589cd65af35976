#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The value name serves as the item's kind text when a tool result is opened.
enum class ToolKind { task, note, project, area, goal, person, calendar };

template<>
struct EnumTraits<ToolKind> {
    static constexpr std::string_view kName = "ToolKind";
    static constexpr std::array entries = {
        EnumEntry{ToolKind::task, "task", ""},
        EnumEntry{ToolKind::note, "note", ""},
        EnumEntry{ToolKind::project, "project", ""},
        EnumEntry{ToolKind::area, "area", ""},
        EnumEntry{ToolKind::goal, "goal", ""},
        EnumEntry{ToolKind::person, "person", ""},
        EnumEntry{ToolKind::calendar, "calendar", ""}};
};

} // namespace models
