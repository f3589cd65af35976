// Acting on tasks: painting a title field's mentions and highlights, a select-all of a long list
// with one toggle, and the local part of a bulk complete (every task's optimistic change, before
// any server reply). Targets: 50 µs, 1 ms and 30 ms. The requests of the bulk complete start on
// a later turn of the event loop, still on the UI thread: the whole, up to the last of them
// started, is printed beside it.
#include "app/components/mention_text/state/mention_painting.h"
#include "app/core/api/api_config.h"
#include "app/core/api/http_client.h"
#include "app/core/repositories/client_call.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/sync_service_units.h"
#include "app/features/task_actions/state/task_bulk_operations.h"
#include "app/features/tasks/state/list_selection.h"
#include "app/features/tasks/state/task_list_units.h"
#include "toolkit/prefs/preference_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using toolkit::state::Container;

// ---- painting ---------------------------------------------------------------------------------

struct PaintInput {
    QString text;
    QList<mention_text::MentionSpan> mentions;
    QList<mention_text::HighlightRange> highlights;
};

// 2,000 characters with 50 mentions every 40 characters and 50 highlights between them, a few
// of which overlap a mention.
PaintInput paintInput()
{
    PaintInput in;
    const QString filler = QStringLiteral("lorem ipsum dolor sit amet consectetur ");
    for (int i = 0; i < 50; ++i) {
        mention_text::MentionSpan span{QStringLiteral("id%1").arg(i), i % 2 ? QStringLiteral("person")
                                                                            : QStringLiteral("task"),
                                       QStringLiteral("Name%1").arg(i % 10), 0, 0,
                                       mention_text::MentionTriggerType::at};
        span.start = in.text.size();
        in.text += span.displayText();
        span.end = in.text.size();
        in.mentions.push_back(span);
        in.text += filler.left(40 - (span.end - span.start));
    }
    in.text = in.text.left(2000).leftJustified(2000, QLatin1Char('x'));
    for (int i = 0; i < 50; ++i) {
        const qsizetype start = 12 + i * 40 - (i % 7 == 0 ? 8 : 0);
        in.highlights.push_back({start, start + 10, QColor(0xE2, 0x72, 0x5B), {}});
    }
    return in;
}

void BM_PaintMentions(benchmark::State &state)
{
    const PaintInput in = paintInput();
    QTextCharFormat base;
    base.setFontPointSize(14);
    for (auto _ : state)
        benchmark::DoNotOptimize(mention_text::paintMentionText(in.text, in.mentions, in.highlights,
                                                                base, QColor(0x20, 0x20, 0x20)));
}
BENCHMARK(BM_PaintMentions);

// ---- selection --------------------------------------------------------------------------------

void BM_SelectAllAndToggle(benchmark::State &state)
{
    QStringList ids;
    for (int i = 0; i < 5000; ++i)
        ids.push_back(QStringLiteral("task-%1").arg(i));
    const QString key = QStringLiteral("inbox");
    for (auto _ : state) {
        state.PauseTiming();
        Container c;
        auto &selection = c.notifier(tasks::listSelectionProvider);
        // A row of the list watches its own id, as a shown row does.
        auto row = c.listen(tasks::isItemSelectedProvider(key, ids[42]), [](auto, auto) {});
        auto count = c.listen(tasks::selectedCountProvider(key), [](auto, auto) {});
        selection.startSelection(key, QStringLiteral("task"), ids.front());
        c.flush();
        state.ResumeTiming();
        selection.selectAll(key, ids);
        c.flush();
        selection.toggleSelected(key, ids[42]);
        c.flush();
    }
}
BENCHMARK(BM_SelectAllAndToggle)->Unit(benchmark::kMicrosecond);

// ---- the local apply of a bulk complete -------------------------------------------------------

class NoTokens final : public api::AccessTokenSource {
public:
    std::optional<QString> accessToken() const override { return QStringLiteral("bench"); }
    std::optional<QString> refreshToken() const override { return std::nullopt; }
    bool expiresWithin(const QString &, std::chrono::seconds) const override { return false; }
    QCoro::Task<api::TokenRefreshResult> refreshOnce(QString) override
    {
        co_return api::TokenRefreshResult{models::RefreshOutcome::rejected, {}, {}};
    }
    void updateTokens(QString, QString) override {}
    QCoro::Task<> logout() override { co_return; }
};

class Online final : public core::sync::ConnectivitySource {
public:
    std::optional<QStringList> check() override { return QStringList{QStringLiteral("wifi")}; }
    void onChange(OnChange) override {}
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A server that takes every connection and never answers: the writes stay on their way, so the
// measure holds only what happens before a reply (no failure turns the client offline).
class SilentServer final : public QTcpServer {
protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
    }
};

