// The statistics page offscreen at 1280 by 900 over a year of 20,000 completions: the six replies
// made by the server's own code and read by the records' reader, then the page built, laid out
// and painted (target under 40 ms); a hover that moves the chart or the heatmap to another bucket
// or cell and its repaint (target under 2 ms); a hover that stays on one repaints nothing.
#include "bench/timings.h"
#include "bench/widget_bench.h"

#include "app/features/goals/goals_module.h"
#include "app/features/stats/state/analytics_units.h"
#include "app/features/stats/ui/activity_chart.h"
#include "app/features/stats/ui/rhythm_views.h"
#include "app/features/stats/ui/statistics_screen.h"
#include "app/models/record_text.h"
#include "server/analytics/analytics_routes.h"
#include "server/analytics/analytics_seed.h"
#include "server/context/server_context.h"
#include "server/store/database.h"
#include "server/store/migrations.h"

#include <QMouseEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <vector>

namespace {

namespace ts = toolkit::state;
using bench_timings::CpuTimer;
using bench_timings::printMedianAndWorst;

constexpr int kRounds = 12;

// Takes one reply through the server's code to JSON text and back into a record. R must be the
// record that belongs to the route, since the compiler cannot check the pair.
template<typename R>
R read(server::Database &database, const std::string &userId, const char *route, int days = 365)
{
    const std::string text = database.transaction(
        [&] { return server::analyticsReply(database, userId, route, "year", days).dump(); });
    return models::decode<R>(std::string_view(text));
}

stats::AnalyticsPageData seededYear()
{
    // Static, so the folder outlasts the database object below, which is gone on return; it is
    // removed when the process ends.
    static QTemporaryDir dir;
    server::Database database(dir.filePath(QStringLiteral("page.db")));
    server::applyMigrations(database);
    const std::int64_t now = server::nowMilliseconds();
    const std::string userId = "00000000-0000-4000-8000-000000000001";
    // The user goes in before the history that is seeded under its id, both in one transaction;
    // the returned 0 is not used.
    database.transaction([&] {
        server::Statement insert(database, "INSERT INTO users (id, email, display_name, timezone, created_at, "
                                           "updated_at) VALUES (?, 'page@example.com', 'Page', 'Europe/Berlin', ?, ?)");
        insert.bind(1, userId).bind(2, now).bind(3, now).run();
        server::HistorySeed seed;
        seed.completions = 20000;
        seed.open = 4000;
        seed.projects = 40;
        seed.areas = 6;
        seed.notes = 800;
        (void)server::seedHistory(database, userId, seed, now);
        return 0;
    });
    // Filled by position: each record type stands with its own route, in the order of the struct's
    // fields.
    return stats::AnalyticsPageData{read<models::AnalyticsStats>(database, userId, "stats"),
                                    read<models::StreaksData>(database, userId, "streaks"),
                                    read<models::TaskHistoryData>(database, userId, "history"),
                                    read<models::TimePatternsData>(database, userId, "time-patterns"),
                                    read<models::ProjectsAnalyticsData>(database, userId, "projects"),
                                    read<models::AreasAnalyticsData>(database, userId, "areas")};
}

// sendEvent delivers at once, so the widget's handler has run when this returns and its cost falls
// within the caller's timing.
void moveTo(QWidget *widget, QPointF at)
{
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void pageFigures()
{
    const stats::AnalyticsPageData data = seededYear();
    std::vector<double> builds, hovers, stays;
    for (int round = 0; round < kRounds; ++round) {
        // Declared before the page, so that the page built on it is destroyed first.
        ts::Container container;
        container.overrideValue(stats::analyticsPageDataProvider, ts::AsyncValue<stats::AnalyticsPageData>::data(data));
        container.overrideValue(goals::activeGoalsProvider, QList<models::Goal>{});
        container.overrideValue(goals::completedGoalsProvider, QList<models::Goal>{});
        CpuTimer timer;
        timer.start();
        stats::StatisticsScreen page(container);
        page.resize(1280, 900);
        page.show();
        QApplication::processEvents();
        (void)page.grab();
        // The grab has drawn the whole page into a pixmap by now, so the figure includes the
        // painting.
        builds.push_back(timer.ms());

        stats::ActivityChart *chart = page.activityChart();
        stats::RhythmMatrix *matrix = page.rhythmMatrix();
        // Width of one bucket: 600 pixels beside the strip over 12 buckets make 50, so step 0 aims
        // at 25, the bucket's middle. The chart needs at least ten buckets for every step to meet
        // one.
        const qreal slot = (chart->width() - stats::ActivityChart::kValueStrip) / qreal(chart->buckets().size());
        const stats::RhythmGeometry g = matrix->geometryNow();
        for (int step = 0; step < 10; ++step) {
            timer.start();
            moveTo(chart, QPointF(stats::ActivityChart::kValueStrip + slot * (step + 0.5), chart->plotRect().top() + 40));
            // repaint paints before it returns; update would only queue the paint, and the timer
            // would be read too early.
            chart->repaint();
            hovers.push_back(timer.ms());
            timer.start();
            // Middle of this step's column, in the third row: with a pitch of 20, step 3 gives x =
            // 30 + 70 = 100.
            moveTo(matrix, QPointF(30 + g.pitch() * (step + 0.5),
                                   stats::RhythmMatrix::kLineHeight + stats::RhythmMatrix::kLineGap + g.pitch() * 2.5));
            matrix->repaint();
            hovers.push_back(timer.ms());
            // Read after the chart's own repaint, so that only paints following the next move make
            // a difference.
            const int painted = chart->paintCount();
            timer.start();
            // A tenth of a slot to the right and 10 pixels down from the first move, hence the
            // same bucket: with a slot of 50, 30 instead of 25.
            moveTo(chart, QPointF(stats::ActivityChart::kValueStrip + slot * (step + 0.6), chart->plotRect().top() + 50));
            // Lets a queued paint run, so that it would show in paintCount below.
            QApplication::processEvents();
            stays.push_back(timer.ms());
            if (chart->paintCount() != painted)
                std::printf("a hover within one bucket repainted the chart\n");
        }
    }
    // Twelve rounds of ten steps give 12 builds, 240 hovers and 120 stays; the first round counts
    // too.
    printMedianAndWorst("the page built, laid out and painted at 1280x900", builds, 40);
    printMedianAndWorst("a hover onto another bucket or cell and its repaint", hovers, 2);
    printMedianAndWorst("a hover within one bucket (no repaint)", stays, 2);
}

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {pageFigures});
}
