// Warm-up of 10,000 cached tasks from disk: from the start of the warm-up until the task list
// source holds the 10,000 records (the file read on the worker, its text read straight into
// records). Targets: under 15 ms at best, 25 ms at worst. The first warm-up of a process, the one
// the program pays at every start (its worker threads started, its allocator's pages faulted in),
// is timed in new processes of this program (--first-warm-up) and printed beside the steady
// figures, against the worst target.
#include "app/core/storage/cache_first_resource.h"
#include "app/core/storage/collection_json.h"
#include "app/core/storage/entity_cache.h"
#include "app/models/record_text.h"
#include "app/models/task.h"
#include "toolkit/async/detached.h"
#include "toolkit/memory/allocator.h"

#include "bench/task_rows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

using storage::EntityCache;
using storage::Json;


EntityCache::Options optionsFor(const QString &folder)
{
    EntityCache::Options options;
    options.appSupportFolder = folder;
    options.baseUrlReader = [] { return QStringLiteral("http://127.0.0.1:8787"); };
    return options;
}

// From a new cache over the folder until the task list source holds the cached records; prints
// a line when it holds another number of them.
double timedWarmUp(const QString &folder, qsizetype expected)
{
    auto cache = std::make_shared<EntityCache>(optionsFor(folder));
    cache->setScope("bench");
    auto source = storage::CacheFirstResource<models::Task>::create(
        cache, [] { return false; }, QStringLiteral("task"),
        []() -> QCoro::Task<QList<Json>> { co_return QList<Json>(); }, QStringLiteral("bench"));
    QList<models::Task> tasks;
    bool done = false;
    // Waited for in an event loop, as the program's start waits, not by turning it in a spin.
    QEventLoop loop;
    QElapsedTimer timer;
    timer.start();
    toolkit::async::runDetached(
        [](std::shared_ptr<EntityCache> c, auto s, QList<models::Task> &out, bool &d,
           QEventLoop &l) -> QCoro::Task<> {
            QCoro::Task<> warming = c->warmUp();
            co_await std::move(warming);
            auto cached = s->readCached();
            if (cached) {
                QCoro::Task<QList<models::Task>> reading = std::move(*cached).toTask();
                out = co_await std::move(reading);
            }
            d = true;
            l.quit();
        }(cache, source, tasks, done, loop),
        "bench warm-up");
    if (!done)
        loop.exec();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (tasks.size() != expected)
        std::fprintf(stderr, "warm-up gave %lld tasks, not %lld\n", static_cast<long long>(tasks.size()),
                     static_cast<long long>(expected));
    return ms;
}

// The first warm-up of each of `processes` new processes over the folder, in ms; empty when one
// of them failed.
std::vector<double> firstWarmUps(const QString &folder, qsizetype expected, int processes)
{
    std::vector<double> times;
    for (int i = 0; i < processes; ++i) {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--first-warm-up"), folder, QString::number(expected)});
        bool ok = false;
        double ms = 0;
        if (process.waitForFinished(30000) && process.exitCode() == 0)
            ms = process.readAllStandardOutput().trimmed().toDouble(&ok);
        if (!ok) {
            std::printf("a process of the first warm-up failed (%d)\n", process.exitCode());
            return {};
        }
        times.push_back(ms);
    }
    return times;
}

void warmUpTasks(benchmark::State &state)
{
    QTemporaryDir dir;
    {
        // Write the file through the cache itself, as an earlier session would have.
        EntityCache writer(optionsFor(dir.path()));
        writer.setScope("bench");
        QList<Json> rows;
        for (int i = 0; i < int(state.range(0)); ++i)
            rows.push_back(bench_rows::taskRow(i));
        bool done = false;
        toolkit::async::runDetached(
            [](EntityCache &c, QList<Json> r, bool &d) -> QCoro::Task<> {
                QCoro::Task<> writing =
                    c.writeEntry(c.currentScope(), QStringLiteral("task"), std::move(r));
                co_await std::move(writing);
                QCoro::Task<> flushing = c.flush();
                co_await std::move(flushing);
                d = true;
            }(writer, std::move(rows), done),
            "bench write");
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    std::vector<double> firsts = firstWarmUps(dir.path(), state.range(0), 7);
    double worstMs = 0;
    double bestMs = 1e9;
    bool seenFirst = false;
    for (auto _ : state) {
        const double ms = timedWarmUp(dir.path(), state.range(0));
        // This process's first comes after its write, which already started the workers and
        // faulted the pages in: neither a start's nor a steady one, it is left out.
        if (seenFirst) {
            worstMs = std::max(worstMs, ms);
            bestMs = std::min(bestMs, ms);
        }
        seenFirst = true;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["best_ms"] = bestMs;
    std::printf("warm-up of %lld tasks: worst %.1f ms, best %.1f ms (targets: worst < 25 ms, "
                "best < 15 ms): %s\n",
                static_cast<long long>(state.range(0)), worstMs, bestMs,
                worstMs < 25 && bestMs < 15 ? "met" : "NOT met");
    if (!firsts.empty()) {
        std::sort(firsts.begin(), firsts.end());
        state.counters["first_worst_ms"] = firsts.back();
        std::printf("the first warm-up of a new process, as at every start: median %.1f ms, worst "
                    "%.1f ms over %zu processes (target: worst < 25 ms): %s\n",
                    firsts[firsts.size() / 2], firsts.back(), firsts.size(),
                    firsts.back() < 25 ? "met" : "NOT met");
    }
}
BENCHMARK(warmUpTasks)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

QByteArray collectionText()
{
    storage::CollectionBuilder collection;
    for (int i = 0; i < 10000; ++i) {
        Json row = bench_rows::taskRow(i);
        const std::string id = row["id"].get<std::string>();
        collection.set(id, std::move(row));
    }
    return storage::dumpCollection(collection.take());
}

// The records read from the file's text alone, as the warm-up's reader does on its worker.
void readTaskRecords(benchmark::State &state)
{
    const QByteArray text = collectionText();
    for (auto _ : state) {
        QStringList skipped;
        QList<models::Task> tasks = models::decodeMembers<models::Task>(
            std::string_view(text.constData(), std::size_t(text.size())), skipped);
        benchmark::DoNotOptimize(tasks);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * text.size());
}
BENCHMARK(readTaskRecords)->Unit(benchmark::kMillisecond)->Iterations(10);

// For comparison, the tree the cache parses when a collection is changed: the parse alone.
void parseTasks(benchmark::State &state)
{
    const QByteArray text = collectionText();
    for (auto _ : state) {
        auto parsed = storage::parseCollection(text, nullptr);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(parseTasks)->Unit(benchmark::kMillisecond)->Iterations(10);

// The copy of its rows a reader of the tree gets on the UI thread.
void copyTasks(benchmark::State &state)
{
    storage::CollectionBuilder collection;
    for (int i = 0; i < 10000; ++i) {
        Json row = bench_rows::taskRow(i);
        const std::string id = row["id"].get<std::string>();
        collection.set(id, std::move(row));
    }
    const Json all = collection.take();
    for (auto _ : state) {
        QList<Json> rows = storage::copyMembers(all);
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(copyTasks)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // The allocator as the program sets it up.
    toolkit::memory::keepLargeBuffers();
    QCoreApplication app(argc, argv);
    if (argc == 4 && std::string_view(argv[1]) == "--first-warm-up") {
        std::printf("%.3f\n", timedWarmUp(QString::fromLocal8Bit(argv[2]), std::atoll(argv[3])));
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
