#include "app/features/auth/state/server_notice.h"

#include "app/components/feedback/state/status_banner_state.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/api_config.h"
#include "app/core/sync/sync_service_units.h"
#include "toolkit/log/log.h"

#include <stdexcept>

namespace auth {

namespace ts = toolkit::state;

const ts::ComputedUnit<ServerNotice> serverNoticeProvider(
    QStringLiteral("serverNoticeProvider"), ts::Life::Dropped, [](ts::Ref) {
        return ServerNotice{api::isCustomServer(), api::serverHostLabel(), !api::isServerUrlLocked()};
    });

void resetToDefaultServer(ts::Container &container)
{
    if (api::isServerUrlLocked())
        throw std::logic_error("The server URL is locked by VARNOSET_SERVER_URL for this build.");
    api::ApiConfig::resetToDefault();
    try {
        if (const auto preferences = container.read(core::sync::sharedPreferencesProvider))
            preferences->remove(QStringLiteral("server_url"));
    } catch (const std::exception &error) {
        // The default is in force now; a stale key would bring the old server back next start.
        appLog(QStringLiteral("[AuthState] Could not remove server_url (continuing): ")
               + QString::fromUtf8(error.what()));
    }
    shareServerUrl(api::ApiConfig::baseUrl());
    container.invalidate(api::apiClientProvider);
    container.invalidate(serverNoticeProvider);
    container.invalidate(feedback::statusBannersStateProvider);
    // The notices hide within the click, not a turn later.
    container.flush();
}

void shareServerUrl(const QString &)
{
}


} // namespace auth
