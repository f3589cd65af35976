// Warm-up of 10,000 cached tasks from disk: from the start of the warm-up until the collection
// is in memory (read and decoded on the worker). Targets: under 15 ms at best, 25 ms at worst.
#include "app/core/storage/collection_json.h"
#include "app/core/storage/entity_cache.h"
#include "toolkit/async/detached.h"

#include "bench/task_rows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>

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
    double worstMs = 0;
    double bestMs = 1e9;
    for (auto _ : state) {
        EntityCache cache(optionsFor(dir.path()));
        cache.setScope("bench");
        QElapsedTimer timer;
        timer.start();
        toolkit::async::runDetached(cache.warmUp(), "bench warm-up");
        while (!cache.readEntrySync("task"))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        worstMs = std::max(worstMs, ms);
        bestMs = std::min(bestMs, ms);
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["worst_ms"] = worstMs;
    state.counters["best_ms"] = bestMs;
    std::printf("warm-up of %lld tasks: worst %.1f ms, best %.1f ms (targets: worst < 25 ms, "
                "best < 15 ms)\n",
                static_cast<long long>(state.range(0)), worstMs, bestMs);
}
BENCHMARK(warmUpTasks)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The parse alone, without the file read and the hand-over to the UI thread.
void parseTasks(benchmark::State &state)
{
    storage::CollectionBuilder collection;
    for (int i = 0; i < 10000; ++i) {
        Json row = bench_rows::taskRow(i);
        const std::string id = row["id"].get<std::string>();
        collection.set(id, std::move(row));
    }
    const QByteArray text = toolkit::json::dumpBytes(collection.take());
    for (auto _ : state) {
        auto parsed = storage::parseCollection(text, nullptr);
        benchmark::DoNotOptimize(parsed);
    }
}
BENCHMARK(parseTasks)->Unit(benchmark::kMillisecond)->Iterations(10);

// The copy the first reader gets on the UI thread once the collection is in memory.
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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
