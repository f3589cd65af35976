/*
 * Decides whether the current user has finished onboarding and keeps the device and the server in
 * step. A build with a known user answers from local knowledge and starts reconcile(), which may
 * later correct the state and the stored flag. complete() records a finish in the order state,
 * local flag, server, so a failed write leaves the earlier steps in place and is only logged.
 * Session, client and store are reached through the wiring object alone, and the usage functions
 * at the end stand apart from this flow.
 */
#include "app/features/onboarding/state/onboarding_controller.h"

#include "app/components/preferences/state/preference_calls.h"
#include "app/core/api/api_client_units.h"
#include "app/features/auth/auth_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

namespace onboarding {

using toolkit::prefs::PreferenceStore;

namespace {

const QString kReconcileFailed = QStringLiteral("OnboardingController: reconcile failed: ");

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// An empty id counts as no user, so the bare key "onboarding_completed_" is never read or written
// for one.
std::optional<QString> userIdOf(const models::AuthState &state)
{
    if (state.user && !state.user->id.isEmpty())
        return state.user->id;
    return std::nullopt;
}

} // namespace

QString OnboardingState::toString() const
{
    // The two-argument arg() fills both places in one pass, so a "%1" inside a user id is left as
    // it is.
    return QStringLiteral("OnboardingState(completed: %1, forUserId: %2)")
        .arg(completed ? QStringLiteral("true") : QStringLiteral("false"),
             forUserId ? *forUserId : QStringLiteral("null"));
}

bool serverSaysCompleted(const Json &preferences)
{
    // Each level is checked before it is entered, because the JSON comes from outside.
    // {"sidebar_config": {"onboarding_completed": "true"}} gives false: the value is a string, and
    // get<bool>() is reached only for a real boolean.
    if (!preferences.is_object())
        return false;
    const auto config = preferences.find("sidebar_config");
    if (config == preferences.end() || !config->is_object())
        return false;
    const auto flag = config->find("onboarding_completed");
    return flag != config->end() && flag->is_boolean() && flag->get<bool>();
}

Json completedBody()
{
    Json config = Json::object();
    config["onboarding_completed"] = true;
    Json body = Json::object();
    body["sidebar_config"] = std::move(config);
    return body;
}

// ---- local flag -------------------------------------------------------------------------

QString OnboardingLocalFlag::keyFor(const QString &userId)
{
    return QStringLiteral("onboarding_completed_") + userId;
}

std::optional<bool> OnboardingLocalFlag::read(const QString &userId) const
{
    return toolkit::prefs::ignoringMistyped([&] { return m_store->getBool(keyFor(userId)); });
}

void OnboardingLocalFlag::markCompleted(const QString &userId)
{
    m_store->setBool(keyFor(userId), true);
}

void OnboardingLocalFlag::markNotCompletedIfAbsent(const QString &userId)
{
    // Without this check the write could turn a stored true back into false.
    if (!m_store->getBool(keyFor(userId)))
        m_store->setBool(keyFor(userId), false);
}

// ---- wiring -----------------------------------------------------------------------------

std::shared_ptr<const OnboardingWiring> OnboardingWiringNotifier::build()
{
    OnboardingWiring wiring;
    // Watching makes the controller build again when the session changes; readAuth takes the value
    // once, for use outside a build.
    wiring.watchAuth = [](const Ref &ref) { return ref.watch(auth::authStateProvider); };
    wiring.readAuth = [](const Ref &ref) { return ref.read(auth::authStateProvider); };
    wiring.sessionRestored = [](const Ref &ref) {
        return ref.notifier(auth::authStateProvider).restoredFromStorage();
    };
    wiring.client = [](const Ref &ref) { return ref.read(api::apiClientProvider); };
    wiring.store = [](const Ref &) -> PreferenceStore & { return PreferenceStore::instance(); };
    return std::make_shared<const OnboardingWiring>(std::move(wiring));
}

const toolkit::state::NotifierUnit<OnboardingWiringNotifier> onboardingWiringProvider(
    QStringLiteral("onboardingWiringProvider"), toolkit::state::Life::Kept);

const toolkit::state::NotifierUnit<OnboardingController> onboardingControllerProvider(
    QStringLiteral("onboardingControllerProvider"), toolkit::state::Life::Kept);

// ---- controller -------------------------------------------------------------------------

OnboardingLocalFlag OnboardingController::localFlag() const
{
    // Fetched anew on each call. The store function may throw, so callers keep this inside their
    // try blocks.
    return OnboardingLocalFlag(m_wiring->store(ref()));
}

// Picks the first answer for user u1: a stored flag wins, so false gives {false, u1}. With no
// flag, a restored session is taken as finished, {true, u1}, while a new sign-in stays undecided,
// {}, until reconcile() sets a state.
OnboardingState OnboardingController::build()
{
    m_reconciling.renew();
    m_wiring = ref().watch(onboardingWiringProvider);
    const std::optional<QString> userId = userIdOf(m_wiring->watchAuth(ref()));
    if (!userId)
        return {};
    std::optional<bool> local;
    try {
        local = localFlag().read(*userId);
    } catch (const std::exception &error) {
        // An unreadable flag leaves `local` empty and is then treated like an absent one.
        appLog(QStringLiteral("OnboardingController: local flag unreadable: ") + errorText(error));
    }
    toolkit::async::runDetached(reconcile(*userId, local), QStringLiteral("OnboardingController"));
    if (local)
        return {*local, userId};
    if (m_wiring->sessionRestored(ref()))
        return {true, userId};
    return {};
}

// The parameters are taken by value because the coroutine outlives the build() call that started
// it.
QCoro::Task<> OnboardingController::reconcile(QString userId, std::optional<bool> local)
{
    // Keeps the controller alive across the awaits; the guards below tell whether its result still
    // counts.
    const std::shared_ptr<OnboardingController> self = shared_from_this();
    const Ref handle = ref();
    // Dies at the next build, at disposal and when the user finishes meanwhile.
    const auto current = m_reconciling.guard();
    const auto building = handle.lifetime();
    auto stale = [&] { return !current || !building; };
    try {
        if (stale())
            co_return;
        const std::shared_ptr<api::HttpClient> client = m_wiring->client(handle);
        const QString path = QString::fromLatin1(preferences::kPreferencesPath);
        auto fetch = preferences::fetchPreferenceMap(client, path, kReconcileFailed);
        const std::optional<Json> map = co_await std::move(fetch);
        // Without a map nothing is known about the server, so state and flag stay as they are.
        if (!map || stale())
            co_return;
        const bool serverDone = serverSaysCompleted(*map);
        // A local true outranks the server: it is pushed up if the server lacks it, and the state
        // needs no change. A local false or an absent flag goes on below, where the server
        // decides.
        if (local.value_or(false)) {
            if (!serverDone) {
                auto push = preferences::sendPreferences(client, path, completedBody(), kReconcileFailed);
                co_await std::move(push);
            }
            co_return;
        }
        // The user may have changed during the fetch; this answer must not be stored for or shown
        // to someone else.
        if (userIdOf(m_wiring->readAuth(handle)) != userId)
            co_return;
        OnboardingLocalFlag flag = localFlag();
        if (serverDone)
            flag.markCompleted(userId);
        else
            flag.markNotCompletedIfAbsent(userId);
        if (stale())
            co_return;
        setState(OnboardingState{serverDone, userId});
    } catch (const std::exception &error) {
        appLog(kReconcileFailed + errorText(error));
    }
}

// Sets the state before any write, so listeners need not wait for the store or the network.
// Without a user id the state is {true, none}, which settledFor() accepts for nobody, and no local
// flag is written.
QCoro::Task<> OnboardingController::complete()
{
    const std::shared_ptr<OnboardingController> self = shared_from_this();
    const auto alive = lifetime();
    m_reconciling.renew();
    const Ref handle = ref();
    const models::AuthState auth = m_wiring->readAuth(handle);
    const std::optional<QString> userId = userIdOf(auth);
    setState(OnboardingState{true, userId});
    if (userId) {
        try {
            localFlag().markCompleted(*userId);
        } catch (const std::exception &error) {
            appLog(QStringLiteral("OnboardingController: local flag write failed: ")
                   + errorText(error));
        }
    }
    if (!auth::isSignedIn(auth))
        co_return;
    const QString failure = QStringLiteral("OnboardingController: server sync failed: ");
    try {
        auto push = preferences::sendPreferences(m_wiring->client(handle),
                                                 QString::fromLatin1(preferences::kPreferencesPath), completedBody(),
                                                 failure);
        co_await std::move(push);
    } catch (const std::exception &error) {
        appLog(failure + errorText(error));
    }
    (void)alive;
}

// ---- usage events -----------------------------------------------------------------------

Json usageEvent(const QString &name, const Json &properties)
{
    Json event = Json::object();
    event["feature"] = name.toStdString();
    // The default null `properties` adds nothing. Entries are copied after the name, so one with
    // the key "feature" replaces it.
    if (properties.is_object())
        for (const auto &[key, value] : properties.items())
            event[key] = value;
    return event;
}

void trackUsage(const QString &name, const Json &properties)
{
    // A seam that keeps the call sites; no receiver yet.
    (void)usageEvent(name, properties);
}

void trackOnboardingStep(const QString &step)
{
    // The step "completed" becomes the feature name "onboarding_completed".
    trackUsage(QStringLiteral("onboarding_") + step);
}

void trackWelcomeShown()
{
    trackOnboardingStep(QStringLiteral("welcome_shown"));
}

void trackOnboardingCompleted()
{
    trackOnboardingStep(QStringLiteral("completed"));
}

} // namespace onboarding
