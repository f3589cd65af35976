/*
 * Gathers what the status banners need into one snapshot and words their texts. The unit reads the
 * server settings and the clock, watches the offline indicator and, only while offline, asks the
 * cache for its newest entry; offlineBannerShown then weighs that entry's age. The text functions
 * hold no state and work from the values they are given.
 */
#include "app/components/feedback/state/status_banner_state.h"

#include "app/core/api/api_config.h"
#include "app/core/services/version_relative_time.h"
#include "app/core/storage/entity_cache.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/offline_indicator_state.h"

#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

namespace feedback {

bool offlineBannerShown(bool connectionOffline, const std::optional<Timestamp> &lastSynced,
                        const Timestamp &now)
{
    if (!connectionOffline)
        return false;
    if (!lastSynced)
        return true;
    // Both sides are in microseconds: 600 s becomes 600,000,000. An entry exactly that old still
    // hides the banner; one microsecond more shows it.
    const std::int64_t limit = std::chrono::microseconds(kRecentSyncAge).count();
    return lastSynced->microsecondsUntil(now) > limit;
}

QString customServerBannerText(const QString &host)
{
    return QStringLiteral("Custom server, ") + host;
}

QString customServerBannerLabel(const QString &host)
{
    return QStringLiteral("Warning: connected to non-default server ") + host;
}

QString offlineBannerText(const std::optional<Timestamp> &lastSynced, const Timestamp &now)
{
    if (!lastSynced)
        return QStringLiteral("Offline, not synced yet");
    return QStringLiteral("Offline, last synced ") + services::versionRelativeTimeLabel(*lastSynced, now);
}

const toolkit::state::ComputedUnit<StatusBannersState> statusBannersStateProvider{
    QStringLiteral("statusBannersStateProvider"), toolkit::state::Life::Dropped,
    [](toolkit::state::Ref ref) {
        StatusBannersState state;
        state.customServer = api::isCustomServer();
        state.serverHost = api::serverHostLabel();
        // Read once and kept, so the 10-minute rule and the age in the text can share the same
        // moment.
        state.checkedAt = toolkit::time::clock().now();
        const bool connectionOffline = ref.watch(core::sync::offlineIndicatorProvider).offline;
        if (connectionOffline) {
            // The cache is asked only while offline: online, its age changes nothing.
            try {
                // A null cache leaves lastSynced empty, just as a throw does, and offline that
                // counts as not synced yet: the banner shows.
                if (const std::shared_ptr<storage::EntityCache> cache = ref.watch(storage::entityCacheProvider))
                    state.lastSynced = cache->newestStoredAt();
            } catch (const std::exception &error) {
                appLog(QStringLiteral("[StatusBanners] No cache to read (continuing): ")
                       + QString::fromUtf8(error.what()));
            }
        }
        state.offline = offlineBannerShown(connectionOffline, state.lastSynced, state.checkedAt);
        // A hidden banner carries no sync time, so lastSynced is set only when its age is there to
        // be shown.
        if (!state.offline)
            state.lastSynced.reset();
        return state;
    }};

} // namespace feedback
