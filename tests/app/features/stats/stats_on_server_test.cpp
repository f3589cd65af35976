// The statistics against a real server with a seeded past: the six calls of a page load and of
// a range change, the page's states (placeholder, error with "Try again", empty card, data), the
// chart's and the heatmap's read-outs under the pointer, a project row's tap, and the renders.
#include "app/core/api/api_client.h"
#include "app/core/api/http_client.h"
#include "app/core/api/interceptor.h"
#include "app/features/stats/state/analytics_repository.h"
#include "app/features/stats/state/analytics_units.h"
#include "app/features/stats/state/stats_ranges.h"
#include "app/features/stats/ui/activity_chart.h"
#include "app/features/stats/ui/rhythm_views.h"
#include "app/features/stats/ui/statistics_screen.h"
#include "app/features/stats/ui/stats_views.h"
#include "tests/app/features/tasks/task_test_support.h"
#include "tests/support/screen_shots.h"

#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QLayout>
#include <QLocale>
#include <QTest>
#include <QTimeZone>

namespace {

using namespace tasks_test;
namespace ts = toolkit::state;
using stats::StatisticsScreen;

// Every path the analytics client sends, in order.
class PathProbe final : public api::Interceptor {
public:
    // The paths carry their query too, which is how the tests tell one range from another.
    QStringList paths;
    // The path is noted before the request goes out, so a call that then fails is recorded as
    // well. The request itself is passed on unchanged.
    QCoro::Task<api::RequestStep> onRequest(api::ApiRequest request) override
    {
        paths << request.path;
        co_return api::RequestStep::next(std::move(request));
    }
};

// Each test gets its own server account, container and probe. The analytics repository is replaced
// by one whose client runs through the probe, so a test can take the number of paths sent so far,
// act, and look at what came after.
class StatsOnServer : public TasksOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    testing_support::TestServer::Options serverOptions() const override { return withTestRoutes(); }

    void SetUp() override
    {
        TasksOnServer::SetUp();
        // A fatal failure in the base SetUp() returns from that function alone. Without this check
        // the lines below would go on with a server that may not be running.
        if (HasFatalFailure())
            return;
        m_probe = std::make_shared<PathProbe>();
        api::BaseOptions options = api::apiClientOptions(server().baseUrlText());
        // The client is put together here by hand, so it needs the account's token in its own
        // headers.
        options.headers.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + m_token);
        auto client = std::make_shared<api::HttpClient>(options, std::vector<std::shared_ptr<api::Interceptor>>{m_probe});
        // This has to happen before anything reads the provider. Only the analytics repository
        // gets this client, so calls by other features, such as the goal lists, do not disturb the
        // counts. The lambda holds the client, so a rebuilt repository still reports to the same
        // probe.
        window().overrideBuild(stats::analyticsRepositoryProvider,
                               [client](ts::Ref) { return std::make_shared<stats::AnalyticsRepository>(client); });
    }
    // The subscriptions and the screen both work on the window's container, so they are let go
    // before the base class takes its part down.
    void TearDown() override
    {
        m_watches.clear();
        m_screen.reset();
        TasksOnServer::TearDown();
    }

    // The tests below count on these numbers: 900 completions in the range "all", and 8 projects
    // for the rows and their link.
    void seedYear() { (void)send("POST", "/_test/history", Json{{"days", 365}, {"completions", 900}, {"open", 60},
                                                               {"projects", 8}, {"areas", 3}, {"seed", 4}}); }
    // Waits for the page's bundle to settle and returns it, whether it holds data or an error.
    ts::AsyncValue<stats::AnalyticsPageData> bundle()
    {
        // The first call subscribes and keeps the subscription until TearDown(), so the bundle
        // stays watched between calls and follows a change of range.
        if (m_watches.empty())
            m_watches.push_back(window().listen(stats::analyticsPageDataProvider, [](const auto *, const auto &) {}, true));
        EXPECT_TRUE(waitUntil([&] {
            const auto value = window().read(stats::analyticsPageDataProvider);
            // An error ends the wait too, so a failed call shows up at once in the caller's
            // isData() check and not as a timeout.
            return value.isData() || value.hasError();
        }));
        return window().read(stats::analyticsPageDataProvider);
    }
    // Builds a new page in place of the one before, so a reference from an earlier call is no
    // longer valid after this.
    StatisticsScreen &screen(int width = 1000, int height = 900)
    {
        m_screen = std::make_unique<StatisticsScreen>(window());
        m_screen->resize(width, height);
        m_screen->show();
        // The result is ignored on purpose: a test that holds back an answer wants the page still
        // loading, and then this wait simply runs its three seconds out.
        waitUntil([&] {
            return m_screen->shown() != StatisticsScreen::Shown::loading && m_screen->shown() != StatisticsScreen::Shown::none;
        }, std::chrono::seconds(3));
        QApplication::processEvents();
        return *m_screen;
    }
    // The event goes straight to the widget, so the real pointer's place does not matter.
    // sendEvent() returns after the widget has handled it, and the highlight can be read on the
    // next line.
    static void moveTo(QWidget *widget, QPointF at)
    {
        QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
    }
    // The page in both themes while this test's page keeps the units it shows.
    void renderPage(const QString &name, int width, const std::function<void(StatisticsScreen &)> &prepare = {})
    {
        // Set by the first callback and used by the second, which therefore has to run later. The
        // page is a child of the render window, which deletes it.
        StatisticsScreen *page = nullptr;
        screen_shots::renderInBothThemes(
            QStringLiteral("statistics/") + name, QSize(width, 1400),
            [&](QWidget *window) {
                // The two windows differ: this->window() is the test's container of units, the
                // parameter is the widget to draw in.
                page = new StatisticsScreen(this->window(), window);
                window->layout()->addWidget(page);
            },
            [&] {
                QTest::qWait(100); // the queued shows and the goal lists' first answer
                if (prepare)
                    prepare(*page);
            });
    }
    // Scrolls to the end until every section is built, as a person reading on does.
    static void scrollThrough(StatisticsScreen &page)
    {
        // Each section built makes the page longer, so the maximum is read again on every pass,
        // and the events in between give the page its chance to build the next one.
        for (int i = 0; i < 12; ++i) {
            page.scrollArea()->verticalScrollBar()->setValue(page.scrollArea()->verticalScrollBar()->maximum());
            QApplication::processEvents();
        }
    }
    // `from` is the number of paths noted before the step under test.
    QStringList sentSince(qsizetype from) const { return m_probe->paths.mid(from); }

    std::shared_ptr<PathProbe> m_probe;
    std::vector<ts::Subscription> m_watches;
    std::unique_ptr<StatisticsScreen> m_screen;
};

