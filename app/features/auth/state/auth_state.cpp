/*
 * Holds the signed-in state and carries it through start-up, resume, token refresh, sign-in and
 * sign-out, on top of the storage, client and coordinator units defined first. At start-up the
 * stored session is shown without the network, and only then are its tokens compared with those of
 * other processes and refreshed if needed. A sign-in or sign-out switches the session scope and
 * the state before it waits for storage or the server. Since the session or the unit may end
 * during a wait, the coroutines hold the object alive and test the lifetime guard and the state
 * again before they change anything more.
 */
#include "app/features/auth/state/auth_state.h"

#include "app/features/auth/auth_module.h"

#include "app/core/api/api_client.h"
#include "app/core/api/api_config.h"
#include "app/core/session/session_scope_units.h"
#include "app/core/sync/pending_saves.h"
#include "app/features/auth/state/error_text.h"
#include "app/features/auth/state/jwt.h"
#include "app/features/auth/state/out_of_process_tokens.h"
#include "app/features/auth/state/sign_out_steps.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/memory/allocator.h"
#include "toolkit/time/clock.h"

#include <QStandardPaths>
#include <QTimer>

namespace auth {

namespace ts = toolkit::state;

namespace {

const QString kNotifierTag = QStringLiteral("[AuthStateNotifier] ");

AuthState signedOutState()
{
    return AuthState{AuthStatus::unauthenticated, std::nullopt, std::nullopt, std::nullopt};
}

AuthState authenticatedState(const QString &access, const QString &refresh,
                             const models::User &user)
{
    return AuthState{AuthStatus::authenticated, user, access, refresh};
}

// Whole milliseconds, cut off: 1999 microseconds give 1. The monotonic clock keeps the figure from
// jumping when the system time is set.
std::int64_t elapsedMs(std::int64_t startMicros)
{
    return (toolkit::time::clock().monotonicMicros() - startMicros) / 1000;
}

QString baseUrlOf(const AuthEnvironment &env)
{
    return env.baseUrl ? env.baseUrl() : api::ApiConfig::baseUrl();
}

} // namespace

const ts::NotifierUnit<AuthEnvironmentNotifier> authEnvironmentProvider(
    QStringLiteral("authEnvironmentProvider"), ts::Life::Kept);

const ts::ComputedUnit<std::shared_ptr<SecureStore>> secureStorageProvider(
    QStringLiteral("secureStorageProvider"), ts::Life::Kept,
    [](ts::Ref ref) -> std::shared_ptr<SecureStore> {
        const auto env = ref.watch(authEnvironmentProvider);
        if (env->secureStore)
            return env->secureStore;
        return makeDefaultSecureStore(
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    });

const ts::ComputedUnit<std::shared_ptr<SecureStorageService>> secureStorageServiceProvider(
    QStringLiteral("secureStorageServiceProvider"), ts::Life::Kept,
    [](ts::Ref ref) -> std::shared_ptr<SecureStorageService> {
        const auto env = ref.watch(authEnvironmentProvider);
        // A borrowed service returns before secureStorageProvider is watched, so this unit opens
        // no store of its own in that case.
        if (env->sessionStorage)
            return env->sessionStorage;
        const auto store = ref.watch(secureStorageProvider);
        // Hands over the function and not its result, so the service can ask for the address again
        // later.
        std::function<QString()> baseUrl = env->baseUrl;
        if (!baseUrl)
            baseUrl = [] { return api::ApiConfig::baseUrl(); };
        return std::make_shared<SecureStorageService>(
            store, std::move(baseUrl), env->legacyBaseUrl.value_or(api::ApiConfig::defaultBaseUrl()));
    });

const ts::ComputedUnit<std::shared_ptr<api::HttpClient>> authRefreshClientProvider(
    QStringLiteral("authRefreshClientProvider"), ts::Life::Kept,
    [](ts::Ref ref) -> std::shared_ptr<api::HttpClient> {
        const auto env = ref.watch(authEnvironmentProvider);
        // The address is read once, when the client is built; a different base URL takes effect
        // only when this unit is computed again.
        return std::make_shared<api::AuthRefreshClient>(baseUrlOf(*env));
    });

const ts::ComputedUnit<std::shared_ptr<TokenRefreshCoordinator>> tokenRefreshCoordinatorProvider(
    QStringLiteral("tokenRefreshCoordinatorProvider"), ts::Life::Kept,
    [](ts::Ref ref) -> std::shared_ptr<TokenRefreshCoordinator> {
        // With a borrowed coordinator neither the client nor the storage unit is watched here, and
        // the refreshes of both windows go through one object.
        if (const auto env = ref.watch(authEnvironmentProvider); env->refreshCoordinator)
            return env->refreshCoordinator;
        return std::make_shared<TokenRefreshCoordinator>(ref.watch(authRefreshClientProvider),
                                                         ref.watch(secureStorageServiceProvider));
    });

const ts::NotifierUnit<AuthStateNotifier> authStateProvider(QStringLiteral("authStateProvider"),
                                                            ts::Life::Kept);

// The status alone is not enough: after a true result the user and the access token may be
// dereferenced. The refresh token is not tested.
bool isSignedIn(const AuthState &state)
{
    return state.status == AuthStatus::authenticated && state.user && state.accessToken;
}

// The caller depends on the whole auth state, so a change of tokens reaches it too, although the
// id it gets stays the same.
std::optional<QString> watchSignedInUserId(const ts::Ref &ref)
{
    const AuthState state = ref.watch(authStateProvider);
    return isSignedIn(state) ? std::optional(state.user->id) : std::nullopt;
}

// ---- plumbing ---------------------------------------------------------------------------

const AuthHooks &AuthStateNotifier::hooks() const
{
    // The reference points into the environment that the unit holds. Code that awaits copies what
    // it needs first, as logout() does, because the environment may be replaced meanwhile.
    return ref().read(authEnvironmentProvider)->hooks;
}

// Reads and does not watch, as do the accessors around it: a watch would rebuild this notifier
// when the unit changes, and build() would start another restore.
std::shared_ptr<SecureStorageService> AuthStateNotifier::storage() const
{
    return ref().read(secureStorageServiceProvider);
}

std::shared_ptr<TokenRefreshCoordinator> AuthStateNotifier::coordinator() const
{
    return ref().read(tokenRefreshCoordinatorProvider);
}

std::shared_ptr<api::HttpClient> AuthStateNotifier::refreshClient() const
{
    return ref().read(authRefreshClientProvider);
}

std::shared_ptr<session::SessionScopeSource> AuthStateNotifier::scopeSource() const
{
    return ref().read(session::sessionScopeProvider);
}

// The scope ends first, so whoever reacts to the signed-out state already finds the session over.
// Stored tokens are not touched; callers clear them where that is wanted.
void AuthStateNotifier::setSignedOut()
{
    scopeSource()->endSession();
    setState(signedOutState());
}

QCoro::Task<> AuthStateNotifier::restoreResult() const
{
    // Waits on a copy that shares the result, so the wait does not lean on this object staying
    // alive.
    const SharedResult<bool> restore = m_restore;
    co_await restore.wait();
}

// ---- restore ----------------------------------------------------------------------------

AuthState AuthStateNotifier::build()
{
    appLog(kNotifierTag + QStringLiteral("build()"));
    toolkit::async::runDetached(restoreSession(), kNotifierTag);
    // This default state stands until the restore decides. Its unknown status is what
    // restoreSession() tests to learn whether a sign-in came first.
    return AuthState{};
}

// Called when no stored session proves whose cache this is: a scope that was set earlier is taken
// back. Without a cache or a scope it does nothing.
void AuthStateNotifier::dropUnprovenCacheScope()
{
    const auto &cache = hooks().cache;
    if (!cache || !cache->hasUserScope())
        return;
    appLog(kNotifierTag + QStringLiteral("dropping unproven cache scope"));
    cache->clearScope();
}

QCoro::Task<> AuthStateNotifier::warmUpCache()
{
    const auto cache = hooks().cache;
    if (!cache)
        co_return;
    // Whichever ends first: the warm-up or its 400 ms bound.
    SharedResult<bool> done;
    // Takes the cache and the result as parameters and captures nothing: captures would live in
    // the lambda object, which is gone once this function returns, while a slow warm-up still
    // runs.
    auto warm = [](std::shared_ptr<SessionCacheScope> c, SharedResult<bool> d) -> QCoro::Task<> {
        try {
            co_await c->warmUp();
        } catch (...) {
        }
        // Both sides test before they set, so the later one does nothing. A warm-up of 120 ms sets
        // the result and the timer finds it ready; with one of 900 ms the timer sets it at 400 and
        // the warm-up finishes in the background. A failed warm-up counts as finished.
        if (!d.isReady())
            d.set(true);
    };
    toolkit::async::runDetached(warm(cache, done), kNotifierTag);
    if (!done.isReady()) {
        toolkit::time::timers().start(std::chrono::milliseconds(400), [done]() mutable {
            if (!done.isReady())
                done.set(false);
        });
    }
    co_await done.wait();
}

QCoro::Task<> AuthStateNotifier::restoreSession()
{
    // Keeps the object from being freed while the coroutine is suspended. It does not keep the
    // unit in use, which is what the guard tells.
    auto self = shared_from_this();
    const auto guard = lifetime();
    // Out of the build: the build's own state must be in place before the restore sets one.
    co_await YieldToEventLoop{};
    const std::int64_t start = toolkit::time::clock().monotonicMicros();
    bool failed = false;
    QString failure;
    try {
        if (!guard) {
            // Each way out has to complete m_restore, the early returns included, or the waiters
            // in restoreResult() would never go on.
            m_restore.set(true);
            co_return;
        }
        const auto service = storage();
        SessionReadResult result = co_await service->readSession();
        appLog(kNotifierTag + QStringLiteral("storage load ") + QString::number(elapsedMs(start))
               + QStringLiteral("ms (") + result.kindName() + QLatin1Char(')'));
        // An unreadable store gets one more try after a pause. If it still cannot be read, the
        // user is signed out below, but nothing is deleted from storage here, so a later start may
        // still find the session.
        if (result.kind() == SessionReadResult::Kind::unreadable) {
            co_await sleepFor(std::chrono::milliseconds(250));
            result = co_await service->readSession();
        }
        if (!guard) {
            m_restore.set(true);
            co_return;
        }
        // A sign-in that ended during the read wins over what storage held.
        if (state().status != AuthStatus::unknown) {
            m_restore.set(true);
            co_return;
        }
        if (!result.isFound()) {
            appLog(kNotifierTag + QStringLiteral("no session: ") + result.kindName());
            dropUnprovenCacheScope();
            setSignedOut();
            m_restore.set(true);
            co_return;
        }
        const StoredSession session = *result.session();
        // The scope is set ahead of the warm-up, so that the cache is loaded for this user.
        if (const auto &cache = hooks().cache)
            cache->setScope(session.user.id);
        co_await warmUpCache();
        // The warm-up may have taken up to 400 ms, long enough for a sign-in to finish; its state
        // is then left alone.
        if (!guard || state().status != AuthStatus::unknown) {
            m_restore.set(true);
            co_return;
        }
        // Set, like the scope, before the state changes, so that whoever reacts to the new state
        // finds both in place.
        m_restoredFromStorage = true;
        scopeSource()->startSession(session.user.id);
        setState(authenticatedState(session.accessToken, session.refreshToken, session.user));
        appLog(kNotifierTag + QStringLiteral("authenticated ") + QString::number(elapsedMs(start))
               + QStringLiteral("ms (local only, no network)"));
        // Detached, so that the restore completes now: its waiters go on with the stored tokens
        // and do not wait for a refresh.
        toolkit::async::runDetached(checkBootRefresh(session), kNotifierTag);
    } catch (...) {
        failed = true;
        // The text has to be taken inside the handler, while the exception is still the current
        // one.
        failure = describeCurrentError();
    }
    if (failed && guard) {
        appLog(kNotifierTag + QStringLiteral("Hydration failed: ") + failure);
        // A failure while dropping the scope must not keep the state from leaving unknown below.
        try {
            dropUnprovenCacheScope();
        } catch (...) {
        }
        // An error thrown after the state was set, for instance while the boot check started, does
        // not sign the user out again.
        if (state().status == AuthStatus::unknown)
            setSignedOut();
    }
    m_restore.set(true);
}

QCoro::Task<> AuthStateNotifier::checkBootRefresh(StoredSession session)
{
    auto self = shared_from_this();
    const TokenPair pair{session.accessToken, session.refreshToken};
    const std::optional<TokenPair> other = co_await readOutOfProcessTokens();
    // An adopted rotation leads straight to the refresh. Otherwise the pair is passed on if
    // needed, and the token's expiry decides.
    if (adoptNewerRotation(pair, session.user.id, other)) {
        appLog(kNotifierTag + QStringLiteral("out-of-process rotation detected"));
    } else {
        // Writes only when the other processes hold no pair or a different one; equal pairs cost
        // no write.
        if (!other || *other != pair)
            co_await shareTokensWithOtherProcesses(pair.accessToken, pair.refreshToken);
        // A token that lasts beyond the window ends the check here, and the start-up sends no
        // refresh.
        if (!expiresWithin(pair.accessToken, kBootRefreshWindow))
            co_return;
    }
    co_await bootRefresh(pair.refreshToken, session.user.id);
}

QCoro::Task<> AuthStateNotifier::bootRefresh(QString refreshToken, QString userId)
{
    auto self = shared_from_this();
    const auto guard = lifetime();
    // Another user signed in before this check got here: nothing of it is theirs.
    if (!guard || !state().user || state().user->id != userId)
        co_return;
    const auto refresher = coordinator();
    const TokenRefreshResult result = co_await refresher->refreshOnce(refreshToken, state().user);
    appLog(kNotifierTag + QStringLiteral("boot refresh: ") + refreshOutcomeName(result.outcome));
    // Asked again after each wait, since the user may have signed out or changed meanwhile. It
    // refers to locals of this coroutine, so it must not be handed to anything that outlives it.
    const auto stillSameUser = [this, &guard, &userId] {
        return guard && state().status == AuthStatus::authenticated && state().user
               && state().user->id == userId;
    };
    if (!stillSameUser())
        co_return;
    switch (result.outcome) {
    case RefreshOutcome::refreshed:
        // Replaces the two tokens and leaves the user and the status as they are now, including
        // changes made while the refresh ran.
        setState(state().copyWith({.accessToken = result.accessToken,
                                   .refreshToken = result.refreshToken}));
        break;
    case RefreshOutcome::rejected:
        // Clearing takes a wait of its own, so the user is compared once more before the state is
        // signed out; someone who signed in meanwhile stays signed in.
        co_await forgetStoredSession();
        if (stillSameUser())
            setSignedOut();
        break;
    // Neither the state nor the stored tokens change: this outcome does not show that the session
    // has ended, and a later refresh can still succeed.
    case RefreshOutcome::transient:
        break;
    }
}

QCoro::Task<> AuthStateNotifier::forgetStoredSession()
{
    auto self = shared_from_this();
    const auto service = storage();
    // Invalidated before the clear; in the other order a refresh still under way could write its
    // tokens back into the emptied storage.
    coordinator()->invalidate();
    co_await service->clear();
}

// ---- resume -----------------------------------------------------------------------------

QCoro::Task<> AuthStateNotifier::refreshSessionIfNeeded()
{
    auto self = shared_from_this();
    // Refers to the live state, so it is used only up to the first wait; the session below is a
    // copy.
    const AuthState &now = state();
    if (now.status != AuthStatus::authenticated || !now.user || !now.accessToken
        || !now.refreshToken)
        co_return;
    // A second resume during a check waits for that check and returns with it, instead of starting
    // its own.
    if (m_resumeCheck) {
        const SharedResult<bool> running = *m_resumeCheck;
        co_await running.wait();
        co_return;
    }
    SharedResult<bool> check;
    m_resumeCheck = check;
    const StoredSession session{*now.accessToken, *now.refreshToken, *now.user};
    try {
        co_await checkRotationOnResume(session);
    } catch (...) {
        // The error ends here, so that the lines below still release those who wait for this
        // check.
        appLog(kNotifierTag + QStringLiteral("rotation check failed: ") + describeCurrentError());
    }
    // Removed before the waiters are released, so one that calls again at once starts a new check.
    // The comparison leaves an entry of another call in place.
    if (m_resumeCheck && m_resumeCheck->sameAs(check))
        m_resumeCheck.reset();
    check.set(true);
}

QCoro::Task<> AuthStateNotifier::checkRotationOnResume(StoredSession session)
{
    auto self = shared_from_this();
    const std::int64_t now = toolkit::time::clock().monotonicMicros();
    // The first call has no earlier time and goes through. One that comes exactly a full interval
    // later does too.
    if (m_lastRotationCheckMicros
        && now - *m_lastRotationCheckMicros
               < std::chrono::microseconds(kRotationCheckInterval).count())
        co_return;
    // Noted before the read, so a read that fails also uses up the interval.
    m_lastRotationCheckMicros = now;
    const std::optional<TokenPair> other = co_await readOutOfProcessTokens();
    // Narrower than the boot check: it neither passes this pair on to other processes nor looks at
    // the token's expiry.
    if (adoptNewerRotation({session.accessToken, session.refreshToken}, session.user.id, other)) {
        appLog(kNotifierTag + QStringLiteral("out-of-process rotation detected on resume"));
        co_await bootRefresh(session.refreshToken, session.user.id);
    }
}

// ---- the current user -------------------------------------------------------------------

QCoro::Task<> AuthStateNotifier::refreshCurrentUser(int attempts)
{
    auto self = shared_from_this();
    const auto guard = lifetime();
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (!guard)
            co_return;
        QString failure;
        try {
            // A copy, so that the function lives through its own wait even if the environment is
            // replaced. A missing hook is thrown as an error and so is logged and retried like a
            // failed request.
            const auto fetch = hooks().fetchCurrentUser;
            if (!fetch)
                throw std::runtime_error("no user repository");
            models::User user = co_await fetch();
            if (!guard)
                co_return;
            co_await applyUser(std::move(user));
            co_return;
        } catch (...) {
            // Only the text is kept here, because C++ allows no co_await inside a handler and the
            // pause has to come after it.
            failure = describeCurrentError();
        }
        appLog(kNotifierTag + QStringLiteral("Current-user refresh failed: ") + failure);
        // The pause doubles: with 3 attempts it is 1 s after the first failure and 2 s after the
        // second, and the last failure returns at once. With 0 attempts nothing is fetched.
        if (attempt + 1 < attempts)
            co_await sleepFor(std::chrono::seconds(1LL << attempt));
    }
}

QCoro::Task<> AuthStateNotifier::applyUser(models::User user)
{
    auto self = shared_from_this();
    const auto guard = lifetime();
    if (!guard || !state().user)
        co_return;
    setState(state().copyWith({.user = user}));
    // A copy taken after the change, so the tokens saved below are those that stood beside this
    // user, whatever happens during the save.
    const AuthState now = state();
    if (!now.accessToken || !now.refreshToken)
        co_return;
    const auto service = storage();
    // If the save fails, the new record still stands in memory and storage keeps what it had.
    try {
        co_await service->saveSession(*now.accessToken, *now.refreshToken, user);
    } catch (...) {
    }
}

// ---- sign-in, refreshed tokens, sign-out ------------------------------------------------

QCoro::Task<> AuthStateNotifier::setSession(QString accessToken, QString refreshToken,
                                            models::User user)
{
    auto self = shared_from_this();
    // From here on, work of the previous session is dropped wherever it lands.
    scopeSource()->startSession(user.id);
    // No wait occurs from the start of the function until the state is set, so nothing else on the
    // event loop runs between the old session and the new one.
    for (const auto &step : hooks().beforeSignIn)
        step(user.id);
    for (const auto &reset : hooks().resetUserDataUnits)
        reset();
    // Work of the previous session (refreshes, token writes) must not land in this one.
    coordinator()->invalidate();
    if (const auto &cache = hooks().cache)
        cache->setScope(user.id);
    m_restoredFromStorage = false;
    setState(authenticatedState(accessToken, refreshToken, user));
    const auto service = storage();
    try {
        co_await service->saveSession(accessToken, refreshToken, user);
    } catch (...) {
        // The user stays signed in for this run although the session could not be saved, and the
        // tokens are still shared below.
        appLog(kNotifierTag + QStringLiteral("session not stored: ") + describeCurrentError());
    }
    co_await shareTokensWithOtherProcesses(accessToken, refreshToken);
}

QCoro::Task<> AuthStateNotifier::updateTokens(QString accessToken, QString refreshToken)
{
    auto self = shared_from_this();
    const auto guard = lifetime();
    if (!guard || state().status != AuthStatus::authenticated || !state().user)
        co_return;
    const QString userId = state().user->id;
    // A pair refreshed for an earlier session must not become this user's.
    const std::optional<QString> subject = jwtSubject(accessToken);
    // Only a subject that names someone else stops the pair; a token whose subject cannot be read
    // goes on.
    if (subject && *subject != userId) {
        appLog(QStringLiteral("[AuthState] refreshed tokens of another user ignored"));
        co_return;
    }
    // Memory comes first, so requests can use the new pair while it is still being written.
    setState(state().copyWith({.accessToken = accessToken, .refreshToken = refreshToken}));
    const std::optional<models::User> fallbackUser = state().user;
    QString failure;
    try {
        // A sign-out or another sign-in during the read keeps this pair out of storage.
        // Named, not a temporary of the co_await: GCC 12 may destroy those twice.
        const std::function<bool()> stillCurrent = [this, guard, accessToken] {
            // The token is compared as well as the status: once a later pair for the same user is
            // in place, this one no longer counts as current.
            return guard && state().status == AuthStatus::authenticated
                   && state().accessToken == accessToken;
        };
        const auto service = storage();
        co_await service->updateTokens(accessToken, fallbackUser, refreshToken, stillCurrent);
    } catch (const models::TokenPersistException &e) {
        // Whether or not the write succeeded, the pair is shared below, as it is already in use in
        // memory.
        failure = e.toString();
    } catch (...) {
    }
    if (!failure.isEmpty())
        appLog(QStringLiteral("[AuthState] token persist failed: ") + failure);
    co_await shareTokensWithOtherProcesses(accessToken, refreshToken);
}

QCoro::Task<> AuthStateNotifier::logout()
{
    auto self = shared_from_this();
    const auto guard = lifetime();
    if (!guard || state().status != AuthStatus::authenticated)
        co_return;
    co_await YieldToEventLoop{};
    // Tested again after each wait, because another call of logout() may have ended the session in
    // the meantime.
    if (!guard || state().status != AuthStatus::authenticated)
        co_return;
    {
        // Edits typed just before go out under this session, which ends below; bounded.
        const std::shared_ptr<core::sync::PendingSaves> saves =
            ref().container().read(core::sync::pendingSavesProvider);
        QCoro::Task<bool> saving = saves->saveAll();
        (void)co_await std::move(saving);
    }
    // From this test to setSignedOut() there is no further wait, so of two overlapping calls only
    // one gets past it.
    if (!guard || state().status != AuthStatus::authenticated)
        co_return;
    // Taken before setSignedOut() empties the state: the token is needed for the revocation and
    // the id for the preference key.
    const std::optional<QString> refreshToken = state().refreshToken;
    const std::optional<QString> userId =
        state().user ? std::optional(state().user->id) : std::nullopt;
    setSignedOut();

    // Captured now: each step below may run after the unit is gone.
    const AuthHooks hooksNow = hooks();
    toolkit::state::Container *container = &ref().container();
    const auto service = storage();
    const auto refresher = coordinator();
    const auto client = refreshClient();

    for (const auto &step : hooksNow.onSignOut) {
        // Caught step by step, so that one failure does not keep the later steps, the revocation
        // or the clearing of tokens from running.
        try {
            co_await step();
        } catch (...) {
            appLog(kNotifierTag + QStringLiteral("sign-out step failed: ") + describeCurrentError());
        }
    }
    for (const SignOutStep &step : signOutSteps()) {
        // The container goes only after its units, this one among them.
        if (!guard)
            break;
        try {
            co_await step(*container);
        } catch (...) {
            appLog(kNotifierTag + QStringLiteral("sign-out step failed: ") + describeCurrentError());
        }
    }
    if (refreshToken) {
        QString failure;
        // A failed revocation is only logged. The user is already signed out here, and the local
        // tokens are cleared in either case.
        try {
            toolkit::json::Json body = toolkit::json::Json::object();
            body["refresh_token"] = toolkit::json::toStd(*refreshToken);
            const QString path = QStringLiteral("/auth/logout");
            co_await client->post(path, body);
        } catch (const api::HttpError &e) {
            failure = api::httpErrorKindName(e.kind())
                      + (e.statusCode() ? QStringLiteral(" ") + QString::number(*e.statusCode())
                                        : QString());
        } catch (...) {
            failure = describeCurrentError();
        }
        if (!failure.isEmpty())
            appLog(kNotifierTag + QStringLiteral("Refresh-token revocation failed: ") + failure);
    }
    try {
        // Stops a refresh that is still running from storing new tokens after the clear.
        refresher->invalidate();
        co_await service->clear();
    } catch (...) {
    }
    co_await clearOutOfProcessTokens();
    // The tokens are gone; what is left reads the window's container, which may be gone by now.
    if (!guard)
        co_return;
    if (hooksNow.cache) {
        // A wipe that fails does not keep the scope from being cleared below.
        try {
            co_await hooksNow.cache->wipeAll();
        } catch (...) {
        }
        if (!guard)
            co_return;
        hooksNow.cache->clearScope();
    }
    if (userId && hooksNow.removePreference) {
        try {
            // For the user id 42 this removes "search_recent_queries_42"; the next line removes
            // the key without an id.
            hooksNow.removePreference(QStringLiteral("search_recent_queries_") + *userId);
            hooksNow.removePreference(QStringLiteral("search_recent_queries"));
        } catch (...) {
            appLog(QStringLiteral("[RecentSearches] Failed to clear persisted history: ")
                   + describeCurrentError());
        }
    }
    if (hooksNow.clearOfflineQueue) {
        try {
            co_await hooksNow.clearOfflineQueue();
        } catch (...) {
        }
        if (!guard)
            co_return;
    }
    // Comes after the cache, the preferences and the queue are dealt with, so a unit that loads
    // again does not do so ahead of their clearing.
    for (const auto &reset : hooksNow.resetUserDataUnits)
        reset();
    // The account's lists are let go now and its pages on the next turn of the loop; what the
    // allocator keeps of them for reuse goes back to the system after that.
    QTimer::singleShot(0, [] { toolkit::memory::giveBackFreeMemory(); });
}

} // namespace auth
