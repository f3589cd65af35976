#include "app/features/calendar/state/dismissed_events.h"

#include "app/core/services/timezone_service.h"
#include "app/core/sync/window_preferences.h"
#include "app/features/task_views/task_views_module.h"
#include "toolkit/log/log.h"

#include <QStringList>

namespace calendar {

namespace {

namespace ts = toolkit::state;

QString userPrefix(const QString &userId)
{
    return QStringLiteral("dismissed_events_u_") + userId + QLatin1Char('_');
}

} // namespace

QString dismissedEventsKey(const QString &userId, const toolkit::time::LocalDate &day)
{
    return userPrefix(userId) + day.toKey();
}

QSet<QString> DismissedEventsNotifier::build()
{
    const toolkit::time::LocalDate today = ref().watch(services::todayAnchorProvider);
    const task_views::PreferenceScope scope = ref().watch(task_views::preferenceScopeProvider);
    toolkit::prefs::PreferenceStore *preferences = core::sync::preferencesOrNull(ref(), true);
    if (!preferences || !scope.userId || scope.userId->isEmpty())
        return {};
    // Read at once, so a dismiss can never land before the day's list and be lost under it.
    try {
        const QString prefix = userPrefix(*scope.userId);
        const QString key = dismissedEventsKey(*scope.userId, today);
        for (const QString &stored : preferences->keys())
            if (stored.startsWith(prefix) && stored < key)
                preferences->remove(stored);
        const std::optional<QStringList> ids =
            toolkit::prefs::ignoringMistyped([&] { return preferences->getStringList(key); });
        return ids ? QSet<QString>(ids->begin(), ids->end()) : QSet<QString>{};
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[DismissedEvents] Failed to load dismissed events: ") + QString::fromUtf8(error.what()));
        return {};
    }
}

void DismissedEventsNotifier::dismiss(const QString &eventId)
{
    QSet<QString> next = state();
    next.insert(eventId);
    setState(next);
    store(next);
}

void DismissedEventsNotifier::restore(const QString &eventId)
{
    QSet<QString> next = state();
    next.remove(eventId);
    setState(next);
    store(next);
}

void DismissedEventsNotifier::store(const QSet<QString> &ids)
{
    try {
        const task_views::PreferenceScope scope = ref().read(task_views::preferenceScopeProvider);
        toolkit::prefs::PreferenceStore *preferences = core::sync::preferencesOrNull(ref(), false);
        if (!preferences || !scope.userId || scope.userId->isEmpty())
            return;
        QStringList list(ids.begin(), ids.end());
        list.sort();
        preferences->setStringList(dismissedEventsKey(*scope.userId, ref().read(services::todayAnchorProvider)), list);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("[DismissedEvents] Failed to persist dismissed state: ") + QString::fromUtf8(error.what()));
    }
}

const ts::NotifierUnit<DismissedEventsNotifier> dismissedEventsProvider(QStringLiteral("dismissedEventsProvider"),
                                                                        ts::Life::Kept);

} // namespace calendar
