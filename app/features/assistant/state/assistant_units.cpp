#include "app/features/assistant/state/assistant_units.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/models/record.h"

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

namespace {

QCoro::Task<PatchStats> fetchPatchStats(std::shared_ptr<api::HttpClient> client)
{
    auto call = api::guardApi(client->get(QStringLiteral("/knowledge/patches/stats")));
    const api::ApiResponse reply = co_await std::move(call);
    const api::Json &body = reply.body();
    const auto count = body.is_object() ? body.find("pending_count") : body.end();
    if (!body.is_object() || count == body.end() || !count->is_number_integer())
        throw models::RecordReadError(QStringLiteral("PatchStats: pending_count must be a whole number"));
    co_return PatchStats{std::max(0, count->get<int>())};
}

} // namespace

const ts::AsyncUnit<PatchStats> patchStatsProvider(
    QStringLiteral("patchStatsProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return fetchPatchStats(ref.watch(api::apiClientProvider)); }, ts::neverRetry);

int pendingReviewCount(const ts::AsyncValue<PatchStats> &stats)
{
    return stats.isData() ? stats.value().pendingCount : 0;
}

} // namespace assistant
