#include "app/features/assistant/assistant_module.h"

#include "app/core/session/user_data_units.h"
#include "app/features/assistant/state/assistant_units.h"
#include "app/features/assistant/state/privacy_settings.h"
#include "toolkit/state/watch.h"

namespace assistant {

void registerModule()
{
    session::registerUserDataUnit(47, aiEnabledProvider);
    session::registerUserDataUnit(47, aiIncludeTasksProvider);
    session::registerUserDataUnit(47, aiIncludeNotesProvider);
    session::registerUserDataUnit(47, aiIncludeKnowledgeProvider);
    session::registerUserDataUnit(47, aiIncludePeopleProvider);
    session::registerUserDataUnit(47, aiIncludeCalendarProvider);
}

bool assistantAvailable(toolkit::state::Container &container)
{
    return container.read(aiAssistantAvailableProvider);
}

void onAssistantAvailable(toolkit::state::Watch &watch, std::function<void(bool available)> changed)
{
    watch.on(aiAssistantAvailableProvider, [changed = std::move(changed)](const bool &available) {
        changed(available);
    });
}

void onPendingPanelOpen(toolkit::state::Watch &watch, std::function<void(bool pending)> changed)
{
    watch.on(pendingAiPanelOpenProvider, [changed = std::move(changed)](const bool &pending) {
        changed(pending);
    });
}

bool takePendingPanelOpen(toolkit::state::Container &container)
{
    if (!container.read(pendingAiPanelOpenProvider))
        return false;
    container.notifier(pendingAiPanelOpenProvider).set(false);
    return true;
}

int pendingReviews(toolkit::state::Container &container)
{
    return pendingReviewCount(container.read(patchStatsProvider));
}

toolkit::state::Subscription listenPendingReviews(toolkit::state::Container &container,
                                                  std::function<void(int count)> changed)
{
    return container.listen(
        patchStatsProvider,
        [changed = std::move(changed)](const toolkit::state::AsyncValue<PatchStats> *,
                                       const toolkit::state::AsyncValue<PatchStats> &stats) {
            changed(pendingReviewCount(stats));
        },
        false);
}

} // namespace assistant
