/*
 * Gives the two item types, task and note, their text names, with task first at position 0.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class QuickAddItemType { task, note };

template<>
struct EnumTraits<QuickAddItemType> {
    static constexpr std::string_view kName = "QuickAddItemType";
    static constexpr std::array entries = {
        EnumEntry{QuickAddItemType::task, "task", ""},
        EnumEntry{QuickAddItemType::note, "note", ""}};
};

} // namespace models
