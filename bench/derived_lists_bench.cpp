// The today, next-7-days and overdue lists derived from 10,000 active tasks after one task
// changed, as the views recompute them. Target: under 5 ms for the three together.
#include "bench/timings.h"
#include "app/features/task_views/state/derived_lists.h"

#include <QElapsedTimer>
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

void deriveAll(const QList<Task> &tasks, const QSet<QString> &archived)
{
    benchmark::DoNotOptimize(task_views::todayTasks(tasks, kToday, archived));
    benchmark::DoNotOptimize(task_views::next7DaysTasksByDate(tasks, kToday, archived));
    benchmark::DoNotOptimize(task_views::overdueTasks(tasks, kToday, archived));
}

void BM_DeriveAfterOneChange(benchmark::State &state)
{
    QList<Task> tasks = makeTasks();
    const QSet<QString> archived{QStringLiteral("project-5")};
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
        deriveAll(tasks, archived);
    }
}
BENCHMARK(BM_DeriveAfterOneChange)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// The plain figure: the worst of 50 recomputations, against the target.
void printWorstCase()
{
    QList<Task> tasks = makeTasks();
    const QSet<QString> archived{QStringLiteral("project-5")};
    deriveAll(tasks, archived); // warm-up: first-touch allocations are not a recomputation
    std::vector<double> times;
    for (int round = 0; round < 50; ++round) {
        tasks[round].dueDate = kToday.addDays(round % 9).toUtcMidnight();
        QElapsedTimer timer;
        timer.start();
        deriveAll(tasks, archived);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const std::string what =
        "derived lists of " + std::to_string(kTasks) + " tasks after one change";
    bench_timings::printMedianAndWorst(what.c_str(), std::move(times), 5.0);
}

} // namespace

int main(int argc, char **argv)
{
    // A zone with daylight saving, so timed tasks take the real local-time path.
    ::setenv("TZ", "America/New_York", 1);
    ::tzset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    printWorstCase();
    benchmark::Shutdown();
    return 0;
}
