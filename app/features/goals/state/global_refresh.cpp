/*
 * Collects every registered collection, refreshes them all, and then invalidates what depends on
 * them, checking the notifier's lifetime again after the wait.
 */
#include "app/features/goals/state/global_refresh.h"

#include "app/core/sync/collection_refresh.h"
#include "app/features/auth/state/auth_state.h"

namespace goals {

QCoro::Task<> GlobalRefresh::refresh()
{
    const auto guard = lifetime();
    if (!guard || !auth::isSignedIn(ref().read(auth::authStateProvider)))
        co_return;
    core::sync::CollectionSet everything;
    for (const core::sync::CollectionRefreshEntry &entry : core::sync::collectionRefreshTable())
        everything.insert(entry.collection);
    toolkit::state::Container *container = &ref().container();
    // The guard is asked at each access, so a refresh still running after this notifier has ended
    // gets null, not a dangling container.
    const core::sync::ContainerAccess access = [guard, container] {
        return guard ? container : nullptr;
    };
    // The outcome is dropped on purpose of control flow: one failed collection does not keep the
    // others' derived units from being invalidated.
    QCoro::Task<bool> refreshing = core::sync::allSucceeded(core::sync::refreshCollections(access, everything));
    (void)co_await std::move(refreshing);
    if (guard)
        core::sync::invalidateCollections(*container, everything);
}

const toolkit::state::NotifierUnit<GlobalRefresh> globalRefreshProvider(QStringLiteral("globalRefreshProvider"),
                                                                        toolkit::state::Life::Kept);

} // namespace goals