TEST_F(StatsOnServer, ARangeChangeAsksTheFiveRangeCallsAgainButNotTheStreaks)
{
    seedYear();
    ASSERT_TRUE(bundle().isData());
    // The calls of one load have no fixed order, so both lists are compared sorted.
    QStringList first = m_probe->paths;
    first.sort();
    EXPECT_EQ(first, (QStringList{"/analytics/areas?range=week", "/analytics/history/tasks?days=7",
                                  "/analytics/projects?range=week", "/analytics/stats?range=week", "/analytics/streaks",
                                  "/analytics/time-patterns?range=week"}));
    const qsizetype before = m_probe->paths.size();
    window().notifier(stats::selectedStatsRangeProvider).set(models::StatsRange::all);
    window().flush();
    // The bundle is loading again straight after the flush. That is what makes the next bundle()
    // wait for the new answers instead of returning the week's.
    EXPECT_TRUE(window().read(stats::analyticsPageDataProvider).isLoading());
    const auto all = bundle();
    ASSERT_TRUE(all.isData());
    QStringList again = sentSince(before);
    again.sort();
    // "all" asks for 1826 days, five years with one leap day. The streaks do not depend on the
    // range and are missing here.
    EXPECT_EQ(again, (QStringList{"/analytics/areas?range=all", "/analytics/history/tasks?days=1826",
                                  "/analytics/projects?range=all", "/analytics/stats?range=all",
                                  "/analytics/time-patterns?range=all"}));
    // The history has a point for every day asked for, also for the days before the seeded year.
    EXPECT_EQ(all.value().history.data.size(), 1826);
    EXPECT_EQ(all.value().stats.tasks.completed, 900);

    // The same range again sends nothing.
    const qsizetype settled = m_probe->paths.size();
    window().notifier(stats::selectedStatsRangeProvider).set(models::StatsRange::all);
    window().flush();
    QApplication::processEvents();
    // Events were processed first, so a request started by the second set() would have been noted
    // by now.
    EXPECT_EQ(m_probe->paths.size(), settled);
}

