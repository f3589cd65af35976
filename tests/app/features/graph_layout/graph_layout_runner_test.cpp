// The runner: inline runs on the toolkit's fake timers, worker runs on real threads, with the
// thread start behind its seam so that a test sees which threads started and can make a start
// fail.

#include "app/features/graph/layout/graph_layout_runner.h"

#include "app/features/graph/layout/layout_worker.h"
#include "tests/app/features/graph_layout/layout_fixtures.h"
#include "tests/support/event_loop.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QPointer>
#include <QThread>
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

namespace gl = graph::layout;
using testing_support::waitUntil;
using namespace std::chrono_literals;

// Counts and keeps the worker threads started while it lives; `fail` makes starts fail.
class ThreadStarts final {
public:
    // Replaces the global thread starter and keeps the former one for the destructor. The lambda
    // holds this object's address, so the object must stay in place while it is installed.
    explicit ThreadStarts(bool fail = false)
    {
        m_previous = gl::setLayoutThreadStarter([this, fail](QThread &thread) {
            // Reports a failed start without touching the thread, which sends the runner down its
            // fallback path.
            if (fail)
                return false;
            // Noted before the start, and through a QPointer, which turns null once the thread
            // object is deleted. That is how tests see that a worker has ended.
            threads.push_back(&thread);
            thread.start();
            return true;
        });
    }
    // Tests declare this object before their Runner, so the Runner is destroyed first and its
    // worker can wind down during the wait.
    ~ThreadStarts()
    {
        // Threads still running end on their own; wait so that none outlives the test.
        waitUntil([this] { return allGone(); });
        gl::setLayoutThreadStarter(std::move(m_previous));
    }
    [[nodiscard]] bool allGone() const
    {
        for (const QPointer<QThread> &thread : threads)
            if (!thread.isNull())
                return false;
        return true;
    }

    // In order of starting: index 0 is the first worker. Entries are never removed, so the size
    // counts all starts, finished threads included.
    std::vector<QPointer<QThread>> threads;

private:
    gl::LayoutThreadStarter m_previous;
};

class Runner {
public:
    // Listening keeps the unit alive and records each later state. The state it starts with is not
    // recorded, so an empty list means that nothing has changed since.
    Runner()
        : m_watching(m_container.listen(gl::graphLayoutProvider,
                                        [this](const gl::GraphLayoutSnapshot *, const gl::GraphLayoutSnapshot &next) {
                                            published.push_back(next);
                                        }))
    {
    }

    gl::GraphLayoutNotifier &notifier() { return m_container.notifier(gl::graphLayoutProvider); }
    [[nodiscard]] gl::GraphLayoutSnapshot state() { return m_container.read(gl::graphLayoutProvider); }
    [[nodiscard]] bool settled() { return state().settled; }
    // Nothing watches the unit any more: it is disposed.
    void dispose()
    {
        // The listener has to go before the flush, so that the flush finds the unit unwatched and
        // exists() is false straight after.
        m_watching.cancel();
        m_container.flush();
    }
    [[nodiscard]] bool exists() const { return m_container.exists(gl::graphLayoutProvider); }

    // Declared before the container and the subscription, so it is built before the callback can
    // append to it and outlives both.
    std::vector<gl::GraphLayoutSnapshot> published;

private:
    toolkit::state::Container m_container;
    // Must come after m_container, whose listen() call initialises it.
    toolkit::state::Subscription m_watching;
};

// Advances fake time until the runner's state settles.
bool settleOnFakeTime(toolkit::time::FakeTime &time, Runner &runner, int ticks = 400)
{
    for (int i = 0; i < ticks && !runner.settled(); ++i)
        time.advance(16ms);
    return runner.settled();
}

// Tests for foreign keys only: a snapshot without positions passes, and so does one that lacks
// some of the graph's nodes.
bool hasOnlyKeysOf(const gl::GraphLayoutSnapshot &snapshot, const gl::LayoutGraph &graph)
{
    QSet<QString> keys;
    for (const gl::LayoutNodeSpec &node : graph.nodes)
        keys.insert(node.key());
    bool only = true;
    snapshot.positions.forEach([&](const QString &key, QPointF) { only = only && keys.contains(key); });
    return only;
}

