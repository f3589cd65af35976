/*
 * Names two registration states, none and pending.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Private to the push registration.
enum class Registration { none, pending };

template<>
struct EnumTraits<Registration> {
    // The leading underscore belongs to the text only; the C++ type is Registration.
    static constexpr std::string_view kName = "_Registration";
    static constexpr std::array entries = {
        EnumEntry{Registration::none, "none", ""},
        EnumEntry{Registration::pending, "pending", ""}};
};

} // namespace models
