#pragma once

#include "app/models/enum_traits.h"

namespace models {

// How the result of an assistant tool call is laid out.
enum class ChatResultShape { list, single, figures, versions, confirmation };

template<>
struct EnumTraits<ChatResultShape> {
    static constexpr std::string_view kName = "ChatResultShape";
    static constexpr std::array entries = {
        EnumEntry{ChatResultShape::list, "list", ""},
        EnumEntry{ChatResultShape::single, "single", ""},
        EnumEntry{ChatResultShape::figures, "figures", ""},
        EnumEntry{ChatResultShape::versions, "versions", ""},
        EnumEntry{ChatResultShape::confirmation, "confirmation", ""}};
};

} // namespace models
