// resolveTaskDrop for a position site over a list of 1,000 ids: it runs on every pointer move
// of a drag (target < 20 µs). The dragged task sits last, the worst case for the id search.

#include "app/features/organize/state/drop_coordinator.h"

#include <benchmark/benchmark.h>

namespace {

void BM_ResolvePositionedDrop(benchmark::State &state)
{
    QStringList ids;
    for (int i = 0; i < 1000; ++i)
        ids.push_back(QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0')));
    models::Task task;
    task.id = ids.last();
    task.projectId = QStringLiteral("p");
    const organize::DragPayload payload = organize::DragPayload::ofTask(task);
    const organize::DropSite site = organize::PositionSite{QStringLiteral("project_p"), 10, ids};
    for (auto _ : state) {
        std::optional<organize::DropAction> action =
            organize::DropCoordinator::resolveTaskDrop(payload, site);
        benchmark::DoNotOptimize(action);
    }
}
BENCHMARK(BM_ResolvePositionedDrop)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
