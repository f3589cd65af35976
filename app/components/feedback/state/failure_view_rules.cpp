/*
 * Decides two things for the views that show a failure, from its kind and retryable flag alone:
 * which glyph stands for it and whether a retry is offered.
 */
#include "app/components/feedback/state/failure_view_rules.h"

namespace feedback {

char32_t failureGlyph(api::FailureKind kind)
{
    switch (kind) {
    case api::FailureKind::network:
        return failure_glyphs::connectionLost;
    case api::FailureKind::auth:
        return failure_glyphs::lockOutline;
    case api::FailureKind::notFound:
        return failure_glyphs::searchOff;
    case api::FailureKind::server:
        return failure_glyphs::cloudOff;
    // Kinds without a case above, such as rateLimited and offlineSaved, get the general error
    // glyph.
    default:
        return failure_glyphs::errorOutline;
    }
}

bool offersRetry(const api::AppFailure &failure, bool hasRetryAction)
{
    return hasRetryAction && failure.retryable() && failure.kind() != api::FailureKind::offlineSaved
           && failure.kind() != api::FailureKind::rateLimited;
}

} // namespace feedback
