// One notifier watched by 1,000 computed units: how long one state change takes to settle all of
// them (every computed unit rebuilt and its listener told). Target: well under 1 ms.
#include "toolkit/state/state.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

using namespace toolkit::state;

namespace {

class Source final : public Notifier<int> {
public:
    // The state starts at 0 and the loop's first set passes 1, so every set brings a new value.
    int build() override { return 0; }
    void set(int v) { setState(v); }
};
const NotifierUnit<Source> sourceProvider("sourceProvider", Life::Kept);

void settleFanOut(benchmark::State &state)
{
    const int fanOut = int(state.range(0));
    std::vector<ComputedUnit<int>> units;
    units.reserve(size_t(fanOut));
    // Each unit adds its own i to the source, so a change of the source changes every result: with
    // the source at 3, unit 7 gives 10.
    for (int i = 0; i < fanOut; ++i)
        units.emplace_back(QStringLiteral("derived%1Provider").arg(i), Life::Dropped,
                           [i](Ref ref) { return ref.watch(sourceProvider) + i; });
    Container container;
    std::int64_t notified = 0;
    // Declared after notified, so the subscriptions are destroyed before the counter their
    // callbacks write to.
    std::vector<Subscription> subscriptions;
    for (const auto &unit : units)
        subscriptions.push_back(
            container.listen(unit, [&](const int *, const int &) { ++notified; }));
    Source &source = container.notifier(sourceProvider);
    int value = 0;
    for (auto _ : state) {
        source.set(++value);
        container.flush();
    }
    // One call per unit and change is the only accepted total: 500 iterations over 1,000 units
    // must give 500,000. A lost or a repeated call turns the run into an error.
    if (notified != std::int64_t(state.iterations()) * fanOut)
        state.SkipWithError("not every computed unit settled");
    state.counters["units"] = fanOut;
}
BENCHMARK(settleFanOut)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
