/*
 * Turns a graph into a stream of layout snapshots, either in short timer slices on the calling
 * thread or through a worker thread that sends back points. layout() is the entry to both: it
 * raises the generation, clears the old run, publishes the positions worth keeping and then picks
 * a path. Each path ends in publish(), which lays the dragged nodes over the result. Late
 * callbacks are told apart by the lifetime token, the generation and the worker id, so cancelling
 * never has to wait for a thread.
 */
#include "app/features/graph/layout/graph_layout_runner.h"

#include "app/features/graph/layout/graph_layout_engine.h"
#include "app/features/graph/layout/layout_thread_pool.h"
#include "app/features/graph/layout/layout_worker.h"
#include "toolkit/log/log.h"

#include <QThread>

#include <chrono>
#include <utility>

namespace graph::layout {

namespace ts = toolkit::state;

const ts::NotifierUnit<GraphLayoutNotifier> graphLayoutProvider(QStringLiteral("graphLayoutProvider"),
                                                                ts::Life::Dropped);

namespace {

// A run that needs 300 steps takes 100 ticks: back to back at zero delay, or about 1.6 s of
// waiting when each tick is animated at 16 ms.
constexpr int kStepsPerTick = 3;
constexpr auto kAnimatedTick = std::chrono::milliseconds(16);

// Keeps repeated keys, so that index i here is node i of the graph; the worker's points are
// matched to keys by that index alone.
QStringList keysOf(const LayoutGraph &graph)
{
    QStringList keys;
    keys.reserve(graph.nodes.size());
    for (const LayoutNodeSpec &node : graph.nodes)
        keys.push_back(node.key());
    return keys;
}

// Stops a worker without waiting for it: its loop ends after the batch it is in, and the thread
// object goes once the thread has finished.
void stopWorkerThread(QThread *thread, LayoutWorkerLink *link, bool portKnown)
{
    if (link && portKnown)
        emit link->sendStop(LayoutStopMessage{});
    if (thread)
        thread->quit();
    if (link) {
        // Cleared before the deferred delete, because the link lives on until the event loop gets
        // to it and must not call back into the notifier meanwhile.
        link->onPort = nullptr;
        link->onSnapshot = nullptr;
        link->deleteLater();
    }
}

} // namespace

GraphLayoutNotifier::GraphLayoutNotifier() = default;

GraphLayoutNotifier::~GraphLayoutNotifier()
{
    dispose();
}

GraphLayoutSnapshot GraphLayoutNotifier::build()
{
    // Runs for a rebuild as well as for the end of the unit, and the lifetime token tells which.
    // Only the second sets m_disposed, which nothing sets back.
    ref().onDispose([this] {
        if (lifetime()) {
            // Built again: the state starts over, and so does any run.
            ++m_generation;
            cancel();
        } else {
            dispose();
        }
    });
    return GraphLayoutSnapshot{};
}

void GraphLayoutNotifier::dispose()
{
    // Both the dispose hook and the destructor may come here; the second call does nothing.
    if (m_disposed)
        return;
    m_disposed = true;
    ++m_generation;
    cancel();
}

void GraphLayoutNotifier::layout(LayoutGraph graph, bool animate, const LayoutPositions &previous)
{
    // Raised before anything else, so that a callback of the previous run already fails its
    // generation check while this one is being set up.
    const std::uint64_t generation = ++m_generation;
    cancel();
    if (m_disposed)
        return;
    if (graph.nodes.isEmpty()) {
        setState(GraphLayoutSnapshot::emptySettled());
        return;
    }
    m_runKeys = std::make_shared<const LayoutKeyIndex>(keysOf(graph));
    // Drops positions of nodes that are gone: with a, b and c placed before and a new graph of b,
    // c and d, only b and c are kept.
    LayoutPositions kept = previous.keptFor(*m_runKeys);
    setState(GraphLayoutSnapshot{kept, false, 0});
    // 99 nodes stay on this thread and 100 go to the worker. The flag also decides where later
    // drags, releases and reheats are sent, so it is set before the run starts.
    m_usesWorker = graph.nodes.size() >= kWorkerNodeCount;
    if (m_usesWorker)
        spawnWorker(std::move(graph), std::move(kept), generation, animate);
    else
        startInline(graph, kept, generation);
}

void GraphLayoutNotifier::cancel()
{
    m_overrides.clear();
    m_tick.cancel();
    m_engine.reset();
    // Emptying m_worker first puts its id back to 0. Worker ids start at 1, so a message still on
    // its way from the stopped worker no longer matches.
    Worker worker = std::exchange(m_worker, Worker{});
    stopWorkerThread(worker.thread.data(), worker.link.data(), worker.portKnown);
}

// ---- inline ----------------------------------------------------------------------------------

void GraphLayoutNotifier::startInline(const LayoutGraph &graph, const LayoutPositions &previous,
                                      std::uint64_t generation)
{
    // The generation is checked again because publishing the kept positions may have led to
    // another layout call, whose run must not be replaced by this older one.
    if (m_disposed || generation != m_generation)
        return;
    m_engine = std::make_unique<GraphLayoutEngine>();
    if (previous.isEmpty())
        m_engine->seed(graph);
    else
        m_engine->seedFrom(graph, previous);
    m_tick.cancel();
    scheduleTick(generation, false);
}

void GraphLayoutNotifier::scheduleTick(std::uint64_t generation, bool publishEachTick)
{
    const std::chrono::microseconds delay = publishEachTick ? kAnimatedTick : std::chrono::microseconds(0);
    // The timer fires once, and tick() arms it again while the run is unsettled. The token is
    // captured by value and tested before any member is touched.
    m_tick.start(delay, [this, alive = lifetime(), generation, publishEachTick] {
        if (alive)
            tick(generation, publishEachTick);
    });
}

void GraphLayoutNotifier::tick(std::uint64_t generation, bool publishEachTick)
{
    if (m_disposed || generation != m_generation || !m_engine) {
        m_tick.cancel();
        return;
    }
    LayoutStep last;
    // Stops at the first settled step, so `last` tells whether the run came to rest even when that
    // happens at step one or two of the slice.
    for (int i = 0; i < kStepsPerTick; ++i) {
        last = m_engine->step();
        if (last.settled)
            break;
    }
    if (last.settled) {
        // The engine is kept after settling: a later drag pins its node in it, and reheat()
        // carries on from it.
        m_tick.cancel();
        const GraphLayoutSnapshot snapshot = m_engine->snapshot();
        publish(snapshot.positions, true, snapshot.totalMovement);
        return;
    }
    if (publishEachTick) {
        const GraphLayoutSnapshot snapshot = m_engine->snapshot();
        publish(snapshot.positions, false, snapshot.totalMovement);
    }
    scheduleTick(generation, publishEachTick);
}

// ---- the worker ------------------------------------------------------------------------------

void GraphLayoutNotifier::spawnWorker(LayoutGraph graph, LayoutPositions previous, std::uint64_t generation,
                                      bool animate)
{
    // Incremented before use, so no worker has id 0, the value of an empty m_worker.
    const std::uint64_t id = ++m_workers;
    auto *link = new LayoutWorkerLink;
    auto *thread = new QThread;
    thread->setObjectName(QStringLiteral("GraphLayoutWorker"));
    auto *worker = new LayoutWorker(id, LayoutThreadPool::defaultThreadCount());
    // From here on the worker's slots run on the new thread when they are reached through queued
    // or automatic connections.
    worker->moveToThread(thread);
    connectLayoutWorker(*link, *worker);

    LayoutStartMessage prepared;
    prepared.graph = std::move(graph);
    // Empty positions have no key table at all, so keyIndex() must not be dereferenced for them.
    prepared.previousKeys = previous.isEmpty() ? QStringList() : previous.keyIndex()->keys();
    prepared.previousPoints = previous.points();
    prepared.publishEachBatch = animate;
    // The start has completed once the thread runs; whatever happened meanwhile is looked at then.
    QObject::connect(
        thread, &QThread::started, link,
        [this, alive = lifetime(), generation, thread, link, id, prepared]() mutable {
            // The token comes first, so that the other two tests read members only while the
            // notifier is there. m_worker does not know this thread yet, which is why cancel()
            // could not stop it and the pointers are passed from the capture.
            if (!alive || m_disposed || generation != m_generation) {
                stopWorkerThread(thread, link, false);
                return;
            }
            workerStarted(thread, link, id, std::move(prepared));
        },
        Qt::QueuedConnection);
    // Connected after the start's own handler, so that the worker's port message, which this
    // sends, reaches the link after the start has been taken in.
    QObject::connect(thread, &QThread::started, worker, &LayoutWorker::announce);
    // The worker and its thread delete themselves once the thread has finished; the link belongs
    // to this side and goes in stopWorkerThread.
    QObject::connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);

