#pragma once
// What the failure views show for a failure: the glyph of its kind and whether "Try again" is
// offered.

#include "app/core/api/api_error.h"

namespace feedback {

inline constexpr int kFailureGlyphSize = 48;

namespace failure_glyphs {
inline constexpr char32_t connectionLost = 0xE6EB;
inline constexpr char32_t lockOutline = 0xE3B1;
inline constexpr char32_t searchOff = 0xE568;
inline constexpr char32_t cloudOff = 0xE173;
inline constexpr char32_t errorOutline = 0xE238;
inline constexpr char32_t refresh = 0xE514;
} // namespace failure_glyphs

// The full view's glyph: connection lost, lock, search off, cloud off, else error outline.
[[nodiscard]] char32_t failureGlyph(api::FailureKind kind);

// "Try again" needs an action to run, a retryable failure, and one that a retry cannot harm
// or that answers sooner: a write saved offline is already queued (a retry would queue it
// twice) and a rate-limit refusal says when to come back.
[[nodiscard]] bool offersRetry(const api::AppFailure &failure, bool hasRetryAction);

} // namespace feedback
