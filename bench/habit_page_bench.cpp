// A habit's page, offscreen, against a varnoset-server of its own: a habit with three years of
// daily history and 90 days of records to the page's first frame (target under 30 ms), the
// 26-week heatmap painted (target under 2 ms), and a tap on a day of the week strip until the
// strip has painted again, before the server has answered (target under 16 ms).
#include "app/components/theme/ui/theme.h"
#include "app/core/api/api_client_units.h"
#include "app/core/api/api_config.h"
#include "app/core/api/http_client.h"
#include "app/core/repositories/client_call.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/services/timezone_service.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/offline_queue_service.h"
#include "app/features/habits/state/habit_units.h"
#include "app/features/habits/ui/habit_detail_page.h"
#include "app/features/habits/ui/habit_history_grid.h"
#include "app/features/habits/ui/habit_week_strip.h"
#include "bench/bench_client.h"
#include "bench/bench_services.h"
#include "bench/local_server.h"
#include "bench/timings.h"
#include "bench/widget_bench.h"
#include "toolkit/async/detached.h"
#include "toolkit/json/json.h"
#include "toolkit/prefs/preference_store.h"
#include "toolkit/time/clock.h"

#include <httplib.h>

#include <QTemporaryDir>
#include <QUuid>

#include <cstdio>

