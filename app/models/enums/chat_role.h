/*
 * Defines four chat roles and pairs each with two texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class ChatRole { user, assistant, system, tool };

template<>
struct EnumTraits<ChatRole> {
    static constexpr std::string_view kName = "ChatRole";
    // The two texts match for each role but are separate literals, so renaming an enumerator
    // changes neither.
    static constexpr std::array entries = {
        EnumEntry{ChatRole::user, "user", "user"},
        EnumEntry{ChatRole::assistant, "assistant", "assistant"},
        EnumEntry{ChatRole::system, "system", "system"}, EnumEntry{ChatRole::tool, "tool", "tool"}};
};

} // namespace models