TEST(LayoutRunner, AnEmptyGraphGivesTheEmptySettledSnapshotAtOnce)
{
    toolkit::time::FakeTime time;
    ThreadStarts starts;
    Runner runner;
    // Before any layout the state is the default snapshot, which is not settled; the empty graph
    // then changes it to the settled one.
    EXPECT_EQ(runner.state(), gl::GraphLayoutSnapshot{});
    runner.notifier().layout(layout_fixtures::graphOf({}), true);
    EXPECT_EQ(runner.state(), gl::GraphLayoutSnapshot::emptySettled());
    EXPECT_EQ(time.pendingTimers(), 0u);
    EXPECT_TRUE(starts.threads.empty());
}

TEST(LayoutRunner, NinetyNineNodesRunInlinePublishingTheStartAndTheSettledSnapshot)
{
    toolkit::time::FakeTime time;
    ThreadStarts starts;
    Runner runner;
    // 99 nodes is the largest graph that runs inline; the next test takes the worker with 100.
    const gl::LayoutGraph graph = layout_fixtures::randomGraph(99, 30, 1);
    runner.notifier().layout(graph, true);
    EXPECT_FALSE(runner.notifier().usesWorker());
    // The run's first snapshot (no positions, unsettled) is the unit's first state.
    EXPECT_TRUE(runner.published.empty());
    // Zero-delay slices: the run ends without time passing.
    for (int i = 0; i < 50 && !runner.settled(); ++i)
        time.advance(0ms);
    ASSERT_TRUE(runner.settled());
    EXPECT_TRUE(starts.threads.empty());
    // Although animation is asked for, a first inline run publishes no steps in between, only its
    // end.
    ASSERT_EQ(runner.published.size(), 1u);
    EXPECT_EQ(runner.published[0].positions.size(), 99);
}

TEST(LayoutRunner, OneHundredNodesRunOnTheWorker)
{
    ThreadStarts starts;
    Runner runner;
    runner.notifier().layout(layout_fixtures::randomGraph(100, 30, 2), false);
    EXPECT_TRUE(runner.notifier().usesWorker());
    ASSERT_EQ(starts.threads.size(), 1u);
    ASSERT_TRUE(waitUntil([&] { return runner.settled(); }, 30s));
    EXPECT_EQ(runner.state().positions.size(), 100);
    // Without animation the worker sends only its settled snapshot.
    EXPECT_EQ(runner.published.size(), 1u);
    EXPECT_NE(starts.threads[0]->objectName(), QString());
}

TEST(LayoutRunner, AnAnimatedWorkerRunPublishesEveryThirdStep)
{
    ThreadStarts starts;
    Runner runner;
    runner.notifier().layout(layout_fixtures::randomGraph(120, 40, 3), true);
    ASSERT_TRUE(waitUntil([&] { return runner.settled(); }, 30s));
    // One per three of the at least 41 steps, then the settled one.
    EXPECT_GE(runner.published.size(), 14u);
}

TEST(LayoutRunner, ASecondLayoutStopsTheFirstWorkerAndNothingOfItIsPublishedAfter)
{
    ThreadStarts starts;
    Runner runner;
    const gl::LayoutGraph first = layout_fixtures::randomGraph(400, 200, 4);
    gl::LayoutGraph second = layout_fixtures::randomGraph(150, 60, 5);
    // Both generated graphs number their nodes from 0 and would share keys such as "task:0". The
    // suffix makes the key sets disjoint, so a late snapshot of the first run can be recognised.
    // The edges need it too, or they would name no node.
    for (gl::LayoutNodeSpec &node : second.nodes)
        node.id += QStringLiteral("-b");
    for (gl::LayoutEdgeSpec &edge : second.edges) {
        edge.sourceId += QStringLiteral("-b");
        edge.targetId += QStringLiteral("-b");
    }
    runner.notifier().layout(first, true);
    ASSERT_TRUE(waitUntil([&] { return !runner.published.empty(); }, 30s));
    runner.notifier().layout(second, true);
    // Taken right after the second layout call, so since - 1 is the entry that call itself
    // published. The check starts there, as from that point on no key of the first graph may
    // appear.
    const std::size_t since = runner.published.size();
    // Waiting for the first thread to be gone gives anything it still had under way the time to
    // arrive and be caught.
    ASSERT_TRUE(waitUntil([&] { return starts.threads[0].isNull(); }, 30s)) << "the first worker's thread finished";
    ASSERT_TRUE(waitUntil([&] { return runner.settled(); }, 30s));
    ASSERT_EQ(starts.threads.size(), 2u);
    for (std::size_t i = since - 1; i < runner.published.size(); ++i)
        ASSERT_TRUE(hasOnlyKeysOf(runner.published[i], second)) << i;
    EXPECT_EQ(runner.state().positions.size(), 150);
}

