#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Result of one token refresh; stored by its value name in the session bridge's answer.
enum class RefreshOutcome { refreshed, rejected, transient };

template<>
struct EnumTraits<RefreshOutcome> {
    static constexpr std::string_view kName = "RefreshOutcome";
    static constexpr std::array entries = {
        EnumEntry{RefreshOutcome::refreshed, "refreshed", ""},
        EnumEntry{RefreshOutcome::rejected, "rejected", ""},
        EnumEntry{RefreshOutcome::transient, "transient", ""}};
};

} // namespace models
