/*
 * Fetches the day's memory over HTTP as an async value and decides from that value whether its bar
 * takes any space.
 */
#include "app/features/task_views/state/today_sources.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"

namespace task_views {

namespace ts = toolkit::state;

bool lookingBackShown(const ts::AsyncValue<std::optional<models::Memory>> &memory)
{
    // Loaded data is not enough: a reply without a memory is data holding none, and the bar stays
    // hidden for it too.
    return memory.isData() && memory.value().has_value();
}

const ts::AsyncUnit<std::optional<models::Memory>> todayMemoryProvider(
    QStringLiteral("todayMemoryProvider"), ts::Life::Dropped,
    [](ts::Ref ref) -> QCoro::Task<std::optional<models::Memory>> {
        const std::shared_ptr<api::HttpClient> client = ref.watch(api::apiClientProvider);
        auto call = api::guardApi(client->get(QStringLiteral("/memories/today")));
        const api::ApiResponse reply = co_await std::move(call);
        co_return api::decodeReply<models::TodayMemoryResponse>(reply.data).memory;
    });

} // namespace task_views
