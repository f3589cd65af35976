/*
 * Names three registration results, keeping needsSignIn apart from failed so that callers can ask
 * for a sign-in instead of reporting an error.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class RegistrationOutcome { signedIn, needsSignIn, failed };

template<>
struct EnumTraits<RegistrationOutcome> {
    static constexpr std::string_view kName = "RegistrationOutcome";
    static constexpr std::array entries = {
        EnumEntry{RegistrationOutcome::signedIn, "signedIn", ""},
        EnumEntry{RegistrationOutcome::needsSignIn, "needsSignIn", ""},
        EnumEntry{RegistrationOutcome::failed, "failed", ""}};
};

} // namespace models
