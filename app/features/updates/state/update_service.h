#pragma once
// The question half of updates: which version the server offers this platform and channel,
// against the running version, through a staged rollout by a stable per-device cohort, at most
// once a day unless forced.

#include "app/models/app_version.h"
#include "toolkit/async/lifetime.h"

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace api {
class CancelToken;
class HttpClient;
}
namespace toolkit::prefs {
class PreferenceStore;
}

namespace updates {

inline constexpr char kLastUpdateCheckKey[] = "last_update_check_ms";
inline constexpr char kRolloutCohortKey[] = "update_rollout_cohort";
inline constexpr std::chrono::milliseconds kCheckInterval = std::chrono::hours(24);
inline constexpr std::chrono::milliseconds kManifestTimeout = std::chrono::seconds(12);

// The shared API client the manifest is asked of.
struct UpdateRepository {
    std::shared_ptr<api::HttpClient> client;
};

// GET "/api/v1/app/version" for "linux", "stable" and the cohort. Throws ApiRequestError for a
// failed request and the record reader's error for a reply it cannot read.
QCoro::Task<models::AppVersionInfo> fetchUpdateManifest(std::shared_ptr<UpdateRepository> repository, qint64 cohort,
                                                       std::shared_ptr<api::CancelToken> cancel = nullptr);

struct UpdateCheckResult {
    models::UpdateStatus status = models::UpdateStatus::upToDate;
    // With optional and forced only.
    std::optional<models::AppVersionInfo> info;
};

class UpdateService final {
public:
    // `prefs` (device-wide) outlives the service; `currentVersion` is the running program's.
    UpdateService(std::shared_ptr<UpdateRepository> repository, toolkit::prefs::PreferenceStore *prefs,
                  QString currentVersion, std::chrono::milliseconds timeout = kManifestTimeout);

    // Never throws: every failure is logged and answered checkFailed. An offered update that
    // carries no digest or no signature is such a failure (its bundle could not be trusted).
    QCoro::Task<UpdateCheckResult> check(bool force = false);

    // Whether the last check that reached the server is less than a day old.
    [[nodiscard]] bool isThrottled() const;
    void markChecked();
    // This device's cohort, 0 to 99, drawn and stored once; throws when it cannot be stored.
    [[nodiscard]] qint64 rolloutCohort();

private:
    std::shared_ptr<UpdateRepository> m_repository;
    toolkit::prefs::PreferenceStore *m_prefs;
    QString m_currentVersion;
    std::chrono::milliseconds m_timeout;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace updates