namespace {

using toolkit::json::Json;
using toolkit::time::LocalDate;

// What the seeding hands to the client side: the token signs its requests, the user id scopes its
// cache, and the habit id selects the providers.
struct Seeded {
    QString token;
    QString userId;
    QString habitId;
};

// An account with a measurable habit made three years ago, checked in on most days since.
std::optional<Seeded> seed(int port)
{
    httplib::Client http("127.0.0.1", port);
    const Json account = {{"email", "habits@example.com"}, {"password", "correct-horse-9"}, {"display_name", "Bench"}};
    const auto registered = http.Post("/auth/register", toolkit::json::dump(account), "application/json");
    if (!registered || registered->status != 201)
        return std::nullopt;
    // A reply that is not JSON ends the seeding with an empty result instead of an exception.
    const std::optional<Json> parsed = toolkit::json::tryParse(std::string_view(registered->body));
    if (!parsed)
        return std::nullopt;
    const Json &session = *parsed;
    Seeded out;
    out.token = QString::fromStdString(session["access_token"].get<std::string>());
    out.userId = QString::fromStdString(session["user"]["id"].get<std::string>());
    const httplib::Headers auth = {{"Authorization", "Bearer " + out.token.toStdString()}};
    out.habitId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Made three years ago on the server's test clock.
    const qint64 nowMs = toolkit::time::clock().now().microsecondsSinceEpoch() / 1000;
    // One day more than the oldest check-in, so the habit exists before its first record. The
    // qint64 matters: 1,096 days are 94,694,400,000 ms, beyond a 32-bit int.
    const Json past = {{"now_ms", nowMs - qint64(3 * 365 + 1) * 86400 * 1000}};
    (void)http.Post("/_test/clock", toolkit::json::dump(past), "application/json");
    const Json habit = {{"id", out.habitId.toStdString()}, {"title", "Drink water"}, {"habit_kind", "measurable"},
                        {"period_target", 8}, {"unit", "glasses"}, {"color", "#6B9DAE"}, {"icon", "water"}};
    const auto made = http.Post("/habits", auth, toolkit::json::dump(habit), "application/json");
    if (!made || made->status >= 300) {
        std::printf("habit: %d %s\n", made ? made->status : 0, made ? made->body.c_str() : "");
        return std::nullopt;
    }
    (void)http.Post("/_test/clock", R"({"now_ms":null})", "application/json");
    // Taken from this process's clock in local time; each check-in below names its date, so the
    // days do not depend on when the request arrives.
    const LocalDate today = LocalDate::of(toolkit::time::clock().now().toLocal());
    // Each day is a request of its own, from the oldest to yesterday. Today gets no record.
    for (int back = 3 * 365; back >= 1; --back) {
        // One weekday is left out throughout: 157 of the 1,095 days, which leaves 938 check-ins.
        if (back % 7 == 3)
            continue;
        // Every fourth day reaches the target of 8 and the others fall short: 12 days back gives
        // 8, 13 days back gives 5. The value is never 0, because a multiple of 8 is also a
        // multiple of 4.
        const Json checkin = {{"value", back % 4 == 0 ? 8 : back % 8}, {"note", nullptr},
                              {"date", today.addDays(-back).toKey().toStdString()}};
        const std::string path = "/habits/" + out.habitId.toStdString() + "/checkin";
        if (const auto r = http.Post(path, auth, toolkit::json::dump(checkin), "application/json"); !r || r->status >= 300) {
            std::printf("check-in %d days back: %d %s\n", back, r ? r->status : 0, r ? r->body.c_str() : "");
            return std::nullopt;
        }
    }
    // Gives the page's reminders provider an entry to load.
    const std::string reminders = "/habits/" + out.habitId.toStdString() + "/reminders";
    (void)http.Post(reminders, auth, R"({"remind_at":"07:05:00"})", "application/json");
    return out;
}

// The theme is set before the root is shown, and the events of showing it are handled here, so
// callers that start their clock afterwards do not pay for them. The caller owns the root, and
// through it the widgets parented to it.
std::unique_ptr<QWidget> themedRoot(QSize size)
{
    auto root = std::make_unique<QWidget>();
    theme::applyTheme(root.get(), std::make_shared<const theme::Theme>(theme::buildLightTheme()));
    root->resize(size);
    root->show();
    QApplication::processEvents();
    return root;
}

void printFigures()
{
    bench::LocalServer server;
    if (!server.start({{QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1")}})) {
        std::printf("the server did not start\n");
        return;
    }
    const std::optional<Seeded> seeded = seed(server.port());
    if (!seeded) {
        std::printf("the server did not take the habit\n");
        return;
    }
    // A process-wide setting, because the server's port is known only now; it is put back at the
    // end of the function.
    api::ApiConfig::setBaseUrl(server.base());
    // Holds the preferences and the cache. Declared ahead of the container, it is removed only
    // after the container is gone.
    QTemporaryDir folder;
    toolkit::state::Container container;
    bench_services::useAlwaysOnline(container);
    const std::unique_ptr<toolkit::prefs::PreferenceStore> prefs =
        toolkit::prefs::PreferenceStore::open(folder.filePath(QStringLiteral("prefs.json")));
    container.notifier(core::sync::offlineQueueServiceProvider).set(std::make_shared<core::sync::OfflineQueueService>(*prefs));
    storage::EntityCache::Options options;
    options.appSupportFolder = folder.path();
    auto cache = std::make_shared<storage::EntityCache>(repositories::entityCacheOptions(options));
    bool opened = false;
    // The lambda captures nothing and takes what it needs as parameters: a coroutine's frame keeps
    // its parameters, while captures would vanish with the temporary lambda at the first
    // suspension. The flag is passed by reference, so it must outlive the coroutine.
    toolkit::async::runDetached(
        [](std::shared_ptr<storage::EntityCache> c, QString scope, bool &done) -> QCoro::Task<> {
            co_await c->ensureOpen();
            c->setScope(scope);
            co_await c->warmUp();
            done = true;
        }(cache, seeded->userId, opened),
        QStringLiteral("[HabitPageBench] cache"));
    // Waits for the coroutine's last line, which keeps the flag alive long enough and hands the
    // container a cache that is open, scoped and warmed.
    bench_client::pumpUntil([&] { return opened; });
    container.notifier(storage::entityCacheProvider).use(cache);
    container.notifier(repositories::accessTokenSourceProvider).use(std::make_shared<bench_client::FixedToken>(seeded->token));
    repositories::useCoreApiClient(container);
    // Kept in a named local so that the subscription lasts through all the measurements.
    const toolkit::state::Subscription wiring = repositories::wireListSources(container);

    // What the page shows, loaded once and held, as when it opens from the list.
    const QString id = seeded->habitId;
    std::vector<toolkit::state::Subscription> held;
    // A listener that does nothing, generic because each provider has its own value type. The
    // subscriptions stay in held until the function ends.
    const auto hold = [&](const auto &unit) { held.push_back(container.listen(unit, [](const auto *, const auto &) {}, true)); };
    hold(habits::habitsProvider);
    hold(habits::habitHistoryProvider(id));
    hold(habits::habitCheckinsProvider(id));
    hold(habits::habitRemindersProvider(id));
    // All four must have data before the first page is built; otherwise the first frame would be
    // measured on a page still loading.
    bench_client::pumpUntil([&] {
        return container.read(habits::habitsProvider).isData() && container.read(habits::habitHistoryProvider(id)).isData()
               && container.read(habits::habitCheckinsProvider(id)).isData()
               && container.read(habits::habitRemindersProvider(id)).isData();
    });
    const std::optional<models::Habit> habit = container.notifier(habits::habitsProvider).find(id);
    if (!habit) {
        std::printf("the habit did not load\n");
        return;
    }
    std::printf("history days %lld, records %lld\n",
                qlonglong(container.read(habits::habitHistoryProvider(id)).value().size()),
                qlonglong(container.read(habits::habitCheckinsProvider(id)).value().size()));

    std::vector<double> firstFrames;
    std::vector<double> taps;
    // Eleven rounds, of which ten are recorded.
    for (int round = 0; round < 11; ++round) {
        auto root = themedRoot({1000, 900});
        bench_timings::CpuTimer timer;
        timer.start();
        // The habit is looked up again in each round, so the page is built from what the list
        // holds after the earlier taps. The root is its parent.
        auto *page = new habits::HabitDetailPage(container, *container.notifier(habits::habitsProvider).find(id), root.get());
        page->setGeometry(0, 0, 1000, 900);
        page->show();
        // Delivers the queued layout requests now, without a turn of the event loop, so that the
        // grab paints a page already laid out.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        (void)root->grab();
        if (round > 0) // the first round loads fonts and grows the heap
            firstFrames.push_back(timer.ms());

        // Two days back: checked in, then cleared in the next round.
        habits::HabitWeekStrip *strip = page->weekStrip()->strip();
        // The same timer starts afresh, so the first frame is not counted in the tap.
        timer.start();
        // The seeding left 2 of 8 on this day, below the target. The index must match the one in
        // the wait below.
        strip->tap(4);
        // Paints at once, where update() would leave it to the event loop.
        strip->repaint();
        if (round > 0)
            taps.push_back(timer.ms());
        // Lets the write finish outside the clock, so the page is not deleted with it under way
        // and the next round starts from a settled day.
        bench_client::pumpUntil([&] { return !strip->isPending(strip->days().at(4).date); });
        // Takes the strip with it, so the strip pointer must not be used after this.
        delete page;
        QApplication::processEvents();
    }
    bench_timings::printMedianAndWorst("three years of history and 90 days of records to the page's first frame",
                                       firstFrames, 30);
    bench_timings::printMedianAndWorst("a tap on a strip day painted again before the server answers", taps, 16);

    // The heatmap alone, 26 weeks wide.
    std::vector<double> painted;
    auto root = themedRoot({600, 200});
    auto *grid = new habits::HabitHistoryGrid(root.get());
    // 26 columns and 7 rows at a pitch of 18 pixels, less the 4 that would follow the last one:
    // 464 by 122, which fits the 600 by 200 root.
    grid->setGeometry(0, 0, 26 * 18 - 4, 7 * 18 - 4);
    // Set before the grid is shown. The history is read again here, after the taps, and the colour
    // is the seeded habit's #6B9DAE.
    grid->setInputs(container.read(habits::habitHistoryProvider(id)).value(), habit->periodTarget,
                    container.read(services::todayAnchorProvider), QColor(0x6B, 0x9D, 0xAE));
    grid->show();
    // Sized in device pixels, 464 by 122 at a ratio of 1 and 928 by 244 at 2, and allocated once
    // so that the rounds time the painting alone.
    QImage image(grid->size() * grid->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    // The first of the 31 rounds is a warm-up and goes unrecorded.
    for (int round = 0; round < 31; ++round) {
        bench_timings::CpuTimer timer;
        timer.start();
        grid->render(&image);
        if (round > 0)
            painted.push_back(timer.ms());
    }
    // Shows whether the width above really gave the 26 columns named in the next line.
    std::printf("heatmap columns %d\n", grid->columns());
    bench_timings::printMedianAndWorst("the 26-week heatmap painted", painted, 2);
    api::ApiConfig::resetToDefault();
}

} // namespace

int main(int argc, char **argv)
{
    // Unbuffered, so figures already printed are not lost if a later step aborts.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // The function is handed over, not called: its widgets need a QApplication, and none is made
    // here.
    return bench_widgets::run(argc, argv, true, {printFigures});
}
