/*
 * Defines the three circuit breaker states and their name texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// State of the HTTP client's circuit breaker.
enum class CircuitState { closed, halfOpen, open };

// In the usual pattern, closed lets calls through, open refuses them and halfOpen admits trial
// calls.
template<>
struct EnumTraits<CircuitState> {
    static constexpr std::string_view kName = "CircuitState";
    static constexpr std::array entries = {
        EnumEntry{CircuitState::closed, "closed", ""},
        EnumEntry{CircuitState::halfOpen, "halfOpen", ""},
        EnumEntry{CircuitState::open, "open", ""}};
};

} // namespace models
