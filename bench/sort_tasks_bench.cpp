// The alphabetical order of 10,000 tasks whose titles hold mention links, as a list re-sorts
// them after a change. Target: under 15 ms.
#include "bench/timings.h"
#include "app/features/task_views/state/task_ordering.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

using task_views::Task;

constexpr int kTasks = 10000;

// Every third title opens with a mention, every fifth holds one in the middle; cases mixed.
QList<Task> makeTasks()
{
    QList<Task> tasks;
    tasks.reserve(kTasks);
    for (int i = 0; i < kTasks; ++i) {
        Task t;
        t.id = QStringLiteral("task-%1").arg(i);
        // 7919 shares no factor with 10,000, so each number from 0 to 9999 turns up once and out
        // of order: task 1 is "Review 7919", task 2 "call 5838".
        const QString word = (i % 2 ? QStringLiteral("Review ") : QStringLiteral("call "))
            + QString::number((i * 7919) % kTasks);
        // The first match wins, so a multiple of 15 only opens with a mention. Task 3 becomes
        // "[@Person 3](person:3) Review 3757", task 5 "Review 9595 with [@Team 5](organization:5)
        // today".
        if (i % 3 == 0)
            t.title = QStringLiteral("[@Person %1](person:%1) ").arg(i % 97) + word;
        else if (i % 5 == 0)
            t.title = word + QStringLiteral(" with [@Team %1](organization:%1) today").arg(i % 31);
        else
            t.title = word;
        // Also a shuffle without repeats; the largest product, 9999 * 104729, still fits a 32-bit
        // int, which a larger kTasks may not.
        t.sortOrder = (i * 104729) % kTasks;
        tasks.push_back(std::move(t));
    }
    return tasks;
}

void BM_SortAlphabetical(benchmark::State &state)
{
    // Built outside the loop, so only the sort is timed, and const, so each pass starts from the
    // same unsorted order.
    const QList<Task> tasks = makeTasks();
    for (auto _ : state)
        benchmark::DoNotOptimize(task_views::sortTasksBy(tasks, models::TaskSortOption::alphabetical));
}
BENCHMARK(BM_SortAlphabetical)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void printWorstCase()
{
    const QList<Task> tasks = makeTasks();
    // One sort goes uncounted, so the thirty timed rounds leave out the first call made here.
    benchmark::DoNotOptimize(task_views::sortTasksBy(tasks, models::TaskSortOption::alphabetical));
    std::vector<double> times;
    for (int round = 0; round < 30; ++round) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(
            task_views::sortTasksBy(tasks, models::TaskSortOption::alphabetical));
        // Nanoseconds to milliseconds, the unit of the 15.0 target below: 12,500,000 becomes 12.5.
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const std::string what =
        "alphabetical sort of " + std::to_string(kTasks) + " tasks with mention titles";
    bench_timings::printMedianAndWorst(what.c_str(), std::move(times), 15.0);
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printWorstCase();
    benchmark::Shutdown();
    return 0;
}
