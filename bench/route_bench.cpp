// A location through the router-wide redirect and the match over the whole route table, as every
// navigation and every refresh runs it (target < 3 µs per location). The locations include the
// table's last row, a task id behind the fixed views, a redirect row and one that matches nothing.

#include "app/features/navigation/state/route_redirects.h"
#include "app/features/navigation/ui/route_table.h"
#include "toolkit/state/state.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

double g_microsPerLocation = 0;

void BM_RedirectAndMatch(benchmark::State &state)
{
    toolkit::state::Container container;
    toolkit::router::Router router(navigation::buildRouteTable(container, {}));
    models::AuthState auth;
    auth.status = models::AuthStatus::authenticated;
    auth.user = models::User();
    auth.user->id = QStringLiteral("u1");
    auth.accessToken = QStringLiteral("token");
    const onboarding::OnboardingState onboarding{true, QStringLiteral("u1")};
    router.setRedirect([&](const toolkit::router::RouteState &route) {
        return navigation::routerRedirect(auth, onboarding, route.path);
    });
    const QStringList locations{
        QStringLiteral("/tasks/today"),
        QStringLiteral("/tasks/3f1c2a9e-1b2c-4d5e-8f90-123456789abc"),
        QStringLiteral("/notes/n1?mention=p1&mentionName=Ada"),
        QStringLiteral("/settings/help/getting-started"),
        QStringLiteral("/profile/sessions"),
        QStringLiteral("/home"),
        QStringLiteral("/nowhere"),
    };
    for (auto _ : state)
        for (const QString &location : locations) {
            toolkit::router::RouteState resolved = router.resolve(location);
            benchmark::DoNotOptimize(resolved);
        }
    // items_per_second is locations per second: 1e6 / it is the figure in µs per location.
    state.SetItemsProcessed(state.iterations() * locations.size());
    state.SetLabel(QStringLiteral("%1 locations per iteration").arg(locations.size()).toStdString());
    QElapsedTimer clock;
    clock.start();
    constexpr int kRounds = 20000;
    for (int i = 0; i < kRounds; ++i)
        for (const QString &location : locations) {
            toolkit::router::RouteState resolved = router.resolve(location);
            benchmark::DoNotOptimize(resolved);
        }
    g_microsPerLocation = double(clock.nsecsElapsed()) / 1000.0 / (kRounds * locations.size());
}
BENCHMARK(BM_RedirectAndMatch)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("redirect + match: %.2f us per location (target < 3 us)\n", g_microsPerLocation);
    return 0;
}
