#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Offered in this order; an unknown stored text reads as ask (the caller's fallback).
enum class ActionPermissionLevel { ask, alwaysAllow, alwaysDeny };

template<>
struct EnumTraits<ActionPermissionLevel> {
    static constexpr std::string_view kName = "ActionPermissionLevel";
    static constexpr std::array entries = {
        EnumEntry{ActionPermissionLevel::ask, "ask", ""},
        EnumEntry{ActionPermissionLevel::alwaysAllow, "alwaysAllow", ""},
        EnumEntry{ActionPermissionLevel::alwaysDeny, "alwaysDeny", ""}};
};

} // namespace models
