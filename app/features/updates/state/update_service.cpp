/*
 * Asks the server for the current version manifest and turns the reply into an update status. A
 * check first consults the stored time of the last one, then obtains the device's rollout cohort,
 * sends the request under a time-out and lets the cohort, manifest and running version decide the
 * status. The last check time and the cohort live in the preference store, so they carry over
 * between runs. Failures inside a check end as a logged checkFailed result.
 */
#include "app/features/updates/state/update_service.h"

#include "app/core/api/api_error.h"
#include "app/core/api/http_client.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/time/clock.h"

#include <QRandomGenerator>

#include <stdexcept>

namespace updates {

namespace {

qint64 nowMilliseconds()
{
    return toolkit::time::clock().now().microsecondsSinceEpoch() / 1000;
}

bool carries(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

QCoro::Task<models::AppVersionInfo> fetchUpdateManifest(std::shared_ptr<UpdateRepository> repository, qint64 cohort,
                                                       std::shared_ptr<api::CancelToken> cancel)
{
    api::RequestOptions options;
    options.queryParameters = {{QStringLiteral("platform"), QStringLiteral("linux")},
                               {QStringLiteral("channel"), QStringLiteral("stable")},
                               {QStringLiteral("cohort"), QString::number(cohort)}};
    options.cancelToken = std::move(cancel);
    QCoro::Task<api::ApiResponse> call =
        api::guardApi(repository->client->get(QStringLiteral("/api/v1/app/version"), std::move(options)));
    const api::ApiResponse reply = co_await std::move(call);
    co_return api::decodeReply<models::AppVersionInfo>(reply.data, QStringLiteral("update manifest"));
}

UpdateService::UpdateService(std::shared_ptr<UpdateRepository> repository, toolkit::prefs::PreferenceStore *prefs,
                             QString currentVersion, std::chrono::milliseconds timeout)
    : m_repository(std::move(repository)), m_prefs(prefs), m_currentVersion(std::move(currentVersion)),
      m_timeout(timeout)
{
}

bool UpdateService::isThrottled() const
{
    try {
        if (!m_prefs)
            throw std::runtime_error("no preference store");
        const std::optional<qint64> last = m_prefs->getInt(QString::fromLatin1(kLastUpdateCheckKey));
        // With no stored time the check goes ahead. A check 23 hours old (82,800,000 ms) is below
        // the 86,400,000 ms interval and throttles; one exactly 24 hours old does not.
        return last && nowMilliseconds() - *last < kCheckInterval.count();
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[UpdateService] throttle read failed: ") + QString::fromUtf8(error.what()));
        // An unreadable time counts as not throttled, so a broken store costs an extra request
        // rather than blocking checks.
        return false;
    }
}

void UpdateService::markChecked()
{
    try {
        if (!m_prefs)
            throw std::runtime_error("no preference store");
        m_prefs->setInt(QString::fromLatin1(kLastUpdateCheckKey), nowMilliseconds());
    } catch (const std::exception &error) {
        // A failed write is only logged: the check it belongs to still delivers its result, and
        // the next one is simply not held back by it.
        appLog(QStringLiteral("[UpdateService] mark-checked write failed: ") + QString::fromUtf8(error.what()));
    }
}

qint64 UpdateService::rolloutCohort()
{
    if (!m_prefs)
        throw std::runtime_error("no preference store for the rollout cohort");
    const QString key = QString::fromLatin1(kRolloutCohortKey);
    const std::optional<qint64> stored = toolkit::prefs::ignoringMistyped([&] { return m_prefs->getInt(key); });
    // A missing or out-of-range value falls through to a new draw, so callers can rely on 0 to 99.
    if (stored && *stored >= 0 && *stored < 100)
        return *stored;
    // bounded(100) excludes its upper end. The number is stored before it is returned, which keeps
    // the device in the same cohort on later checks.
    const qint64 drawn = QRandomGenerator::global()->bounded(100);
    m_prefs->setInt(key, drawn);
    return drawn;
}

QCoro::Task<UpdateCheckResult> UpdateService::check(bool force)
{
    const auto guard = m_lifetime.guard();
    if (!force && isThrottled())
        co_return UpdateCheckResult{};
    std::exception_ptr failure;
    UpdateCheckResult result;
    bool timedOut = false;
    try {
        const qint64 cohort = rolloutCohort();
        // The whole request, answer included, gets the time-out: the shared client's retries too.
        auto cancel = std::make_shared<api::CancelToken>();
        toolkit::time::Timer timeout;
        // The flag is declared outside the try block, so it outlives the timer that refers to it
        // and can still be read when the failure is described.
        timeout.start(std::chrono::duration_cast<std::chrono::microseconds>(m_timeout), [cancel, &timedOut] {
            timedOut = true;
            cancel->cancel(QStringLiteral("timed out"));
        });
        QCoro::Task<models::AppVersionInfo> fetching = fetchUpdateManifest(m_repository, cohort, cancel);
        const models::AppVersionInfo info = co_await std::move(fetching);
        if (!guard)
            co_return UpdateCheckResult{models::UpdateStatus::checkFailed, std::nullopt};
        // Marked only after a reply was received and decoded, so a network failure does not use up
        // the day. It comes before the digest test below, so an offer refused there still counts
        // as a check.
        markChecked();
        result.status = models::decideUpdateStatus(cohort, info, m_currentVersion);
        if (result.status == models::UpdateStatus::optional || result.status == models::UpdateStatus::forced) {
            // Only offers are held to this; an up-to-date reply may lack both fields. The throw
            // lands in the catch below and becomes checkFailed.
            if (!carries(info.sha256) || !carries(info.signature))
                throw std::runtime_error("the offered update carries no SHA-256 digest or no signature");
            result.info = info;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return result;
    // A time-out surfaces as the cancelled request's exception, so the flag supplies the clearer
    // reason: 12000 ms reads as "within 12 s".
    const QString reason = timedOut ? QStringLiteral("the server did not answer within %1 s").arg(m_timeout.count() / 1000)
                                    : toolkit::async::describeException(failure);
    appLog(QStringLiteral("[UpdateService] check failed (non-fatal): ") + reason);
    co_return UpdateCheckResult{models::UpdateStatus::checkFailed, std::nullopt};
}

} // namespace updates
