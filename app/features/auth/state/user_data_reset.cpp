/*
 * Removes one user's data from a container when the session changes, and ties the offline queue to
 * the user who filled it. installUserDataReset hangs this work on the account hooks:
 * claimOfflineQueue before a sign-in, resetUserDataUnits for the units, and clearOfflineQueue for
 * the queue. Most failures are logged or swallowed, so that one broken part does not stop the
 * remaining cleanup.
 */
#include "app/features/auth/state/user_data_reset.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/circuit_breaker.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/offline_queue_service.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/auth/state/auth_state.h"
#include "app/features/auth/state/error_text.h"
#include "toolkit/log/log.h"

namespace auth {

namespace {

const QString kCalendarCachePrefix = QStringLiteral("gcal_event_cache_v1");

// Guarded one unit at a time: without this, a throwing unit would leave those after it holding the
// previous user's data.
void resetGuarded(toolkit::state::Container &container, const toolkit::state::UnitBase &unit)
{
    try {
        container.reset(unit);
    } catch (...) {
        appLog(QStringLiteral("[AuthState] reset of ") + unit.describe()
               + QStringLiteral(" failed (continuing): ") + describeCurrentError());
    }
}

// Null only when the service is not ready; other exceptions pass through. The pointer is borrowed,
// so callers use it at once and do not keep it.
core::sync::OfflineQueueService *queueOf(toolkit::state::Container &container)
{
    try {
        return container.read(core::sync::offlineQueueServiceProvider).get();
    } catch (const core::sync::ServiceNotReady &) {
        return nullptr;
    }
}

} // namespace

void registerCoreUserDataUnits()
{
    // The initializer of a local static runs once, so calling this on each reset does not register
    // the units again.
    static const bool registered = [] {
        session::registerUserDataUnit(8, storage::areasWithProjectsProvider);
        session::registerUserDataUnit(9, storage::sectionsProvider);
        session::registerUserDataUnit(10, storage::peopleProvider);
        session::registerUserDataUnit(11, storage::organizationsProvider);
        session::registerUserDataUnit(28, storage::pinnedFiltersProvider);
        session::registerUserDataUnit(64, api::apiClientProvider);
        return true;
    }();
    (void)registered;
}

namespace {

// One handler for the whole process, empty until setStoredCalendarEventsClear is called; setting
// it again replaces the earlier one.
std::function<void(toolkit::state::Container &)> &storedCalendarEventsClear()
{
    static std::function<void(toolkit::state::Container &)> clear;
    return clear;
}

void clearStoredCalendarEvents(toolkit::state::Container &container)
{
    try {
        if (storedCalendarEventsClear())
            storedCalendarEventsClear()(container);
    } catch (...) {
        appLog(QStringLiteral("[CalendarEventCache] clear failed: ") + describeCurrentError());
    }
}

} // namespace

void setStoredCalendarEventsClear(std::function<void(toolkit::state::Container &)> clear)
{
    storedCalendarEventsClear() = std::move(clear);
}

void clearCalendarEventCache(toolkit::prefs::PreferenceStore &preferences)
{
    try {
        for (const QString &key : preferences.keys()) {
            // Matches by prefix, so keys that continue after it are removed as well.
            if (key.startsWith(kCalendarCachePrefix))
                preferences.remove(key);
        }
    } catch (...) {
        appLog(QStringLiteral("[CalendarEventCache] clear failed: ") + describeCurrentError());
    }
}

void resetUserDataUnits(toolkit::state::Container &container,
                        toolkit::prefs::PreferenceStore &preferences)
{
    registerCoreUserDataUnits();
    bool calendarCleared = false;
    for (const session::UserDataUnit &entry : session::userDataUnits()) {
        // The calendar caches are cleared once, just before the first entry past the limit. Were
        // the limit 20, for example, that would fall between the units at 11 and 28.
        if (!calendarCleared && entry.position > kCalendarCacheClearAfter) {
            clearCalendarEventCache(preferences);
            clearStoredCalendarEvents(container);
            calendarCleared = true;
        }
        resetGuarded(container, *entry.unit);
    }
    // Covers a list with no entry past the limit, an empty one included.
    if (!calendarCleared) {
        clearCalendarEventCache(preferences);
        clearStoredCalendarEvents(container);
    }
    // The breaker and the gate are shared instances outside every unit.
    api::resetRequestGates();
    try {
        // Token writes of the old session decline or stop from here on.
        container.read(tokenRefreshCoordinatorProvider)->invalidate();
    } catch (...) {
        appLog(QStringLiteral("[AuthState] coordinator reset failed (continuing): ")
               + describeCurrentError());
    }
}

void claimOfflineQueue(core::sync::OfflineQueueService &queue,
                       toolkit::prefs::PreferenceStore &preferences, const QString &userId)
{
    const QString key = QString::fromLatin1(kOfflineQueueOwnerKey);
    // Stays empty when nothing is stored or the read fails. That differs from any user id, so a
    // queue of unknown origin is dropped and not sent under the new user's name.
    std::optional<QString> owner;
    try {
        owner = preferences.getString(key);
    } catch (...) {
    }
    // With "u1" stored, a sign-in as "u1" keeps the waiting writes, while one as "u2" drops them
    // and then stores "u2" as owner.
    if (!queue.isEmpty() && owner != userId) {
        appLog(QStringLiteral("[OfflineQueue] dropping ") + QString::number(queue.operations().size())
               + QStringLiteral(" writes of an earlier session"));
        try {
            queue.clear();
        } catch (...) {
            // The owner stays as it was, so the next sign-in tries again.
            appLog(QStringLiteral("[OfflineQueue] clear failed (continuing): ")
                   + describeCurrentError());
            return;
        }
    }
    if (owner == userId)
        return;
    try {
        preferences.setString(key, userId);
    } catch (...) {
        appLog(QStringLiteral("[OfflineQueue] owner not stored (continuing): ")
               + describeCurrentError());
    }
}

void clearOfflineQueue(core::sync::OfflineQueueService &queue,
                       toolkit::prefs::PreferenceStore &preferences)
{
    // Cleared first and unguarded: if this throws, the caller sees it and the owner key still
    // names whose writes are waiting.
    queue.clear();
    // A failed removal can be ignored, since an owner left beside an empty queue is simply
    // overwritten at the next claim by another user.
    try {
        preferences.remove(QString::fromLatin1(kOfflineQueueOwnerKey));
    } catch (...) {
    }
}

void installUserDataReset(AuthHooks &hooks, toolkit::state::Container &container,
                          toolkit::prefs::PreferenceStore &preferences)
{
    // The hooks keep plain pointers, so the container and the preference store must outlive them.
    toolkit::state::Container *units = &container;
    toolkit::prefs::PreferenceStore *prefs = &preferences;
    // Appended, so hooks already in the list still run, whereas clearOfflineQueue below is
    // replaced.
    hooks.beforeSignIn.push_back([units, prefs](const QString &userId) {
        // Without a ready queue there is nothing to claim, and the sign-in goes on.
        if (auto *queue = queueOf(*units))
            claimOfflineQueue(*queue, *prefs, userId);
    });
    hooks.resetUserDataUnits.push_back([units, prefs] { resetUserDataUnits(*units, *prefs); });
    hooks.clearOfflineQueue = [units, prefs]() -> QCoro::Task<> {
        if (auto *queue = queueOf(*units))
            clearOfflineQueue(*queue, *prefs);
        co_return;
    };
}

} // namespace auth