    if (startLayoutThread(*thread))
        return;
    // The thread never ran, so nothing of it is on another thread yet.
    delete worker;
    delete thread;
    delete link;
    if (m_disposed || generation != m_generation)
        return;
    // A canvas left on an empty, unsettled snapshot shows nothing: lay the graph out here.
    appLog(QStringLiteral("[GraphLayout] The layout worker could not start; laying out %1 nodes on this thread")
               .arg(prepared.graph.nodes.size()));
    // Sends later drags and reheats to the inline engine instead of a worker that does not exist.
    m_usesWorker = false;
    // The start handler captured a copy of `prepared`, so its graph is still whole here.
    startInline(prepared.graph, previous, generation);
}

void GraphLayoutNotifier::workerStarted(QThread *thread, LayoutWorkerLink *link, std::uint64_t id,
                                        LayoutStartMessage prepared)
{
    m_worker.thread = thread;
    m_worker.link = link;
    m_worker.id = id;
    m_worker.portKnown = false;
    // Held back until the worker reports its port; receivePort() sends it then.
    m_worker.prepared = std::move(prepared);
    const std::uint64_t generation = m_generation;
    link->onPort = [this, alive = lifetime(), generation](const LayoutWorkerPortMessage &message) {
        if (alive)
            receivePort(generation, message);
    };
    link->onSnapshot = [this, alive = lifetime(), generation](const LayoutSnapshotMessage &message) {
        if (alive)
            receiveSnapshot(generation, message);
    };
}

