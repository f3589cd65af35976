/*
 * Connects the calendar to sync, session, auth, router and settings, and finishes a Google
 * connection handed back through a link. The cache clear and the two page builders look up what
 * they need when they are called, not at registration. The link path checks the guard and the
 * sign-in state, then runs a detached coroutine that reports success or failure in a toast.
 */
#include "app/features/calendar/calendar_module.h"

#include "app/components/feedback/state/toast_notices.h"
#include "app/core/sync/collection_refresh.h"
#include "app/features/auth/auth_module.h"
#include "app/features/calendar/state/calendar_units.h"
#include "app/features/calendar/state/calendar_view_state.h"
#include "app/features/calendar/state/dismissed_events.h"
#include "app/features/calendar/state/event_cache.h"
#include "app/features/calendar/state/meeting_notes.h"
#include "app/features/calendar/ui/calendar_screen.h"
#include "app/features/calendar/ui/calendar_settings_section.h"
#include "app/features/calendar/ui/date_page.h"
#include "app/features/calendar/ui/task_timeline_adapter.h"
#include "app/shell/settings_host/settings_host.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/router/route_registry.h"


namespace calendar {

namespace {

namespace ts = toolkit::state;
using core::sync::collections::calendarEvents;

// The code and state are taken by value, so the coroutine owns them after its caller has returned.
// The container is a bare pointer and may be used after a suspension only while the guard still
// holds.
QCoro::Task<> completeFromLink(ts::Container *container, toolkit::async::Lifetime::Guard root, QString code,
                               QString state)
{
    // A QCoro task starts when it is created, so this container access runs before the caller
    // returns, right after its guard check.
    auto completing = container->notifier(calendarIntegrationActionsProvider).completeConnect(code, state);
    try {
        co_await std::move(completing);
    } catch (...) {
        // The root may have gone during the wait. The guard is therefore tested again, and without
        // a root the failure ends here with no toast.
        const std::exception_ptr error = std::current_exception();
        if (root)
            feedback::showErrorToast(*container, api::AppFailure::from(error).message());
        co_return;
    }
    if (root)
        feedback::showToast(*container, QStringLiteral("Google Calendar connected."));
}

} // namespace

void completeGoogleCalendarConnect(ts::Container &container, toolkit::async::Lifetime::Guard root, const QString &code,
                                   const QString &state)
{
    // The guard comes first in the condition because the container may be read only while the root
    // is there.
    if (!root || !auth::isSignedIn(container.read(auth::authStateProvider)))
        return;
    // The root owns the container: while the root is there, so is the container.
    toolkit::async::runDetached(completeFromLink(&container, std::move(root), code, state),
                                QStringLiteral("[GoogleCalendar] completion link"));
}

void registerModule()
{
    // These two registrations form a chain: the change key marks the event collection, and that
    // collection in turn invalidates the revision unit.
    core::sync::addChangeKind(QStringLiteral("calendar_events"), {calendarEvents});
    core::sync::addDerivedInvalidation({calendarEvents}, {&calendarEventsRevisionProvider});
    // The list type is spelled out because the units need not share one type, and their addresses
    // meet only as base pointers.
    for (const ts::UnitBase *unit : std::initializer_list<const ts::UnitBase *>{
             &calendarPreferencesProvider, &googleCalendarAccountsProvider, &googleAccountsStateProvider,
             &googleSyncStatusProvider, &dismissedEventsProvider, &calendarEventCacheProvider,
             &googleCalendarSettingsAccountsProvider, &googleCalendarsListProvider, &calendarRefreshFailuresProvider})
        session::registerUserDataUnit(18, *unit);
    auth::setStoredCalendarEventsClear(
        [](ts::Container &container) { container.read(calendarEventCacheProvider)->clear(); });
    session::registerUserDataUnit(18, calendarProvider);
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/calendar")), toolkit::router::PageKind::instant,
        [](const toolkit::router::RouteState &) -> QWidget * {
            // Without a page container the route still yields a widget, an empty one, so the
            // builder does not return null.
            ts::Container *container = toolkit::router::pageContainer();
            return container ? static_cast<QWidget *>(new CalendarScreen(*container)) : new QWidget;
        }));
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/dates/:date")), toolkit::router::PageKind::detail,
        [](const toolkit::router::RouteState &state) -> QWidget * {
            // The date is handed over as the text in the path: "/dates/2024-03-07" passes
            // "2024-03-07", not yet parsed.
            ts::Container *container = toolkit::router::pageContainer();
            return container ? static_cast<QWidget *>(new DatePage(*container, state.param(QStringLiteral("date"))))
                             : new QWidget;
        }));
    registerCalendarSettingsSections();
}

} // namespace calendar

namespace calendar {

QWidget *makeTaskTimeline(ts::Container &container, toolkit::time::LocalDate start, int days, QWidget *parent)
{
    return new TaskTimelineAdapter(container, start, days, parent);
}

} // namespace calendar
