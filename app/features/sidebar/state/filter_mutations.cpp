/*
 * Removes a saved filter from the shared list before asking the server, and undoes that step if
 * the request fails. Everything needed for the undo is captured ahead of the first suspension,
 * because the list and both notifiers may have changed by the time the answer arrives.
 */
#include "app/features/sidebar/state/filter_mutations.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/repositories/write_call.h"
#include "app/core/storage/list_units.h"

#include <algorithm>

namespace sidebar {

namespace ts = toolkit::state;
using toolkit::json::Json;
using toolkit::json::JsonText;

QCoro::Task<> FilterMutations::deleteFilter(QString id)
{
    const auto guard = lifetime();
    const ts::Ref handle = ref();
    storage::PinnedFiltersNotifier &filters = handle.notifier(storage::pinnedFiltersProvider);
    // The list's notifier can end independently of this one, so each has its own guard.
    const auto filtersAlive = filters.lifetime();
    QList<models::PinnedFilter> list = filters.current();
    const auto it = std::find_if(list.begin(), list.end(), [&](const models::PinnedFilter &f) { return f.id == id; });
    if (it == list.end())
        co_return;
    // Copied before the erase, which invalidates the iterator.
    const models::PinnedFilter removed = *it;
    list.erase(it);
    filters.setList(list);

    const std::shared_ptr<api::HttpClient> client = handle.read(api::apiClientProvider);
    const std::shared_ptr<storage::EntityCache> cache = handle.read(storage::entityCacheProvider);
    // Taken before the request, so the cache removal uses the session in which the delete began.
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(cache);
    std::exception_ptr failure;
    try {
        QCoro::Task<JsonText> sending = repositories::sendWrite(
            client, repositories::WriteCall{QStringLiteral("DELETE"), QStringLiteral("/filters/") + id, {}});
        (void)co_await std::move(sending);
        QCoro::Task<> uncaching = repositories::cacheRemove(cache, scope, QStringLiteral("filter"), id);
        co_await std::move(uncaching);
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // A queued write counts as done here: the filter stays off the list and the caller sees no
    // error.
    if (api::isOfflineQueuedError(failure))
        co_return;
    if (guard && filtersAlive) {
        // The list is read afresh, so changes made to it during the request survive the undo.
        QList<models::PinnedFilter> now = filters.current();
        now.append(removed);
        filters.setList(now);
    }
    std::rethrow_exception(failure);
}

const ts::NotifierUnit<FilterMutations> filterMutationsProvider(QStringLiteral("filterMutationsProvider"),
                                                                ts::Life::Kept);

} // namespace sidebar
