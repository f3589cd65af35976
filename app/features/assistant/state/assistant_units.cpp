/*
 * Defines the units through which the shell learns of the assistant's switch, its panel and its
 * open conversation, with availability following the switch by watching it.
 */
#include "app/features/assistant/state/assistant_units.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/models/record.h"

#include <algorithm>

namespace assistant {

namespace ts = toolkit::state;

const ts::NotifierUnit<AiEnabledNotifier> aiEnabledProvider(QStringLiteral("aiEnabledProvider"),
                                                            ts::Life::Kept);

const ts::ComputedUnit<bool> aiAssistantAvailableProvider(
    QStringLiteral("aiAssistantAvailableProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return ref.watch(aiEnabledProvider); });

const ts::NotifierUnit<PendingPanelOpenNotifier> pendingAiPanelOpenProvider(
    QStringLiteral("pendingAiPanelOpenProvider"), ts::Life::Kept);

const ts::NotifierUnit<PanelSessionNotifier> aiPanelSessionIdProvider(QStringLiteral("aiPanelSessionIdProvider"),
                                                                       ts::Life::Kept);

// A negative count reads as 0: -3 gives 0 and 7 gives 7. The comparison is done in 64 bits, before
// the narrowing to int.
int pendingReviewCount(const ts::AsyncValue<PatchStats> &stats)
{
    return stats.isData() ? int(std::max<qint64>(0, stats.value().pendingCount)) : 0;
}

} // namespace assistant
