#pragma once
// The auth feature's one entry: its routes "/login", "/register", "/profile" and
// "/profile/sessions", and what the main window's root reaches of the session.

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace core::sync {
class AppLifecycle;
struct LifecycleHooks;
}
namespace models {
struct AuthState;
}
namespace toolkit::engine {
class BinaryMessenger;
}
namespace toolkit::state {
class Container;
class Ref;
class Watch;
}

namespace auth {

class AuthBridgePrimary;

// Called once at start-up; calling it again changes nothing.
void registerModule();

[[nodiscard]] models::AuthState authState(toolkit::state::Container &container);
[[nodiscard]] bool signedIn(toolkit::state::Container &container);
// The signed-in user's id, watched through a build's handle; none while nobody is signed in.
// (Defined with the authentication state, for the state halves of other features.)
[[nodiscard]] std::optional<QString> watchSignedInUserId(const toolkit::state::Ref &ref);
// Each change of the authentication state, with the one before (none on a first call).
void onAuthStateChange(toolkit::state::Watch &watch,
                       std::function<void(const models::AuthState *previous,
                                          const models::AuthState &next)> changed,
                       bool fireImmediately);
// Not awaited: the current user, with that many attempts.
void refreshCurrentUser(toolkit::state::Container &container, int attempts = 3);

// The main window's lifecycle handling, as makeSessionLifecycle fills it in.
[[nodiscard]] std::unique_ptr<core::sync::AppLifecycle>
sessionLifecycle(toolkit::state::Container &container, core::sync::LifecycleHooks hooks);
// The main window's side of the session bridge; it stops when the last holder lets go.
[[nodiscard]] std::shared_ptr<AuthBridgePrimary>
installSessionBridge(toolkit::engine::BinaryMessenger *messenger, toolkit::state::Container &container);

// The Google sign-in links: the completion, not awaited, whose failure shows as a notice while
// `rootScreen` is there, and the error.
void completeSignInFromLink(toolkit::state::Container &container, QObject *rootScreen,
                            const QString &code, const QString &state);
void failSignInFromLink(toolkit::state::Container &container, const QString &error);

} // namespace auth

// ---- what the features above may use of this one -------------------------------------
#include "app/features/auth/state/auth_environment.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/profile_actions.h"
#include "app/features/auth/state/session_bridge.h"
#include "app/features/auth/state/session_wiring.h"
#include "app/features/auth/state/sign_out_steps.h"
#include "app/features/auth/state/user_data_reset.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
#include "app/features/auth/ui/account_button.h"
#include "app/features/auth/ui/account_menu.h"
#endif
