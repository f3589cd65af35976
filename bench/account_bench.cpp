// The account screens' hot paths, offscreen: deviceLabel over 10,000 user agents (target
// < 5 ms) and the sessions list with 200 rows built and painted (target < 30 ms). Prints the
// median and worst of the runs. The list is painted at a window's height, as the screen paints
// only the rows in view.

#include "app/features/auth/state/account_rules.h"
#include "app/features/auth/ui/sessions_screen.h"
#include "bench/timings.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListView>
#include <QPainter>

#include <vector>

namespace {

std::vector<QString> userAgents()
{
    const QString samples[] = {
        QStringLiteral("Varnoset/1.0 (Qt; linux)"),
        QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like "
                       "Gecko) Chrome/120.0.0.0 Safari/537.36 Edg/120.0.0.0"),
        QStringLiteral("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 Chrome/120.0 "
                       "Mobile Safari/537.36"),
        QStringLiteral("Mozilla/5.0 (Macintosh; Intel Mac OS X 14_2) Gecko/20100101 Firefox/121.0"),
        QStringLiteral("curl/8.4.0"),
        QStringLiteral("averyveryverylongsingleworduseragentwithoutslashes"),
    };
    std::vector<QString> agents;
    agents.reserve(10000);
    for (int i = 0; i < 10000; ++i)
        agents.push_back(samples[i % 6] + QString::number(i % 7));
    return agents;
}

QList<models::SessionSummary> sessions(int count)
{
    QList<models::SessionSummary> list;
    const auto now = toolkit::time::Timestamp::utc(2026, 5, 20, 12, 0);
    for (int i = 0; i < count; ++i) {
        models::SessionSummary s;
        s.id = QString::number(i);
        s.userAgent = i % 2 ? QStringLiteral("Varnoset/1.0 (Qt; linux)")
                            : QStringLiteral("Mozilla/5.0 (Windows NT 10.0) Chrome/120.0 Safari/537.36");
        s.ipAddress = QStringLiteral("10.0.0.%1").arg(i % 250);
        s.createdAt = now.addSeconds(-i * 3600);
        s.lastUsedAt = now.addSeconds(-i * 60);
        s.expiresAt = now.addSeconds(30 * 86400);
        s.isCurrent = i == 0;
        list.push_back(s);
    }
    return list;
}

void BM_DeviceLabel(benchmark::State &state)
{
    const std::vector<QString> agents = userAgents();
    std::vector<double> ms;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        for (const QString &agent : agents)
            benchmark::DoNotOptimize(auth::deviceLabel(agent));
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    bench_timings::printMedianAndWorst("deviceLabel over 10,000 user agents", ms, 5);
}
BENCHMARK(BM_DeviceLabel)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_SessionsList(benchmark::State &state)
{
    const QList<models::SessionSummary> rows = sessions(200);
    const auto now = toolkit::time::Timestamp::utc(2026, 5, 20, 12, 0);
    std::vector<double> ms;
    // The screen's viewport: a list paints the rows it shows.
    QImage target(720, 800, QImage::Format_ARGB32_Premultiplied);
    // In the app other screens have already loaded the fonts and the style: one untimed round
    // does that here.
    bool warm = false;
    for (auto _ : state) {
        if (!warm) {
            auth::SessionListModel model;
            model.setSessions(rows, now);
            QListView view;
            view.setModel(&model);
            view.setItemDelegate(new auth::SessionRowDelegate({}, &view));
            view.resize(target.size());
            QPainter painter(&target);
            view.render(&painter);
            warm = true;
        }
        QElapsedTimer timer;
        timer.start();
        auth::SessionListModel model;
        model.setSessions(rows, now);
        QListView view;
        view.setModel(&model);
        view.setItemDelegate(new auth::SessionRowDelegate({}, &view));
        view.setUniformItemSizes(true);
        view.resize(target.size());
        QPainter painter(&target);
        view.render(&painter);
        painter.end();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    bench_timings::printMedianAndWorst("sessions list, 200 rows built and painted", ms, 30);
}
BENCHMARK(BM_SessionsList)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
