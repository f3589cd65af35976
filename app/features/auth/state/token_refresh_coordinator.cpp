/*
 * Trades a refresh token for a new pair and stores that pair. refreshOnce starts or joins a
 * flight; runFlight drives refresh, which picks the token to present, and requestRefresh sends it
 * and passes a good reply to persistTokens. The session generation ties the steps together: each
 * takes the number it began with, and a result or write whose number no longer matches is dropped.
 * No member is guarded by a lock, so calls and resumptions belong on one thread.
 */
#include "app/features/auth/state/token_refresh_coordinator.h"

#include "app/core/api/http_client.h"
#include "app/features/auth/state/error_text.h"
#include "app/features/auth/state/out_of_process_tokens.h"
#include "app/models/exceptions.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <algorithm>

namespace auth {

namespace {

using toolkit::json::Json;

const QString kCoordinatorTag = QStringLiteral("[TokenRefreshCoordinator] ");

TokenRefreshResult outcomeOnly(RefreshOutcome outcome)
{
    return TokenRefreshResult{outcome, {}, {}};
}

// Thrown for a 200 reply without usable tokens. It is not an HttpError, so requestRefresh answers
// transient instead of treating the token as refused.
class MalformedRefreshReply final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No value for a body that is not an object, a missing member or one that is not a string; an
// empty string still counts as present.
std::optional<QString> textMember(const Json &body, const char *key)
{
    const Json *value = body.is_object() ? toolkit::json::member(body, key) : nullptr;
    if (!value || !value->is_string())
        return std::nullopt;
    return toolkit::json::toQString(value->get<std::string>());
}

} // namespace

QString refreshOutcomeName(RefreshOutcome outcome)
{
    switch (outcome) {
    case RefreshOutcome::refreshed:
        return QStringLiteral("refreshed");
    case RefreshOutcome::rejected:
        return QStringLiteral("rejected");
    case RefreshOutcome::transient:
        return QStringLiteral("transient");
    }
    return {};
}

TokenRefreshCoordinator::TokenRefreshCoordinator(std::shared_ptr<api::HttpClient> refreshClient,
                                                 std::shared_ptr<SecureStorageService> storage)
    : m_client(std::move(refreshClient)), m_storage(std::move(storage))
{
    // The chain starts out as already finished; otherwise the first persistChained would wait
    // forever.
    m_writeChain.set(true);
}

void TokenRefreshCoordinator::invalidate()
{
    // Cancels nothing by itself. Running requests go on, and their results are discarded when the
    // number is compared.
    ++m_sessionGeneration;
}

QCoro::Task<TokenRefreshResult>
TokenRefreshCoordinator::refreshOnce(std::optional<QString> refreshToken,
                                     std::optional<models::User> user)
{
    // Keeps the coordinator alive while suspended, which requires that it is owned by a
    // shared_ptr.
    auto self = shared_from_this();
    const std::uint64_t generation = m_sessionGeneration;
    // A refresh begun for an earlier session is not shared: its pair is not this session's.
    SharedResult<TokenRefreshResult> flight;
    // A caller that joins gets the running request's answer; its own token and user go unused.
    if (m_inFlight && m_inFlightGeneration == generation) {
        flight = *m_inFlight;
    } else {
        // Stored before the start, because runFlight may finish before runDetached returns and
        // clears m_inFlight itself. Stored afterwards, a finished flight would stay and be handed
        // to later callers.
        m_inFlight = flight;
        m_inFlightGeneration = generation;
        toolkit::async::runDetached(runFlight(flight, std::move(refreshToken), std::move(user)),
                                    kCoordinatorTag);
    }
    TokenRefreshResult result = co_await flight.wait();
    // Started at generation 4 with a sign-out making it 5 during the wait, even a refreshed result
    // is turned into transient without tokens.
    if (self->m_sessionGeneration != generation)
        co_return outcomeOnly(RefreshOutcome::transient);
    co_return result;
}

QCoro::Task<> TokenRefreshCoordinator::runFlight(SharedResult<TokenRefreshResult> flight,
                                                 std::optional<QString> refreshToken,
                                                 std::optional<models::User> user)
{
    auto self = shared_from_this();
    // The answer when refresh throws: waiters are still released, and an unexpected error never
    // counts as a rejection.
    TokenRefreshResult result = outcomeOnly(RefreshOutcome::transient);
    try {
        result = co_await refresh(std::move(refreshToken), std::move(user));
    } catch (...) {
        appLog(kCoordinatorTag + QStringLiteral("refresh failed: ") + describeCurrentError());
    }
    // After an invalidate the slot may already hold a newer flight, which must stay. The slot is
    // emptied before the result is set, so that a waiter resumed by it can start a new refresh and
    // not join this finished one.
    if (m_inFlight && m_inFlight->sameAs(flight))
        m_inFlight.reset();
    flight.set(std::move(result));
}

bool TokenRefreshCoordinator::remembersRejection(const QString &refreshToken) const
{
    if (!m_lastRejected || *m_lastRejected != refreshToken || !m_rejectedAtMicros)
        return false;
    // Monotonic time, so changing the system clock neither shortens nor extends the memory. At 299
    // s the token is still refused locally; at exactly 300 s it is sent again.
    const std::int64_t elapsed = toolkit::time::clock().monotonicMicros() - *m_rejectedAtMicros;
    return elapsed < std::chrono::microseconds(kRejectionMemory).count();
}

QCoro::Task<std::optional<StoredSession>> TokenRefreshCoordinator::readStoredSession()
{
    // A failed read counts as no stored session, and refresh then falls back to the caller's
    // token.
    try {
        const SessionReadResult read = co_await m_storage->readSession();
        if (read.isFound())
            co_return read.session();
    } catch (...) {
        appLog(kCoordinatorTag + QStringLiteral("storage read failed: ") + describeCurrentError());
    }
    co_return std::nullopt;
}

QCoro::Task<TokenRefreshResult>
TokenRefreshCoordinator::refresh(std::optional<QString> callerToken,
                                 std::optional<models::User> callerUser)
{
    // Taken before the first await, so a session change during the storage read already makes the
    // later writes decline.
    const std::uint64_t generation = m_sessionGeneration;
    const std::optional<StoredSession> stored = co_await readStoredSession();
    // The caller's token counts only when no session is stored. A stored session with an empty
    // token is not replaced by it and ends as rejected without a request.
    std::optional<QString> token = stored ? std::optional(stored->refreshToken) : callerToken;
    if (!token || token->isEmpty())
        co_return outcomeOnly(RefreshOutcome::rejected);
    // Comes from storage alone; with the caller's token in use there is no user id to compare
    // against.
    const std::optional<QString> userId =
        stored ? std::optional(stored->user.id) : std::optional<QString>();
    const TokenPair current{stored ? stored->accessToken : QString(), *token};
    const std::optional<TokenPair> other = co_await readOutOfProcessTokens();
    if (const auto newer = adoptNewerRotation(current, userId, other)) {
        appLog(kCoordinatorTag + QStringLiteral("presenting out-of-process rotation"));
        token = newer->refreshToken;
    }
    // Checked after the adoption above, so that the remembered rejection of an old token does not
    // block a newer one from another process.
    if (remembersRejection(*token))
        co_return outcomeOnly(RefreshOutcome::rejected);

    const std::optional<models::User> user = stored ? std::optional(stored->user) : callerUser;
    TokenRefreshResult result = co_await requestRefresh(*token, generation, user, userId, true);
    // A transient result changes nothing here: an earlier rejection stays remembered.
    if (result.outcome == RefreshOutcome::rejected) {
        m_lastRejected = *token;
        m_rejectedAtMicros = toolkit::time::clock().monotonicMicros();
    } else if (result.outcome == RefreshOutcome::refreshed) {
        m_lastRejected.reset();
        m_rejectedAtMicros.reset();
    }
    co_return result;
}

QCoro::Task<TokenRefreshResult>
TokenRefreshCoordinator::requestRefresh(QString refreshToken, std::uint64_t generation,
                                        std::optional<models::User> user,
                                        std::optional<QString> userId, bool secondLookAllowed)
{
    // Failures are only noted in the handlers and acted on after them, because C++ forbids
    // co_await inside a catch block and the second look has to be awaited.
    std::optional<int> failedStatus;
    bool transportFailed = false;
    QString otherFailure;
    try {
        Json body = Json::object();
        body["refresh_token"] = toolkit::json::toStd(refreshToken);
        const QString path = QStringLiteral("/auth/refresh");
        const api::ApiResponse reply = co_await m_client->post(path, body);
        if (reply.statusCode != 200)
            co_return outcomeOnly(RefreshOutcome::transient);
        const std::optional<QString> access = textMember(reply.body(), "access_token");
        const std::optional<QString> refreshed = textMember(reply.body(), "refresh_token");
        if (!access || !refreshed)
            throw MalformedRefreshReply("the refresh reply lacks access_token or refresh_token");
        // persistTokens catches a failed write and retries it in the background, so the new pair
        // is returned as refreshed even if storage has not taken it yet.
        co_await persistTokens(*access, generation, user, *refreshed);
        co_return TokenRefreshResult{RefreshOutcome::refreshed, *access, *refreshed};
    } catch (const api::HttpError &error) {
        transportFailed = true;
        // Other kinds of HttpError leave failedStatus empty and end as transient.
        if (error.kind() == api::HttpErrorKind::badResponse)
            failedStatus = error.statusCode();
    } catch (...) {
        otherFailure = describeCurrentError();
    }
    if (!transportFailed) {
        appLog(kCoordinatorTag + QStringLiteral("refresh failed: ") + otherFailure);
        co_return outcomeOnly(RefreshOutcome::transient);
    }
    // Only these statuses count as a refusal of the token. A 503, or no status at all, is
    // transient.
    if (failedStatus && (*failedStatus == 400 || *failedStatus == 401 || *failedStatus == 403)) {
        if (secondLookAllowed)
            co_return co_await recheckRotation(refreshToken, generation, user, userId);
        co_return outcomeOnly(RefreshOutcome::rejected);
    }
    co_return outcomeOnly(RefreshOutcome::transient);
}

QCoro::Task<TokenRefreshResult>
TokenRefreshCoordinator::recheckRotation(QString refreshToken, std::uint64_t generation,
                                         std::optional<models::User> user,
                                         std::optional<QString> userId)
{
    // Another process may have used this token and received a new pair just before. If A was
    // refused and B is found here, B is sent once; passing false makes a refusal of B final, so
    // the two methods cannot call each other endlessly.
    const std::optional<TokenPair> other = co_await readOutOfProcessTokens();
    if (other && other->refreshToken != refreshToken && jwtSubjectExpiry(*other, userId)) {
        appLog(kCoordinatorTag + QStringLiteral("rejection superseded by rotation"));
        co_return co_await requestRefresh(other->refreshToken, generation, user, userId, false);
    }
    co_return outcomeOnly(RefreshOutcome::rejected);
}

QCoro::Task<> TokenRefreshCoordinator::persistTokens(QString accessToken, std::uint64_t generation,
                                                     std::optional<models::User> user,
                                                     QString refreshToken)
{
    m_writes.renew();
    // renew has just voided the guards of earlier persists, which ends their retries. This one is
    // taken before any await, so that a later persist can void it in turn.
    const toolkit::async::Lifetime::Guard latestWrite = m_writes.guard();
    QString failure;
    try {
        co_await persistChained(accessToken, generation, user, refreshToken);
        co_return;
    } catch (...) {
        failure = describeCurrentError();
    }
    appLog(kCoordinatorTag + QStringLiteral("token persist failed: ") + failure);
    // Given a weak pointer, so waiting retries do not keep the coordinator alive.
    toolkit::async::runDetached(retryPersist(weak_from_this(), accessToken, generation, user,
                                             refreshToken, latestWrite),
                                kCoordinatorTag);
}

QCoro::Task<TokenPersistOutcome>
TokenRefreshCoordinator::persistChained(QString accessToken, std::uint64_t generation,
                                        std::optional<models::User> user, QString refreshToken)
{
    auto self = shared_from_this();
    const SharedResult<bool> previous = m_writeChain;
    SharedResult<bool> mine;
    // Swapped in before the first suspension, which makes call order the write order: with jobs A,
    // B and C, B waits for A's marker and C for B's. An older pair therefore cannot overwrite a
    // newer one.
    m_writeChain = mine;
    co_await previous.wait();
    std::exception_ptr failure;
    TokenPersistOutcome outcome = TokenPersistOutcome::declinedStaleSession;
    try {
        outcome = co_await writeTokens(accessToken, generation, user, refreshToken);
    } catch (...) {
        // Held back until mine is set; leaving by exception here would keep the next job waiting
        // for good.
        failure = std::current_exception();
    }
    // The next job runs whatever became of this one.
    mine.set(true);
    if (failure)
        std::rethrow_exception(failure);
    co_return outcome;
}

QCoro::Task<TokenPersistOutcome>
TokenRefreshCoordinator::writeTokens(QString accessToken, std::uint64_t generation,
                                     std::optional<models::User> user, QString refreshToken)
{
    // The wait in the chain may have outlasted the session, so the number is compared again before
    // storage is touched.
    if (m_sessionGeneration != generation)
        co_return TokenPersistOutcome::declinedStaleSession;
    // Weak, so the callback handed to storage does not prolong the coordinator's life; a destroyed
    // coordinator counts as no longer current.
    std::weak_ptr<TokenRefreshCoordinator> weak = weak_from_this();
    // Named, not a temporary of the co_await: GCC 12 may destroy those twice.
    const std::function<bool()> stillCurrent = [weak, generation] {
        auto self = weak.lock();
        return self && self->m_sessionGeneration == generation;
    };
    const TokenPersistOutcome outcome =
        co_await m_storage->updateTokens(accessToken, user, refreshToken, stillCurrent);
    // Other processes get the pair only after storage has accepted it.
    if (isPersistSuccess(outcome))
        co_await shareTokensWithOtherProcesses(accessToken, refreshToken);
    else
        appLog(kCoordinatorTag + QStringLiteral("token persist declined: ") + toString(outcome));
    co_return outcome;
}

QCoro::Task<> TokenRefreshCoordinator::retryPersist(std::weak_ptr<TokenRefreshCoordinator> weak,
                                                    QString accessToken, std::uint64_t generation,
                                                    std::optional<models::User> user,
                                                    QString refreshToken,
                                                    toolkit::async::Lifetime::Guard latestWrite)
{
    // Doubles after each failure up to the cap: 250, 500, 1000, 2000, 4000, then 5000 ms. Fifteen
    // attempts thus spend 57.75 s sleeping, plus the time of the writes.
    std::chrono::milliseconds delay(250);
    for (int attempt = 0; attempt < kPersistAttempts; ++attempt) {
        co_await sleepFor(delay);
        // Locked after the sleep and released at the end of each round. The retries stop when the
        // coordinator is gone, a newer persist has begun or the session has changed.
        auto self = weak.lock();
        if (!self || !latestWrite || self->m_sessionGeneration != generation)
            co_return;
        QString failure;
        try {
            co_await self->persistChained(accessToken, generation, user, refreshToken);
            // A declined write does not throw, so it ends the retries just as a successful one
            // does.
            co_return;
        } catch (...) {
            failure = describeCurrentError();
        }
        appLog(kCoordinatorTag + QStringLiteral("token persist retry failed: ") + failure);
        delay = std::min(delay * 2, std::chrono::milliseconds(5000));
    }
    appLog(kCoordinatorTag
           + QStringLiteral("token persist abandoned after 15 attempts; session is memory-only "
                            "until restart"));
}

} // namespace auth
