/*
 * Connects the auth feature to the rest of the application. Registration puts the feature's pages,
 * its account settings block and the time-zone hooks into shared registries; the other functions
 * pass the main window's requests on to the authentication state, the session bridge and the
 * sign-in link handling. They act on the container they are given, and the one thing remembered
 * between calls is a weak pointer to the repository for the time-zone upload. Asynchronous work is
 * started detached under a log tag, so its callers get neither a result nor an exception from it.
 */
#include "app/features/auth/auth_module.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/services/timezone_service.h"
#include "app/features/auth/state/auth_repository.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/google_sign_in.h"
#include "app/features/auth/state/session_bridge.h"
#include "app/features/auth/state/session_wiring.h"
#include "app/features/auth/ui/account_settings_section.h"
#include "app/features/auth/ui/profile_screen.h"
#include "app/features/auth/ui/register_screen.h"
#include "app/features/auth/ui/sessions_screen.h"
#include "app/features/auth/ui/sign_in_screen.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/router/route_registry.h"
#include "toolkit/state/watch.h"

namespace auth {

namespace {

// The screens read the container of the window whose router builds them.
template<typename Screen>
toolkit::router::Route screenRoute(const QString &pattern, toolkit::router::PageKind kind)
{
    // The pattern is copied into the builder, which runs long after this call has returned.
    return toolkit::router::Route::page(
        toolkit::router::RoutePattern(pattern), kind,
        [pattern](const toolkit::router::RouteState &) -> QWidget * {
            // Looked up when a page is built, not when the route is added, so one registered route
            // can serve several windows.
            toolkit::state::Container *container = toolkit::router::pageContainer();
            // Without a container there is nothing to give the screen, so the page becomes an
            // empty widget and the log names the route.
            if (!container) {
                appLog(QStringLiteral("[Router] ") + pattern + QStringLiteral(" built without a container"));
                return new QWidget;
            }
            return new Screen(*container);
        });
}

} // namespace

void registerModule()
{
    // The device's zone goes up to the signed-in user's profile whenever the two differ. The
    // upload runs right after the user is read in the same build: the repository of that
    // build's window is handed over between the two.
    static std::weak_ptr<UserRepository> uploadingRepository;
    // The three hooks hand data along: the first yields the signed-in user and stores the
    // repository, the second uploads the zone through it, and the third puts the returned user
    // into the authentication state.
    services::setTimezoneSyncWiring(services::TimezoneSyncWiring{
        [](const toolkit::state::Ref &ref) -> std::optional<models::User> {
            // Watched, so a sign-in or sign-out makes the dependent build run again; the
            // repository below is only read and causes no rebuild.
            const models::AuthState state = ref.watch(authStateProvider);
            if (!isSignedIn(state))
                return std::nullopt;
            // Only a weak reference is stored, so this static does not prolong the repository's
            // life. With several windows, the build that ran last decides which repository is
            // used.
            uploadingRepository = ref.read(userRepositoryProvider);
            return state.user;
        },
        [](QString zone) -> QCoro::Task<models::User> {
            // The locked pointer lives in the coroutine's frame, so the repository cannot
            // disappear while the request is under way. If it is already gone, the upload ends
            // with an exception and sends nothing.
            const std::shared_ptr<UserRepository> repository = uploadingRepository.lock();
            if (!repository)
                throw std::runtime_error("no user repository");
            co_return co_await repository->updateTimezone(std::move(zone));
        },
        [](const toolkit::state::Ref &ref, const models::User &user) {
            toolkit::async::runDetached(ref.notifier(authStateProvider).applyUser(user),
                                        QStringLiteral("[TimezoneSync] apply user"));
        }});
    using toolkit::router::PageKind;
    toolkit::router::addRoute(screenRoute<SignInScreen>(QStringLiteral("/login"), PageKind::instant));
    toolkit::router::addRoute(screenRoute<RegisterScreen>(QStringLiteral("/register"), PageKind::instant));
    toolkit::router::addRoute(screenRoute<ProfileScreen>(QStringLiteral("/profile"), PageKind::standard));
    toolkit::router::addRoute(
        screenRoute<SessionsScreen>(QStringLiteral("/profile/sessions"), PageKind::standard));
    // The builder makes a new section per call, bound to the container passed in.
    settings::addSettingsBlock({settings::SettingsSlot::account, 0,
                                [](toolkit::state::Container &container) -> QList<QWidget *> {
                                    return {new AccountSettingsSection(container)};
                                }});
}

models::AuthState authState(toolkit::state::Container &container)
{
    return container.read(authStateProvider);
}

bool signedIn(toolkit::state::Container &container)
{
    // A single read without a subscription: a caller that has to follow sign-ins and sign-outs
    // needs onAuthStateChange.
    return isSignedIn(container.read(authStateProvider));
}

void onAuthStateChange(toolkit::state::Watch &watch,
                       std::function<void(const models::AuthState *previous,
                                          const models::AuthState &next)> changed,
                       bool fireImmediately)
{
    // The subscription belongs to the given watch; nothing is kept here to cancel it by.
    watch.onChange(authStateProvider, std::move(changed), fireImmediately);
}

void refreshCurrentUser(toolkit::state::Container &container, int attempts)
{
    // Returns before the refresh has finished, so a read of the state right after this call may
    // still show the old user.
    toolkit::async::runDetached(container.notifier(authStateProvider).refreshCurrentUser(attempts),
                                QStringLiteral("[AuthStateNotifier] current-user refresh"));
}

std::unique_ptr<core::sync::AppLifecycle> sessionLifecycle(toolkit::state::Container &container,
                                                           core::sync::LifecycleHooks hooks)
{
    return makeSessionLifecycle(container, std::move(hooks));
}

std::shared_ptr<AuthBridgePrimary> installSessionBridge(toolkit::engine::BinaryMessenger *messenger,
                                                        toolkit::state::Container &container)
{
    return installPrimaryAuthBridge(messenger, container);
}

void completeSignInFromLink(toolkit::state::Container &container, QObject *rootScreen,
                            const QString &code, const QString &state)
{
    // The toast can be called after this function has returned, so it holds the container's
    // address; the container has to live until the completion has ended.
    toolkit::state::Container *shown = &container;
    services::ErrorToast toast = [shown](const QString &text, std::chrono::milliseconds duration) {
        feedback::showErrorToast(*shown, text, {}, duration);
    };
    // The code and state strings are passed on with the toast; the failure notice comes from the
    // task, not from this call.
    toolkit::async::runDetached(completeSignInLink(container, rootScreen, std::move(toast), code, state),
                                QStringLiteral("[GoogleSignIn] completion link"));
}

void failSignInFromLink(toolkit::state::Container &container, const QString &error)
{
    // Called directly, with no task started here, unlike the completion link.
    handleGoogleSignInCallback(container, error);
}

} // namespace auth
