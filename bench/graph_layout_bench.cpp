// The force layout of a 5,000-node, 10,000-edge graph (a spanning tree, random edges and a few
// hubs, from a fixed seed): the milliseconds of one step on the worker with its pool of four and
// on one thread, with the tree build, the repulsion, springs with centring and integration, and
// the collisions apart; a full settle; the work of one worker publish (the points taken, the
// runner's positions with a drag laid over and compared with the last ones); a 500-node step;
// and the allocations of the steps after the first, counted. Targets: at most 3 ms per step on
// the worker, 6 ms on one thread, a settle under 350 ms, a publish under 0.3 ms, a 500-node
// step under 0.3 ms (on the worker, where such a graph runs; one thread's figure beside it), no
// allocation after the first step.

#include "app/components/entities/state/entity_kinds.h"
#include "app/features/graph/layout/graph_layout_engine.h"
#include "app/features/graph/layout/layout_positions.h"
#include "app/features/graph/layout/layout_random.h"
#include "app/features/graph/layout/layout_thread_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <vector>

namespace {

std::atomic<long> g_allocations{0};

} // namespace

void *operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void *p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void *p) noexcept
{
    std::free(p);
}
void operator delete(void *p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

namespace gl = graph::layout;
using Clock = std::chrono::steady_clock;

gl::LayoutGraph benchGraph(int nodes, int edges)
{
    static const char *const kinds[] = {"task", "note", "person", "project", "area", "goal", "habit", "organization"};
    gl::LayoutGraph graph;
    graph.radius = &entities::graphNodeRadius;
    gl::LayoutRandom random(2026);
    auto below = [&](int bound) { return int(random.nextBits() % std::uint64_t(bound)); };
    for (int i = 0; i < nodes; ++i)
        graph.nodes.push_back({QString::number(i), QString::fromLatin1(kinds[i % 8]), 0, std::nullopt});
    auto add = [&](int a, int b) {
        const gl::LayoutNodeSpec &s = graph.nodes[a];
        const gl::LayoutNodeSpec &t = graph.nodes[b];
        graph.edges.push_back({s.id, s.type, t.id, t.type, graph.edges.size() % 9 == 0});
    };
    for (int i = 1; i < nodes; ++i)
        add(below(i), i);
    constexpr int kHubs = 8;
    while (graph.edges.size() < edges) {
        // A third of the extra edges reach one of the hubs.
        const int a = graph.edges.size() % 3 == 0 ? below(kHubs) : below(nodes);
        const int b = below(nodes);
        if (a != b)
            add(a, b);
    }
    return graph;
}

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const char *verdict(bool met)
{
    return met ? "met" : "NOT met";
}

// This thread's processor time: on a shared machine the wall clock also counts other programs'
// turns. Steps on one thread are judged by it, steps on the pool by the wall clock.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct StepFigures {
    double medianMs = 0;
    double worstMs = 0;
    double medianCpuMs = 0;
    gl::LayoutPhaseTimes phases;
    long allocations = 0;
};

// The steps of a run from seeding: the first is left out of the timings and the count.
StepFigures timeSteps(const gl::LayoutGraph &graph, gl::LayoutThreadPool *pool, int steps)
{
    gl::GraphLayoutEngine engine(pool);
    engine.seed(graph);
    engine.step();
    StepFigures figures;
    engine.setPhaseTimes(&figures.phases);
    std::vector<double> ms;
    std::vector<double> cpu;
    ms.reserve(std::size_t(steps));
    cpu.reserve(std::size_t(steps));
    const long allocationsBefore = g_allocations.load();
    for (int i = 0; i < steps; ++i) {
        const auto start = Clock::now();
        const double cpuStart = threadCpuMs();
        engine.step();
        cpu.push_back(threadCpuMs() - cpuStart);
        ms.push_back(msSince(start));
    }
    figures.allocations = g_allocations.load() - allocationsBefore;
    figures.medianMs = median(ms);
    figures.medianCpuMs = median(cpu);
    figures.worstMs = *std::max_element(ms.begin(), ms.end());
    return figures;
}

