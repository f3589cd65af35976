/*
 * Turns the router's callbacks into steps from one route to another. Such a step ends the open
 * navigation transaction and, unless the destination has no name to report, records a breadcrumb
 * and opens a new transaction. At most one transaction is open at a time, held in m_open until the
 * next step, the idle timer or the destructor hands it to the sink.
 */
#include "app/crash/crash_navigation_observer.h"

#include "app/crash/crash_reporting.h"

namespace crash {

using toolkit::router::RouteState;

RouteSettings crashRouteName(const std::optional<RouteSettings> &settings)
{
    // The result has a name in both cases, which is why navigated() can dereference it unchecked.
    if (!settings || !settings->name)
        return RouteSettings{kNotAScreen};
    return *settings;
}

std::optional<RouteSettings> routeSettingsOf(const RouteState *route)
{
    if (!route)
        return std::nullopt;
    if (route->name.isEmpty())
        return RouteSettings{};
    return RouteSettings{route->name};
}

CrashNavigationObserver::CrashNavigationObserver()
    : CrashNavigationObserver(
          [](Breadcrumb breadcrumb) {
              addBreadcrumb(std::move(breadcrumb), CrashHint{QStringLiteral("navigation")});
          },
          [](CrashTransaction transaction) {
              captureTransaction(std::move(transaction), CrashHint{QStringLiteral("navigation")});
          })
{
}

CrashNavigationObserver::CrashNavigationObserver(BreadcrumbSink breadcrumbs,
                                                 TransactionSink transactions)
    : m_breadcrumbs(std::move(breadcrumbs)), m_transactions(std::move(transactions))
{
}

CrashNavigationObserver::~CrashNavigationObserver()
{
    finishTransaction();
}

void CrashNavigationObserver::didPush(const RouteState &route, const RouteState *previous)
{
    navigated("didPush", previous, &route);
}

void CrashNavigationObserver::didPop(const RouteState &route, const RouteState *revealed)
{
    // A pop runs backwards: the popped route is the origin and the revealed one the destination.
    // With nothing revealed, navigated() just ends the open transaction.
    navigated("didPop", &route, revealed);
}

void CrashNavigationObserver::didReplace(const RouteState &newRoute, const RouteState &oldRoute)
{
    navigated("didReplace", &oldRoute, &newRoute);
}

void CrashNavigationObserver::navigated(const char *how, const RouteState *from,
                                        const RouteState *to)
{
    // Leaving a screen ends its transaction, whatever comes next.
    finishTransaction();
    const QString toName = *crashRouteName(routeSettingsOf(to)).name;
    if (!to || ignored(toName))
        return;
    const QString fromName = *crashRouteName(routeSettingsOf(from)).name;

    Breadcrumb breadcrumb;
    breadcrumb.type = QStringLiteral("navigation");
    breadcrumb.category = QStringLiteral("navigation");
    breadcrumb.data = Json::object();
    breadcrumb.data["state"] = how;
    // On a first push there is no previous route, so the data holds "state" and "to" alone.
    if (from && !ignored(fromName))
        breadcrumb.data["from"] = fromName.toStdString();
    breadcrumb.data["to"] = toName.toStdString();
    if (m_breadcrumbs)
        m_breadcrumbs(std::move(breadcrumb));

    CrashTransaction transaction;
    transaction.transaction = toName;
    transaction.level = QStringLiteral("info");
    transaction.trace = TraceContext{newEventId(), newSpanId(), QStringLiteral("navigation"),
                                     std::nullopt, Json::object()};
    transaction.start = toolkit::time::clock().now();
    m_open = std::move(transaction);
    m_idle.start(kIdleFinish, [this] { finishTransaction(); });
}

void CrashNavigationObserver::finishTransaction()
{
    // Stops the countdown of the transaction being ended: with one screen opened at 0 s and the
    // next at 2 s, the second gets its own 3 s.
    m_idle.cancel();
    if (!m_open)
        return;
    CrashTransaction finished = std::move(*m_open);
    // Moving from the value leaves the optional engaged, so the reset is what marks the
    // transaction closed. It comes before the sink runs, so a call back into here finds nothing to
    // end twice.
    m_open.reset();
    finished.timestamp = toolkit::time::clock().now();
    if (m_transactions)
        m_transactions(std::move(finished));
}

} // namespace crash