TEST(LayoutRunner, PreviousPositionsOfKeysThatAreNoNodesAreDroppedBeforeTheFirstSnapshot)
{
    toolkit::time::FakeTime time;
    Runner runner;
    const gl::LayoutGraph graph = layout_fixtures::graphOf({QStringLiteral("task:1"), QStringLiteral("task:2")});
    QHash<QString, QPointF> previous{{QStringLiteral("task:2"), {5, 6}}, {QStringLiteral("note:gone"), {1, 1}}};
    runner.notifier().layout(graph, false, gl::LayoutPositions::fromHash(previous));
    // The call publishes at once, because the kept position makes the state differ from the
    // initial one. "task:1" is absent until the run delivers its place.
    ASSERT_EQ(runner.published.size(), 1u);
    EXPECT_EQ(runner.published[0].positions.toHash(), (QHash<QString, QPointF>{{QStringLiteral("task:2"), {5, 6}}}));
    EXPECT_FALSE(runner.published[0].settled);
    ASSERT_TRUE(settleOnFakeTime(time, runner));
    EXPECT_FALSE(runner.state().positions.contains(QStringLiteral("note:gone")));
}

TEST(LayoutRunner, ADraggedNodeStaysAtThePointerInEveryWorkerSnapshotUntilReleased)
{
    ThreadStarts starts;
    Runner runner;
    const gl::LayoutGraph graph = layout_fixtures::randomGraph(1500, 900, 6);
    const QString key = graph.nodes[7].key();
    const QPointF pointer(-500, 2500);
    runner.notifier().layout(graph, true);
    // Once the worker is running (its first batch is in); should the run have ended already, a
    // reheat gives the drag a run to happen in.
    ASSERT_TRUE(waitUntil([&] { return !runner.published.empty(); }, 30s));
    // Read before the drag, because dragging changes the state and the answer would no longer tell
    // whether the run had ended.
    const bool endedAlready = runner.settled();
    runner.notifier().dragNode(key, pointer);
    // Counted after the drag, which publishes by itself, so since - 1 is the first entry that must
    // show the pointer. Batches the worker computed before it learned of the drag may still
    // follow, and they have to show it as well.
    const std::size_t since = runner.published.size();
    if (endedAlready)
        runner.notifier().reheat();
    EXPECT_EQ(runner.state().positions.positionOf(key), pointer);
    EXPECT_FALSE(runner.settled());
    ASSERT_TRUE(waitUntil([&] { return runner.settled(); }, 30s));
    ASSERT_GT(runner.published.size(), since + 1);
    for (std::size_t i = since - 1; i < runner.published.size(); ++i)
        ASSERT_EQ(runner.published[i].positions.positionOf(key), pointer) << i;

    runner.notifier().releaseNode(key);
    // The release only frees the node; the reheat provides the run in which it can leave the
    // pointer.
    runner.notifier().reheat();
    EXPECT_FALSE(runner.settled());
    ASSERT_TRUE(waitUntil([&] { return runner.settled(); }, 30s));
    EXPECT_NE(runner.state().positions.positionOf(key), pointer);
}