void GraphLayoutNotifier::receivePort(std::uint64_t generation, const LayoutWorkerPortMessage &message)
{
    if (m_disposed || generation != m_generation || message.worker != m_worker.id || !m_worker.link)
        return;
    // Pins, releases and reheats are sent only once this is set, and the start goes out in this
    // same call, so it is always ahead of them.
    m_worker.portKnown = true;
    if (m_worker.prepared) {
        const LayoutStartMessage start = std::move(*m_worker.prepared);
        // Emptied after the move, so that a second port message would not start the worker again.
        m_worker.prepared.reset();
        emit m_worker.link->sendStart(start);
    }
}

void GraphLayoutNotifier::receiveSnapshot(std::uint64_t generation, const LayoutSnapshotMessage &message)
{
    if (m_disposed || generation != m_generation || message.worker != m_worker.id)
        return;
    // The points arrive without keys and take them from m_runKeys, which still belongs to this run
    // because the generation matched.
    publish(LayoutPositions(m_runKeys, message.positions), message.settled, message.totalMovement);
}

void GraphLayoutNotifier::publish(LayoutPositions positions, bool settled, double totalMovement)
{
    // The engine may not have taken in the latest pin when it made these points; the overlay keeps
    // a dragged node at the pointer instead of letting it jump back.
    setState(GraphLayoutSnapshot{positions.overlaid(m_overrides), settled, totalMovement});
}

// ---- the user's hand -------------------------------------------------------------------------

void GraphLayoutNotifier::dragNode(const QString &key, QPointF point)
{
    // Remembered for every later snapshot of this run, until releaseNode() or cancel() removes it.
    m_overrides.insert(key, point);
    if (!m_usesWorker) {
        if (m_engine)
            m_engine->pinNode(key, point.x(), point.y());
    } else if (m_worker.portKnown && m_worker.link) {
        emit m_worker.link->sendPin(LayoutPinMessage{key, point.x(), point.y()});
    }
    // Shown at once rather than with the next snapshot. An inline run that has settled does not
    // tick again because of a drag; that takes reheat().
    const GraphLayoutSnapshot current = state();
    setState(GraphLayoutSnapshot{current.positions.with(key, point), false, current.totalMovement});
}

void GraphLayoutNotifier::releaseNode(const QString &key)
{
    // No state is set here: the node stays where it was shown until the next published snapshot
    // moves it.
    m_overrides.remove(key);
    if (!m_usesWorker) {
        if (m_engine)
            m_engine->releaseNode(key);
    } else if (m_worker.portKnown && m_worker.link) {
        emit m_worker.link->sendRelease(LayoutReleaseMessage{key});
    }
}

void GraphLayoutNotifier::reheat()
{
    const GraphLayoutSnapshot current = state();
    if (!m_usesWorker) {
        // Only once the run has settled: while it ticks, it is cooling already.
        if (!m_engine || m_tick.isActive())
            return;
        setState(GraphLayoutSnapshot{current.positions, false, current.totalMovement});
        m_engine->reheat();
        // Publishes on every tick, unlike the first inline run, so the nodes are seen moving.
        scheduleTick(m_generation, true);
        return;
    }
    setState(GraphLayoutSnapshot{current.positions, false, current.totalMovement});
    if (m_worker.portKnown && m_worker.link)
        emit m_worker.link->sendReheat(LayoutReheatMessage{});
}

} // namespace graph::layout
