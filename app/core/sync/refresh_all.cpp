/*
 * Builds the set of all registered collections, awaits their refresh, then invalidates the same
 * set.
 */
#include "app/core/sync/refresh_all.h"

#include "app/core/session/session_scope_units.h"
#include "app/core/sync/collection_refresh.h"

namespace core::sync {

QCoro::Task<> RefreshAll::refresh()
{
    const auto guard = lifetime();
    if (!guard || ref().read(session::sessionScopeProvider)->current().userId.isEmpty())
        co_return;
    CollectionSet everything;
    for (const CollectionRefreshEntry &entry : collectionRefreshTable())
        everything.insert(entry.collection);
    toolkit::state::Container *container = &ref().container();
    // Once this notifier's lifetime has ended the accessor yields null, so refresh steps that are
    // still running get no stale container pointer.
    const ContainerAccess access = [guard, container] { return guard ? container : nullptr; };
    // The result is dropped on purpose: invalidation follows even when some collection failed to
    // refresh.
    QCoro::Task<bool> refreshing = allSucceeded(refreshCollections(access, everything));
    (void)co_await std::move(refreshing);
    if (guard)
        invalidateCollections(*container, everything);
}

const toolkit::state::NotifierUnit<RefreshAll> refreshAllProvider(QStringLiteral("refreshAllProvider"),
                                                                  toolkit::state::Life::Kept);

} // namespace core::sync
