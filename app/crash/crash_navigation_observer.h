#pragma once
// Navigation breadcrumbs and navigation transactions from the router. Routes are reported by
// name (the router names a page by its path pattern, never with an id); an unnamed route is
// "varnoset.not-a-screen" and produces neither.

#include "app/crash/crash_items.h"
#include "toolkit/router/navigation_observer.h"
#include "toolkit/time/clock.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace crash {

inline const QString kNotAScreen = QStringLiteral("varnoset.not-a-screen");

struct RouteSettings {
    std::optional<QString> name;
};

// No settings or no name: settings named kNotAScreen; otherwise the route's own.
[[nodiscard]] RouteSettings crashRouteName(const std::optional<RouteSettings> &settings);
// None for no route; an empty name (the error page) is no name.
[[nodiscard]] std::optional<RouteSettings> routeSettingsOf(const toolkit::router::RouteState *route);

class CrashNavigationObserver final : public toolkit::router::NavigationObserver {
public:
    using BreadcrumbSink = std::function<void(Breadcrumb)>;
    using TransactionSink = std::function<void(CrashTransaction)>;

    // A navigation transaction ends at the next navigation or after this long.
    static constexpr std::chrono::seconds kIdleFinish{3};

    // Reports to the process-wide client.
    CrashNavigationObserver();
    CrashNavigationObserver(BreadcrumbSink breadcrumbs, TransactionSink transactions);
    ~CrashNavigationObserver() override;
    CrashNavigationObserver(const CrashNavigationObserver &) = delete;
    CrashNavigationObserver &operator=(const CrashNavigationObserver &) = delete;

    void didPush(const toolkit::router::RouteState &route,
                 const toolkit::router::RouteState *previous) override;
    void didPop(const toolkit::router::RouteState &route,
                const toolkit::router::RouteState *revealed) override;
    void didReplace(const toolkit::router::RouteState &newRoute,
                    const toolkit::router::RouteState &oldRoute) override;

    // Ends the open navigation transaction now, if there is one.
    void finishTransaction();

private:
    void navigated(const char *how, const toolkit::router::RouteState *from,
                   const toolkit::router::RouteState *to);
    [[nodiscard]] bool ignored(const QString &name) const { return m_ignored.contains(name); }

    BreadcrumbSink m_breadcrumbs;
    TransactionSink m_transactions;
    QStringList m_ignored{kNotAScreen};
    std::optional<CrashTransaction> m_open;
    toolkit::time::Timer m_idle;
};

} // namespace crash
