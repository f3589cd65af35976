/*
 * Defines the kinds an item from TickTick can have and pairs each with its name, in enum order.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class TickTickKind { text, checklist, note };

template<>
struct EnumTraits<TickTickKind> {
    static constexpr std::string_view kName = "TickTickKind";
    static constexpr std::array entries = {
        EnumEntry{TickTickKind::text, "text", ""},
        EnumEntry{TickTickKind::checklist, "checklist", ""},
        EnumEntry{TickTickKind::note, "note", ""}};
};

} // namespace models
