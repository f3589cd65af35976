#pragma once

#include "app/models/enum_traits.h"

namespace models {

// How the assistant handles one kind of action: asks first, runs it unasked, or never runs it.
enum class ActionPermissionLevel { ask, alwaysAllow, alwaysDeny };

template<>
struct EnumTraits<ActionPermissionLevel> {
    static constexpr std::string_view kName = "ActionPermissionLevel";
    static constexpr std::array entries = {
        EnumEntry{ActionPermissionLevel::ask, "ask", "ask"},
        EnumEntry{ActionPermissionLevel::alwaysAllow, "alwaysAllow", "always_allow"},
        EnumEntry{ActionPermissionLevel::alwaysDeny, "alwaysDeny", "always_deny"}};
};

} // namespace models