TEST(LayoutRunner, AnInlineReheatWaitsForTheRunToSettleThenTicksEvery16Ms)
{
    toolkit::time::FakeTime time;
    Runner runner;
    runner.notifier().layout(layout_fixtures::randomGraph(30, 10, 7), true);
    // This reheat comes while the run is unsettled. It publishes nothing, and no timer is left
    // once the run ends, so only a reheat of a settled layout starts the ticking.
    runner.notifier().reheat();
    EXPECT_TRUE(runner.published.empty());
    ASSERT_TRUE(settleOnFakeTime(time, runner));
    ASSERT_EQ(runner.published.size(), 1u);
    EXPECT_EQ(time.pendingTimers(), 0u);

    const gl::LayoutPositions rest = runner.state().positions;
    runner.notifier().reheat();
    ASSERT_EQ(runner.published.size(), 2u);
    EXPECT_FALSE(runner.settled());
    // A reheat publishes the resting positions again with the settled flag cleared, so nothing
    // jumps before the first tick.
    EXPECT_EQ(runner.state().positions, rest);
    // Counted in microseconds: 16000 is 16 ms. The 15 ms and 1 ms below approach that limit from
    // both sides.
    EXPECT_EQ(time.nextDueIn(), 16000);
    time.advance(15ms);
    EXPECT_EQ(runner.published.size(), 2u);
    time.advance(1ms);
    EXPECT_EQ(runner.published.size(), 3u);
    EXPECT_FALSE(runner.settled());
    // Reheating again while it ticks changes nothing.
    runner.notifier().reheat();
    EXPECT_EQ(runner.published.size(), 3u);
    ASSERT_TRUE(settleOnFakeTime(time, runner));
    // A snapshot per tick of three steps: at least 41 steps took 14 ticks.
    EXPECT_GE(runner.published.size(), 2u + 14u);
}

TEST(LayoutRunner, ADragOfAnInlineRunPinsTheNodeAndShowsItAtOnce)
{
    toolkit::time::FakeTime time;
    Runner runner;
    const gl::LayoutGraph graph = layout_fixtures::randomGraph(20, 5, 8);
    runner.notifier().layout(graph, false);
    const QString key = graph.nodes[3].key();
    // Before any step: the node is shown at the pointer, though the first snapshot had no positions.
    runner.notifier().dragNode(key, {1, 2});
    EXPECT_EQ(runner.state().positions.positionOf(key), QPointF(1, 2));
    ASSERT_TRUE(settleOnFakeTime(time, runner));
    EXPECT_EQ(runner.state().positions.positionOf(key), QPointF(1, 2));
    EXPECT_EQ(runner.state().positions.size(), 20);
}

TEST(LayoutRunner, DisposalWhileTheWorkerStartsEndsTheWorkerOnceItHasStarted)
{
    ThreadStarts starts;
    {
        Runner runner;
        runner.notifier().layout(layout_fixtures::randomGraph(200, 100, 9), true);
        ASSERT_EQ(starts.threads.size(), 1u);
        runner.dispose();
        EXPECT_FALSE(runner.exists());
    }
    // The thread object still exists although the runner is gone, so disposal does not wait for
    // the worker. It ends during the wait below.
    EXPECT_FALSE(starts.threads[0].isNull());
    EXPECT_TRUE(waitUntil([&] { return starts.allGone(); }, 30s));
}

TEST(LayoutRunner, AWorkerThatCannotStartLeavesTheLayoutToThisThread)
{
    toolkit::time::FakeTime time;
    ThreadStarts starts(true);
    // In place before the layout call, as the message is logged during that call.
    toolkit::log::Capture log;
    Runner runner;
    // 150 nodes would go to the worker. When the start fails, the same call falls back to inline
    // slices, which is why fake time can bring the run to its end.
    runner.notifier().layout(layout_fixtures::randomGraph(150, 60, 10), true);
    EXPECT_FALSE(runner.notifier().usesWorker());
    EXPECT_FALSE(runner.notifier().hasWorker());
    EXPECT_TRUE(log.contains(QStringLiteral("[GraphLayout] The layout worker could not start")));
    ASSERT_TRUE(settleOnFakeTime(time, runner));
    EXPECT_EQ(runner.state().positions.size(), 150);
}

} // namespace
