/*
 * Tells a match in the title from one found in the description only, so a match in both counts as
 * title.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class TaskMatchKind { title, descriptionOnly };

template<>
struct EnumTraits<TaskMatchKind> {
    static constexpr std::string_view kName = "TaskMatchKind";
    static constexpr std::array entries = {
        EnumEntry{TaskMatchKind::title, "title", ""},
        EnumEntry{TaskMatchKind::descriptionOnly, "descriptionOnly", ""}};
};

} // namespace models
