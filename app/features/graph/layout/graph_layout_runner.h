#pragma once
// The layout runner: the unit whose state is the graph's current layout snapshot. Each layout
// call starts a run with a generation of its own and cancels the one before; whatever arrives
// for an older generation (a timer, a worker's message, a worker that finished starting) is
// dropped. Graphs below 100 nodes are laid out on the UI thread in zero-delay slices of at most
// three steps, publishing only the settled result; from 100 nodes a background worker runs the
// engine and sends snapshots back. Nodes the user drags are pinned and shown at the pointer in
// every snapshot until released.

#include "app/features/graph/layout/layout_graph.h"
#include "app/features/graph/layout/layout_messages.h"
#include "app/features/graph/layout/layout_positions.h"
#include "toolkit/state/state.h"
#include "toolkit/time/clock.h"

#include <QHash>
#include <QPointer>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

class QThread;

namespace graph::layout {

class GraphLayoutEngine;
class LayoutWorkerLink;

// From this many nodes the layout runs on the background worker.
inline constexpr int kWorkerNodeCount = 100;

class GraphLayoutNotifier final : public toolkit::state::Notifier<GraphLayoutSnapshot> {
public:
    GraphLayoutNotifier();
    ~GraphLayoutNotifier() override;

    // Starts a run. `animate` makes the worker publish every batch of three steps (the inline
    // first run publishes only its settled result). Previous positions of keys that are nodes
    // are kept, and the run starts from them.
    void layout(LayoutGraph graph, bool animate, const LayoutPositions &previous = {});
    void dragNode(const QString &key, QPointF point);
    void releaseNode(const QString &key);
    void reheat();
    void cancel();

    [[nodiscard]] bool usesWorker() const { return m_usesWorker; }
    // Whether a worker of the current run has started (and not been stopped).
    [[nodiscard]] bool hasWorker() const { return !m_worker.thread.isNull(); }

protected:
    GraphLayoutSnapshot build() override;

private:
    struct Worker {
        QPointer<QThread> thread;
        QPointer<LayoutWorkerLink> link;
        std::uint64_t id = 0;
        bool portKnown = false;
        std::optional<LayoutStartMessage> prepared;
    };

    void dispose();
    void startInline(const LayoutGraph &graph, const LayoutPositions &previous, std::uint64_t generation);
    void scheduleTick(std::uint64_t generation, bool publishEachTick);
    void tick(std::uint64_t generation, bool publishEachTick);
    void spawnWorker(LayoutGraph graph, LayoutPositions previous, std::uint64_t generation, bool animate);
    void workerStarted(QThread *thread, LayoutWorkerLink *link, std::uint64_t id, LayoutStartMessage prepared);
    void receivePort(std::uint64_t generation, const LayoutWorkerPortMessage &message);
    void receiveSnapshot(std::uint64_t generation, const LayoutSnapshotMessage &message);
    void publish(LayoutPositions positions, bool settled, double totalMovement);

    std::uint64_t m_generation = 0;
    std::uint64_t m_workers = 0;
    bool m_disposed = false;
    bool m_usesWorker = false;
    std::unique_ptr<GraphLayoutEngine> m_engine;
    toolkit::time::Timer m_tick;
    Worker m_worker;
    // The current run's keys in node order: the worker's snapshots carry only points.
    std::shared_ptr<const LayoutKeyIndex> m_runKeys;
    QHash<QString, QPointF> m_overrides;
};

extern const toolkit::state::NotifierUnit<GraphLayoutNotifier> graphLayoutProvider;

} // namespace graph::layout
