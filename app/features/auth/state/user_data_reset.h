#pragma once
// Nothing of one user survives into the next user's session: every user-data unit of
// session::userDataUnits() is invalidated at each sign-in and sign-out, with the request gates,
// the stored calendar event cache and the refresh coordinator's session.

#include "app/core/session/user_data_units.h"
#include "app/features/auth/state/auth_environment.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/state/state.h"

#include <QString>

#include <functional>
#include <vector>

namespace core::sync {
class OfflineQueueService;
}

namespace auth {

// Units are reset by position (1 to 64); the stored calendar event cache is cleared between
// this position and the next.
inline constexpr int kCalendarCacheClearAfter = 19;

// The units of the core layers, which the session registry below them cannot name, in the
// same registry; the reset calls it itself, and calling it again changes nothing.
void registerCoreUserDataUnits();

// Never fails: each unit is invalidated by itself and a failure only skips that unit.
void resetUserDataUnits(toolkit::state::Container &container,
                        toolkit::prefs::PreferenceStore &preferences);

// Every preference whose key begins with "gcal_event_cache_v1", whoever wrote it.
void clearCalendarEventCache(toolkit::prefs::PreferenceStore &preferences);
// What else the reset runs where it clears that cache: the calendar's own stored events, which
// the calendar feature (above this one) keeps.
void setStoredCalendarEventsClear(std::function<void(toolkit::state::Container &)> clear);

// The user whose writes the offline queue holds.
inline constexpr auto kOfflineQueueOwnerKey = "offline_queue_user_id";
// The queue goes to `userId`; writes of anybody else (or of nobody known) are dropped, so they
// never go out under this user's session.
void claimOfflineQueue(core::sync::OfflineQueueService &queue,
                       toolkit::prefs::PreferenceStore &preferences, const QString &userId);
// Throws when the queue could not be stored empty.
void clearOfflineQueue(core::sync::OfflineQueueService &queue,
                       toolkit::prefs::PreferenceStore &preferences);

// The sign-in and sign-out hooks of one window: the reset of its units, and the offline queue
// of core::sync::offlineQueueServiceProvider (when set) cleared at sign-out and claimed at
// sign-in. Container and preferences must outlive the hooks.
void installUserDataReset(AuthHooks &hooks, toolkit::state::Container &container,
                          toolkit::prefs::PreferenceStore &preferences);

} // namespace auth
