#pragma once
// The background worker of large layouts: a thread with its own event loop and one worker object
// on it that owns the engine (and the pool that shares its repulsion) for one run. It talks to
// the runner only through the messages of layout_messages.h, over queued calls in both
// directions: the runner's end is a LayoutWorkerLink on the UI thread. The worker's batches are
// zero-delay timers of its own thread, so messages that arrive meanwhile are handled between
// batches. (The toolkit's replaceable timers serve the UI thread only.)

#include "app/features/graph/layout/layout_messages.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

class QThread;

namespace graph::layout {

class GraphLayoutEngine;
class LayoutThreadPool;

class LayoutWorker final : public QObject {
    Q_OBJECT

public:
    // `poolThreads` is how many threads share its repulsion, its own included.
    LayoutWorker(std::uint64_t id, int poolThreads);
    ~LayoutWorker() override;

    // On its thread, first thing: sends the worker port message.
    void announce();
    void start(const graph::layout::LayoutStartMessage &message);
    void pin(const graph::layout::LayoutPinMessage &message);
    void release(const graph::layout::LayoutReleaseMessage &message);
    void reheat(const graph::layout::LayoutReheatMessage &message);
    // Ends the worker: its thread's loop stops.
    void stop(const graph::layout::LayoutStopMessage &message);

signals:
    void portOpened(const graph::layout::LayoutWorkerPortMessage &message);
    void snapshotTaken(const graph::layout::LayoutSnapshotMessage &message);

private:
    void beginRun();
    void scheduleBatch(std::uint64_t token);
    void batch(std::uint64_t token);

    std::uint64_t m_id;
    int m_poolThreads;
    std::unique_ptr<LayoutThreadPool> m_pool;
    std::unique_ptr<GraphLayoutEngine> m_engine;
    std::uint64_t m_runToken = 0;
    int m_steps = 0;
    bool m_publishEachBatch = true;
    bool m_stopped = false;
};

// The runner's end of one worker, on the UI thread: the receive port of the worker's messages
// and the sending side of the runner's.
class LayoutWorkerLink final : public QObject {
    Q_OBJECT

public:
    std::function<void(const LayoutWorkerPortMessage &)> onPort;
    std::function<void(const LayoutSnapshotMessage &)> onSnapshot;

    void receivePort(const graph::layout::LayoutWorkerPortMessage &message)
    {
        if (onPort)
            onPort(message);
    }
    void receiveSnapshot(const graph::layout::LayoutSnapshotMessage &message)
    {
        if (onSnapshot)
            onSnapshot(message);
    }

signals:
    void sendStart(const graph::layout::LayoutStartMessage &message);
    void sendPin(const graph::layout::LayoutPinMessage &message);
    void sendRelease(const graph::layout::LayoutReleaseMessage &message);
    void sendReheat(const graph::layout::LayoutReheatMessage &message);
    void sendStop(const graph::layout::LayoutStopMessage &message);
};

// Wires a worker to its link both ways (queued, as they live on different threads).
void connectLayoutWorker(LayoutWorkerLink &link, LayoutWorker &worker);

// How worker threads are started: the plain QThread::start unless replaced (tests make starts
// fail or count them). Returns whether the thread runs. Setting an empty starter puts the plain
// one back; the one replaced is returned.
using LayoutThreadStarter = std::function<bool(QThread &thread)>;
LayoutThreadStarter setLayoutThreadStarter(LayoutThreadStarter starter);
[[nodiscard]] bool startLayoutThread(QThread &thread);

} // namespace graph::layout
