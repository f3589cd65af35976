#pragma once

#include "app/models/enum_traits.h"

namespace models {

// `unknown` until the stored session has been looked at.
enum class AuthStatus { unknown, authenticated, unauthenticated };

template<>
struct EnumTraits<AuthStatus> {
    static constexpr std::string_view kName = "AuthStatus";
    static constexpr std::array entries = {
        EnumEntry{AuthStatus::unknown, "unknown", ""},
        EnumEntry{AuthStatus::authenticated, "authenticated", ""},
        EnumEntry{AuthStatus::unauthenticated, "unauthenticated", ""}};
};

} // namespace models
