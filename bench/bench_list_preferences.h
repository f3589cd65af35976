/*
 * Fills a container's list-preferences wiring with four functions. Watching and reading the auth
 * state both go to one notifier that builds as unauthenticated, the client is a null pointer, and
 * the store is the caller's own.
 */
#pragma once
// List preferences for a bench's bare container: nobody signed in, kept in the given store, no
// server to mirror them to.

#include "app/features/task_views/state/list_preferences.h"
#include "toolkit/state/container.h"

namespace bench_services {

class SignedOut final : public toolkit::state::Notifier<models::AuthState> {
protected:
    models::AuthState build() override { return models::AuthState{models::AuthStatus::unauthenticated}; }
};
inline const toolkit::state::NotifierUnit<SignedOut> signedOutProvider(QStringLiteral("benchSignedOut"),
                                                                       toolkit::state::Life::Kept);

inline void useSignedOutListPreferences(toolkit::state::Container &c, toolkit::prefs::PreferenceStore &store)
{
    task_views::ListPreferencesWiring wiring;
    wiring.watchAuth = [](const toolkit::state::Ref &ref) { return ref.watch(signedOutProvider); };
    wiring.readAuth = [](const toolkit::state::Ref &ref) { return ref.read(signedOutProvider); };
    wiring.client = [](const toolkit::state::Ref &) { return std::shared_ptr<api::HttpClient>(); };
    // Holds the store by reference, and the wiring stays in the container after this function
    // returns, so the store must outlive every use the container makes of it.
    wiring.store = [&store](const toolkit::state::Ref &) -> toolkit::prefs::PreferenceStore & { return store; };
    c.notifier(task_views::listPreferencesWiringProvider).set(std::move(wiring));
}

} // namespace bench_services