TEST_F(StatsOnServer, TryAgainAsksOnlyWhatFailedAndKeepsTheErrorUntilTheAnswer)
{
    seedYear();
    // Both are read before the stop. The client's address was fixed in SetUp(), so the new server
    // must come up on the same port, and the same data directory brings back the account and its
    // seeded year.
    const QString dataDir = server().dataDir();
    const int port = server().port();
    server().stop();
    StatisticsScreen &page = screen();
    ASSERT_EQ(page.shown(), StatisticsScreen::Shown::error);
    EXPECT_TRUE(page.findChild<QWidget *>(QStringLiteral("statisticsError")));
    renderPage(QStringLiteral("error"), 1000);

    testing_support::TestServer::Options options = withTestRoutes();
    options.dataDir = dataDir;
    options.port = port;
    ASSERT_TRUE(server().start(options));
    // Taken after the failed load and the render, whose attempts are already in the list.
    const qsizetype before = m_probe->paths.size();
    page.retry();
    // No events have run since retry(), so this is the state it leaves behind by itself.
    EXPECT_EQ(page.shown(), StatisticsScreen::Shown::error) << "the error stays while the calls run";
    ASSERT_TRUE(waitUntil([&] { return page.shown() == StatisticsScreen::Shown::data; }));
    EXPECT_EQ(sentSince(before).size(), 6) << "each failed call asked once more";
}

TEST_F(StatsOnServer, ThePlaceholderStandsWhileACallIsOutstanding)
{
    seedYear();
    // The hold must stand before the page is built, or the answer could get through first.
    hold("streaks", "GET", QStringLiteral("/analytics/streaks"));
    StatisticsScreen &page = screen();
    EXPECT_EQ(page.shown(), StatisticsScreen::Shown::loading);
    ASSERT_TRUE(waitUntil([&] { return caught("streaks"); }));
    EXPECT_EQ(page.shown(), StatisticsScreen::Shown::loading) << "five answers are not enough";
    renderPage(QStringLiteral("loading"), 1000);
    // Five answers are in by now, so this last one alone turns the page to its data.
    release("streaks");
    ASSERT_TRUE(waitUntil([&] { return page.shown() == StatisticsScreen::Shown::data; }));
}

TEST_F(StatsOnServer, AnAccountWithNothingShowsTheEmptyCard)
{
    // One task created and none completed still counts as empty.
    makeServerTask(QStringLiteral("open, never done"));
    StatisticsScreen &page = screen();
    EXPECT_EQ(page.shown(), StatisticsScreen::Shown::empty);
    EXPECT_TRUE(page.findChild<QWidget *>(QStringLiteral("statisticsGoToToday")));
    renderPage(QStringLiteral("empty"), 1000);
}

TEST_F(StatsOnServer, TheChartAndTheHeatmapReadOutWhatIsUnderThePointer)
{
    // One completion at the last 15:10 (UTC, the account's zone here) before now: today or
    // yesterday, so inside the week whatever day the test runs.
    QDateTime done(QDate::currentDate(), QTime(15, 10), QTimeZone::utc());
    // At 09:00 UTC today's 15:10 is still to come, so the completion moves to yesterday.
    if (done > QDateTime::currentDateTimeUtc())
        done = done.addDays(-1);
    // Qt counts Monday as 1 and Sunday as 7, so the remainder turns Sunday into 0 and leaves the
    // other days as they are.
    const int weekday = done.date().dayOfWeek() % 7; // 0 = Sunday
    // The week's last bucket, 6, is today, and 5 is yesterday.
    const int bucket = done.date() == QDateTime::currentDateTimeUtc().date() ? 6 : 5;
    // Only the completion is dated back. The task is created now, so it counts as created in
    // today's bucket even when it was completed yesterday.
    makeServerTask(QStringLiteral("done"), Json{{"completed_at", text(done.toString(Qt::ISODate))}});
    StatisticsScreen &page = screen(1280);
    ASSERT_EQ(page.shown(), StatisticsScreen::Shown::data);

    stats::ActivityChart *chart = page.activityChart();
    ASSERT_TRUE(chart);
    ASSERT_EQ(chart->buckets().size(), 7);
    // The axis values take a strip on the left, and the seven buckets share the rest equally.
    // Adding 0.5 to the bucket's number aims at the middle of its slot.
    const qreal slot = (chart->width() - stats::ActivityChart::kValueStrip) / 7;
    const int paints = chart->paintCount();
    moveTo(chart, QPointF(stats::ActivityChart::kValueStrip + slot * (bucket + 0.5), chart->plotRect().top() + 40));
    EXPECT_EQ(chart->highlighted(), bucket);
    const int createdThere = bucket == 6 ? 1 : 0;
    EXPECT_EQ(chart->legendText(), QStringLiteral("%1: 1 completed, %2 created")
                                       .arg(QLocale().toString(done.date(), QStringLiteral("ddd, MMM d")))
                                       .arg(createdThere));
    // Repaints are queued, so the count moves only once events are processed.
    QApplication::processEvents();
    const int afterHover = chart->paintCount();
    EXPECT_GT(afterHover, paints);
    moveTo(chart, QPointF(stats::ActivityChart::kValueStrip + slot * (bucket + 0.6), chart->plotRect().top() + 50));
    QApplication::processEvents();
    EXPECT_EQ(chart->paintCount(), afterHover) << "a move within the bucket repaints nothing";
    moveTo(chart, QPointF(10, chart->plotRect().top() + 40));
    EXPECT_FALSE(chart->highlighted()) << "left of the value strip is no bucket";

    stats::RhythmMatrix *matrix = page.rhythmMatrix();
    ASSERT_TRUE(matrix);
    const stats::RhythmGeometry geometry = matrix->geometryNow();
    // The first 30 px belong to the day labels, and a line of text with its gap stands above the
    // grid. One pixel past the start of column 15 and of the weekday's row lies inside that cell.
    moveTo(matrix, QPointF(30 + geometry.pitch() * 15 + 1,
                           stats::RhythmMatrix::kLineHeight + stats::RhythmMatrix::kLineGap + geometry.pitch() * weekday + 1));
    EXPECT_EQ(matrix->lineText(), stats::weekdayName(weekday) + QStringLiteral("s at 3 PM: 1 task"));
}