void printSteps(const char *what, const StepFigures &f, double targetMs, bool pool)
{
    const double n = f.phases.steps;
    if (pool)
        std::printf("%s: median %.2f ms, worst %.2f ms per step, wall clock (target <= %g ms): %s\n", what,
                    f.medianMs, f.worstMs, targetMs, verdict(f.medianMs <= targetMs));
    else
        std::printf("%s: median %.2f ms processor time per step (wall clock %.2f ms, worst %.2f ms) (target <= %g ms): %s\n",
                    what, f.medianCpuMs, f.medianMs, f.worstMs, targetMs, verdict(f.medianCpuMs <= targetMs));
    std::printf("  tree %.2f ms, repulsion %.2f ms, springs+centring+integration %.2f ms, collisions %.2f ms%s\n",
                f.phases.treeMs / n, f.phases.repulsionMs / n, f.phases.motionMs / n, f.phases.collisionsMs / n,
                pool ? " (the tree and the springs with centring side by side)" : "");
    std::printf("  allocations in %d steps after the first: %ld (target 0): %s\n", f.phases.steps, f.allocations,
                verdict(f.allocations == 0));
}

} // namespace

int main()
{
    const gl::LayoutGraph large = benchGraph(5000, 10000);
    const int poolThreads = gl::LayoutThreadPool::defaultThreadCount();
    gl::LayoutThreadPool pool(poolThreads);
    std::printf("graph: %lld nodes, %lld edges; worker pool of %d threads\n", (long long)large.nodes.size(),
                (long long)large.edges.size(), pool.threadCount());

    printSteps("5,000 nodes on the worker's pool", timeSteps(large, &pool, 60), 3, true);
    printSteps("5,000 nodes on one thread", timeSteps(large, nullptr, 30), 6, false);

    // A full settle from seeding, the worker's way.
    std::vector<double> settles;
    int settleSteps = 0;
    for (int run = 0; run < 3; ++run) {
        const auto start = Clock::now();
        gl::GraphLayoutEngine engine(&pool);
        engine.seed(large);
        settleSteps = 0;
        while (!engine.step().settled)
            ++settleSteps;
        settles.push_back(msSince(start));
    }
    std::printf("a full settle: median %.1f ms, worst %.1f ms, %d steps (target < 350 ms): %s\n", median(settles),
                *std::max_element(settles.begin(), settles.end()), settleSteps + 1, verdict(median(settles) < 350));

    // One publish: the worker takes the points, the runner lays a drag over them with its run's
    // keys and compares the result with the state before it (as setting the state does).
    {
        gl::GraphLayoutEngine engine(&pool);
        engine.seed(large);
        engine.step();
        QStringList keys;
        for (const gl::LayoutNodeSpec &node : large.nodes)
            keys.push_back(node.key());
        const auto runKeys = std::make_shared<const gl::LayoutKeyIndex>(keys);
        const QHash<QString, QPointF> overrides{{keys[10], QPointF(1, 2)}};
        gl::GraphLayoutSnapshot last{gl::LayoutPositions(runKeys, engine.points()), false, 0};
        std::vector<double> ms;
        for (int i = 0; i < 50; ++i) {
            engine.step();
            const auto start = Clock::now();
            QList<QPointF> message = engine.points();
            gl::GraphLayoutSnapshot next{gl::LayoutPositions(runKeys, std::move(message)).overlaid(overrides), false,
                                         engine.lastMovement()};
            const bool changed = !(next == last);
            last = std::move(next);
            ms.push_back(msSince(start));
            if (!changed)
                std::printf("  (a publish changed nothing)\n");
        }
        std::printf("a worker publish: median %.3f ms, worst %.3f ms (target < 0.3 ms): %s\n", median(ms),
                    *std::max_element(ms.begin(), ms.end()), verdict(median(ms) < 0.3));
    }

    // 500 nodes run on the worker too.
    const gl::LayoutGraph small = benchGraph(500, 1000);
    printSteps("500 nodes on the worker's pool", timeSteps(small, &pool, 100), 0.3, true);
    printSteps("500 nodes on one thread", timeSteps(small, nullptr, 100), 0.3, false);
    return 0;
}
