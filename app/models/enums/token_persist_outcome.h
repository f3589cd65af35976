/*
 * Defines how an attempt to store tokens ended, with a name for each outcome.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The first three stored the tokens, the last two declined to.
enum class TokenPersistOutcome {
    // The outcomes are grouped, stored ones at 0 to 2 and declined ones at 3 and 4; a new outcome
    // belongs in its group to keep that split true.
    patched, rewroteFromFallback, rebuiltAfterCorruption, declinedNoSession, declinedStaleSession
};

template<>
struct EnumTraits<TokenPersistOutcome> {
    static constexpr std::string_view kName = "TokenPersistOutcome";
    static constexpr std::array entries = {
        EnumEntry{TokenPersistOutcome::patched, "patched", ""},
        EnumEntry{TokenPersistOutcome::rewroteFromFallback, "rewroteFromFallback", ""},
        EnumEntry{TokenPersistOutcome::rebuiltAfterCorruption, "rebuiltAfterCorruption", ""},
        EnumEntry{TokenPersistOutcome::declinedNoSession, "declinedNoSession", ""},
        EnumEntry{TokenPersistOutcome::declinedStaleSession, "declinedStaleSession", ""}};
};

} // namespace models