TEST_F(StatsOnServer, ARangeTapShowsThePlaceholderThenTheNewRange)
{
    seedYear();
    StatisticsScreen &page = screen();
    ASSERT_EQ(page.shown(), StatisticsScreen::Shown::data);
    ASSERT_TRUE(page.rangeSelector());
    const qsizetype before = m_probe->paths.size();
    // The buttons count from 0, and 3 is "all", as the check further down confirms.
    page.rangeSelector()->pressButton(3);
    window().flush();
    EXPECT_EQ(page.shown(), StatisticsScreen::Shown::loading);
    ASSERT_TRUE(waitUntil([&] { return page.shown() == StatisticsScreen::Shown::data; }));
    EXPECT_EQ(page.rangeSelector()->selected(), models::StatsRange::all);
    EXPECT_TRUE(sentSince(before).contains(QStringLiteral("/analytics/history/tasks?days=1826")));
    EXPECT_FALSE(sentSince(before).contains(QStringLiteral("/analytics/streaks")));
    EXPECT_FALSE(page.findChild<stats::StatsRowsCard *>(QStringLiteral("projectRows"))) << "built once it scrolls in";
    scrollThrough(page);
    // Eight projects were seeded: six get a row and the seventh row stands for the remaining two.
    const auto *rows = page.findChild<stats::StatsRowsCard *>(QStringLiteral("projectRows"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->rows().size(), 7) << "six projects and the link to the other two";
    EXPECT_EQ(rows->rows().last().title, QStringLiteral("2 more projects"));
}

TEST_F(StatsOnServer, Renders)
{
    seedYear();
    StatisticsScreen &page = screen();
    page.rangeSelector()->pressButton(2);
    ASSERT_TRUE(waitUntil([&] { return page.shown() == StatisticsScreen::Shown::data; }));
    renderPage(QStringLiteral("year_1280"), 1280);
    renderPage(QStringLiteral("year_420"), 420);
    renderPage(QStringLiteral("chart_hover"), 1000, [](StatisticsScreen &shown) {
        stats::ActivityChart *chart = shown.activityChart();
        // ASSERT_TRUE returns from the lambda alone, so the test fails but goes on to the next
        // render.
        ASSERT_TRUE(chart);
        // The number of buckets depends on the range, so it is read from the chart. The cast keeps
        // the fraction of the slot's width.
        const qreal slot = (chart->width() - stats::ActivityChart::kValueStrip) / qreal(chart->buckets().size());
        moveTo(chart, QPointF(stats::ActivityChart::kValueStrip + slot * 4.5, chart->plotRect().top() + 60));
    });
    renderPage(QStringLiteral("heatmap_selection"), 1000, [](StatisticsScreen &shown) {
        // The heatmap is built when it scrolls into view; before this rhythmMatrix() may have
        // nothing to return.
        scrollThrough(shown);
        stats::RhythmMatrix *matrix = shown.rhythmMatrix();
        ASSERT_TRUE(matrix);
        shown.scrollArea()->ensureWidgetVisible(matrix, 0, 400);
        const stats::RhythmGeometry g = matrix->geometryNow();
        moveTo(matrix, QPointF(30 + g.pitch() * 10 + 2,
                               stats::RhythmMatrix::kLineHeight + stats::RhythmMatrix::kLineGap + g.pitch() * 2 + 2));
    });
}

} // namespace
