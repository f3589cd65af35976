/*
 * Steps a layout engine in short batches on the worker's own event loop. A start builds and seeds
 * the engine, each batch queues the next, and a settled step ends the chain until a reheat or
 * another start begins a new one. The run token ties every queued batch to the run that scheduled
 * it, so a newer run or a stop turns older batches into no-ops. The free functions wire the worker
 * to its link and start its thread.
 */
#include "app/features/graph/layout/layout_worker.h"

#include "app/features/graph/layout/graph_layout_engine.h"
#include "app/features/graph/layout/layout_thread_pool.h"

#include <QThread>
#include <QTimer>

#include <utility>

namespace graph::layout {

namespace {

// At most three steps between two looks at the messages.
constexpr int kStepsPerBatch = 3;

// Read and set on the UI thread only.
LayoutThreadStarter &starter()
{
    static LayoutThreadStarter current;
    return current;
}

} // namespace

LayoutWorker::LayoutWorker(std::uint64_t id, int poolThreads) : m_id(id), m_poolThreads(poolThreads) {}

LayoutWorker::~LayoutWorker()
{
    // The engine was given the pool's raw pointer, so it goes before the pool does.
    m_engine.reset();
    m_pool.reset(); // joins its threads, on the worker's thread
}

void LayoutWorker::announce()
{
    emit portOpened(LayoutWorkerPortMessage{m_id});
}

void LayoutWorker::start(const LayoutStartMessage &message)
{
    // A start handled after a stop must not build a new engine.
    if (m_stopped)
        return;
    // A second start replaces the engine but keeps the pool, whose threads are costly to make
    // again.
    if (!m_pool)
        m_pool = std::make_unique<LayoutThreadPool>(m_poolThreads);
    m_engine = std::make_unique<GraphLayoutEngine>(m_pool.get());
    m_publishEachBatch = message.publishEachBatch;
    if (message.previousKeys.isEmpty()) {
        m_engine->seed(message.graph);
    } else {
        m_engine->seedFrom(message.graph,
                           LayoutPositions(std::make_shared<const LayoutKeyIndex>(message.previousKeys),
                                           message.previousPoints));
    }
    beginRun();
}

void LayoutWorker::pin(const LayoutPinMessage &message)
{
    if (m_engine)
        m_engine->pinNode(message.key, message.x, message.y);
}

void LayoutWorker::release(const LayoutReleaseMessage &message)
{
    if (m_engine)
        m_engine->releaseNode(message.key);
}

void LayoutWorker::reheat(const LayoutReheatMessage &)
{
    if (!m_engine)
        return;
    m_engine->reheat();
    beginRun();
}

void LayoutWorker::stop(const LayoutStopMessage &)
{
    // Voids a batch that is already queued. With the engine gone too, later pins, releases and
    // reheats do nothing.
    ++m_runToken;
    m_engine.reset();
    m_stopped = true;
    thread()->quit();
}

void LayoutWorker::beginRun()
{
    // If a batch with token 4 is queued when a reheat comes, the token becomes 5: batch(4) returns
    // at once and only batch(5) goes on, so two chains never step one engine.
    ++m_runToken;
    m_steps = 0;
    scheduleBatch(m_runToken);
}

void LayoutWorker::scheduleBatch(std::uint64_t token)
{
    // With the worker as context, the call runs on its thread and is dropped if the worker is
    // destroyed first.
    QTimer::singleShot(0, this, [this, token] { batch(token); });
}

void LayoutWorker::batch(std::uint64_t token)
{
    if (!m_engine || token != m_runToken)
        return;
    for (int i = 0; i < kStepsPerBatch; ++i) {
        const LayoutStep step = m_engine->step();
        ++m_steps;
        // The count starts at 0 with each run, so its multiples of three fall on the last step of
        // a batch. A run that settles at step 5 publishes at 3 and 5, or only at 5 without
        // publishEachBatch.
        if (step.settled || (m_publishEachBatch && m_steps % kStepsPerBatch == 0))
            emit snapshotTaken(LayoutSnapshotMessage{m_id, m_engine->points(), step.settled, step.totalMovement});
        if (step.settled)
            return;
    }
    scheduleBatch(token);
}

void connectLayoutWorker(LayoutWorkerLink &link, LayoutWorker &worker)
{
    QObject::connect(&link, &LayoutWorkerLink::sendStart, &worker, &LayoutWorker::start, Qt::QueuedConnection);
    QObject::connect(&link, &LayoutWorkerLink::sendPin, &worker, &LayoutWorker::pin, Qt::QueuedConnection);
    QObject::connect(&link, &LayoutWorkerLink::sendRelease, &worker, &LayoutWorker::release, Qt::QueuedConnection);
    QObject::connect(&link, &LayoutWorkerLink::sendReheat, &worker, &LayoutWorker::reheat, Qt::QueuedConnection);
    QObject::connect(&link, &LayoutWorkerLink::sendStop, &worker, &LayoutWorker::stop, Qt::QueuedConnection);
    QObject::connect(&worker, &LayoutWorker::portOpened, &link, &LayoutWorkerLink::receivePort, Qt::QueuedConnection);
    QObject::connect(&worker, &LayoutWorker::snapshotTaken, &link, &LayoutWorkerLink::receiveSnapshot,
                     Qt::QueuedConnection);
}

LayoutThreadStarter setLayoutThreadStarter(LayoutThreadStarter next)
{
    return std::exchange(starter(), std::move(next));
}

bool startLayoutThread(QThread &thread)
{
    // A copy, so a starter that replaces itself while it runs stays alive until it returns.
    if (const LayoutThreadStarter current = starter())
        return current(thread);
    thread.start();
    // A short-lived thread may have finished before this check; that still counts as started.
    return thread.isRunning() || thread.isFinished();
}

} // namespace graph::layout
