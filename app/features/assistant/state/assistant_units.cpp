#include "app/features/assistant/state/assistant_units.h"

namespace assistant {

namespace ts = toolkit::state;

const ts::ComputedUnit<bool> aiAssistantAvailableProvider(QStringLiteral("aiAssistantAvailableProvider"),
                                                          ts::Life::Dropped, [](ts::Ref) { return false; });

const ts::NotifierUnit<PendingPanelOpenNotifier> pendingAiPanelOpenProvider(
    QStringLiteral("pendingAiPanelOpenProvider"), ts::Life::Kept);

} // namespace assistant
