#pragma once
// The four hooks the crash reporter runs on what it is about to send, and the rule of the event
// filter. Each returns the item to send, or none to drop it.

#include "app/crash/crash_items.h"

#include <optional>

namespace crash {

// Failures the application expects and handles: a conflict (409) or an offline-queued write
// of the API, an open circuit breaker, a read from a socket that was already closed.
[[nodiscard]] bool isExpectedFailure(const CrashEvent &event);

[[nodiscard]] std::optional<CrashEvent> filterAndScrubEvent(CrashEvent event, const CrashHint &hint);
// Click transactions are never sent.
[[nodiscard]] std::optional<CrashTransaction> scrubTransaction(CrashTransaction transaction,
                                                               const CrashHint &hint);
[[nodiscard]] std::optional<Breadcrumb> scrubBreadcrumbHook(std::optional<Breadcrumb> breadcrumb,
                                                            const CrashHint &hint);
[[nodiscard]] std::optional<StreamedSpan> scrubCrashEvent(StreamedSpan span, const CrashHint &hint);

} // namespace crash