// 200 fresh tasks each round (a task completed once is held back for 1.5 s), completed through
// the bulk action: the time until every task has left the active list, which the optimistic
// changes do before any request is answered.
void measureBulkComplete()
{
    QTemporaryDir dir;
    SilentServer silent;
    silent.listen(QHostAddress::LocalHost);
    api::ApiConfig::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(silent.serverPort()));
    auto prefs = toolkit::prefs::PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
    auto queue = std::make_shared<core::sync::OfflineQueueService>(*prefs);
    auto connectivity = std::make_shared<core::sync::ConnectivityService>(std::make_unique<Online>());
    connectivity->start();
    // A window per round, so that each bulk complete starts from an empty completed list as a
    // freshly opened Completed view would (rounds must not pile up each other's tasks).
    const auto openWindow = [&] {
        auto c = std::make_unique<Container>();
        c->notifier(core::sync::connectivityServiceProvider).set(connectivity);
        c->notifier(core::sync::offlineQueueServiceProvider).set(queue);
        c->notifier(repositories::accessTokenSourceProvider).use(std::make_shared<NoTokens>());
        storage::EntityCache::Options options;
        options.appSupportFolder = dir.path();
        c->notifier(storage::entityCacheProvider)
            .use(std::make_shared<storage::EntityCache>(repositories::entityCacheOptions(options)));
        repositories::useCoreApiClient(*c);
        (void)c->notifier(tasks::tasksProvider);
        (void)c->notifier(tasks::completedTasksProvider);
        return c;
    };

    std::vector<double> ms;
    std::vector<double> wall;
    std::vector<double> whole;
    for (int round = 0; round < 20; ++round) {
        std::unique_ptr<Container> window = openWindow();
        Container &c = *window;
        auto &active = c.notifier(tasks::tasksProvider);
        spin(30);
        QList<models::Task> list;
        QStringList ids;
        for (int i = 0; i < 200; ++i) {
            models::Task t;
            t.id = QStringLiteral("r%1-task-%2").arg(round).arg(i);
            t.title = QStringLiteral("Task %1").arg(i);
            t.sortOrder = i * 1000;
            list.push_back(t);
            ids.push_back(t.id);
        }
        active.replaceAll(list);
        c.flush();
        const int inFlightBefore = api::requestsInFlight();
        const double cpuStart = threadCpuMs();
        QElapsedTimer timer;
        timer.start();
        QCoro::Task<> running =
            c.notifier(task_actions::taskBulkOperationsProvider).completeTasks(QStringLiteral("inbox"), ids);
        c.flush();
        wall.push_back(double(timer.nsecsElapsed()) / 1e6);
        const double took = threadCpuMs() - cpuStart;
        if (!active.current().isEmpty())
            std::printf("bulk complete: %lld tasks still open after the local apply\n",
                        static_cast<long long>(active.current().size()));
        ms.push_back(took);
        // Turns of the event loop until every request is under way, stopping as soon as they
        // are (the silent server keeps the earlier rounds' ones in flight too).
        QElapsedTimer sending;
        sending.start();
        while (api::requestsInFlight() < inFlightBefore + int(ids.size()) && sending.elapsed() < 2000)
            QCoreApplication::processEvents();
        whole.push_back(threadCpuMs() - cpuStart);
        if (api::requestsInFlight() < inFlightBefore + int(ids.size()))
            std::printf("bulk complete: %d requests not started after 2 s\n",
                        inFlightBefore + int(ids.size()) - api::requestsInFlight());
        Q_UNUSED(running);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(wall.begin(), wall.end());
    std::sort(whole.begin(), whole.end());
    // The UI thread's own time, which a loaded machine does not stretch; the wall time beside it.
    std::printf("bulk complete of 200 tasks, local apply: median %.2f ms, worst %.2f ms of the UI "
                "thread (target < 30 ms): %s; wall median %.2f ms\n",
                ms[ms.size() / 2], ms.back(), ms.back() < 30 ? "met" : "NOT met", wall[wall.size() / 2]);
    std::printf("bulk complete of 200 tasks, with the 200 requests started: median %.2f ms, worst "
                "%.2f ms of the UI thread\n",
                whole[whole.size() / 2], whole.back());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    measureBulkComplete();
    // The silent server's requests never end, so the network threads are still at work: leave
    // without tearing Qt down under them.
    std::fflush(stdout);
    std::_Exit(0);
}
