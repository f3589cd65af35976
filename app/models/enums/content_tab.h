#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Tabs of a content view; picked by position.
enum class ContentTab { tasks, notes };

template<>
struct EnumTraits<ContentTab> {
    static constexpr std::string_view kName = "ContentTab";
    static constexpr std::array entries = {
        EnumEntry{ContentTab::tasks, "tasks", ""},
        EnumEntry{ContentTab::notes, "notes", ""}};
};

} // namespace models
