// The today, next-7-days and overdue lists derived from 10,000 active tasks after one task
// changed, as the units recompute them: the dated index built again, lending from the one
// before, and the three lists read from it. Target: under 1 ms for the three together.
#include "bench/timings.h"
#include "app/features/task_views/state/derived_lists.h"
#include "toolkit/memory/allocator.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

using task_views::LocalDate;
using task_views::Task;
using task_views::Timestamp;

constexpr int kTasks = 10000;
const LocalDate kToday(2026, 1, 15);

// A mix like a real list: date-only and timed due dates around today, deadlines, undated
// tasks, subtasks and a few projects (one of them archived).
QList<Task> makeTasks()
{
    QList<Task> tasks;
    tasks.reserve(kTasks);
    for (int i = 0; i < kTasks; ++i) {
        Task t;
        t.id = QStringLiteral("task-%1").arg(i);
        t.title = QStringLiteral("Task number %1").arg(i);
        t.sortOrder = (i * 7919) % kTasks * 1000;
        const int offset = (i % 61) - 30;
        switch (i % 10) {
        case 0: case 1: case 2: case 3:
            t.dueDate = kToday.addDays(offset).toUtcMidnight();
            break;
        case 4: case 5: case 6:
            t.dueDate = kToday.addDays(offset).toUtcMidnight().addSeconds(3600 * (i % 24));
            t.hasDueTime = true;
            break;
        default:
            break;
        }
        if (i % 13 == 0)
            t.deadline = kToday.addDays(offset / 2).toUtcMidnight();
        if (i % 5 == 0)
            t.projectId = QStringLiteral("project-%1").arg(i % 20);
        if (i % 17 == 0)
            t.parentId = QStringLiteral("task-%1").arg(i - 1);
        tasks.push_back(std::move(t));
    }
    return tasks;
}

// The index the units hold; each build lends from the one before.
std::shared_ptr<const task_views::DatedTaskIndex> deriveAll(
    const QList<Task> &tasks, const QSet<QString> &archived,
    const std::shared_ptr<const task_views::DatedTaskIndex> &previous)
{
    auto index = std::make_shared<const task_views::DatedTaskIndex>(tasks, archived, previous.get());
    benchmark::DoNotOptimize(index->today(kToday));
    benchmark::DoNotOptimize(index->next7Days(kToday));
    benchmark::DoNotOptimize(index->overdue(kToday));
    return index;
}

void BM_DeriveAfterOneChange(benchmark::State &state)
{
    QList<Task> tasks = makeTasks();
    const QSet<QString> archived{QStringLiteral("project-5")};
    auto index = deriveAll(tasks, archived, nullptr);
    int round = 0;
    for (auto _ : state) {
        // A new list with one task rescheduled, as an edit publishes it.
        state.PauseTiming();
        QList<Task> next = tasks;
        Task &changed = next[round % kTasks];
        changed.dueDate = kToday.addDays(round % 9).toUtcMidnight();
        changed.hasDueTime = false;
        ++round;
        tasks = std::move(next);
        state.ResumeTiming();
        auto built = deriveAll(tasks, archived, index);
        // The old index and its list go when the new list is published, not as part of this.
        state.PauseTiming();
        index = std::move(built);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DeriveAfterOneChange)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The plain figure: the worst of 50 recomputations, against the target.
void printWorstCase()
{
    QList<Task> tasks = makeTasks();
    const QSet<QString> archived{QStringLiteral("project-5")};
    // The index the first change lends from, then a few changes unmeasured: the first ones
    // fault in fresh pages for the allocator (several ms of kernel time once per process), which
    // is not what a recomputation costs in a running application.
    auto index = deriveAll(tasks, archived, nullptr);
    constexpr int kWarmUp = 5;
    for (int round = 0; round < kWarmUp; ++round) {
        tasks[kTasks - 1 - round].dueDate = kToday.addDays(round % 9).toUtcMidnight();
        index = deriveAll(tasks, archived, index);
    }
    std::vector<double> times;
    for (int round = 0; round < 50; ++round) {
        tasks[round].dueDate = kToday.addDays(round % 9).toUtcMidnight();
        bench_timings::CpuTimer timer; // processor time: the machine is shared
        timer.start();
        auto next = deriveAll(tasks, archived, index);
        times.push_back(timer.ms());
        index = std::move(next);
    }
    const std::string what =
        "derived lists of " + std::to_string(kTasks) + " tasks after one change";
    bench_timings::printMedianAndWorst(what.c_str(), std::move(times), 1.0);
}

} // namespace

int main(int argc, char **argv)
{
    // The allocator as the program sets it up.
    toolkit::memory::keepLargeBuffers();
    // A zone with daylight saving, so timed tasks take the real local-time path.
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printWorstCase();
    benchmark::Shutdown();
    return 0;
}
