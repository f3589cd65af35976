#pragma once
// The graph screen's side of the layout runner: the one-slot scheduler that hands the latest
// graph to the runner after the frame, a new run only when the graph's signature changed (with
// the previous places when the graphs overlap by half), and the runner's snapshot read as the
// places of the shown graph's nodes. Dragging pins a node through the runner.

#include "app/features/graph/state/graph_data.h"
#include "app/features/graph/state/graph_node_points.h"
#include "toolkit/state/state.h"

#include <QObject>
#include <QPointF>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace graph {

class GraphLayoutSession final {
public:
    struct Callbacks {
        // Whether the screen is still shown when the frame's work runs.
        std::function<bool()> stillShown;
        // A new run starts: the camera's fit marks are reset (before the runner is asked).
        std::function<void()> runStarting;
        // After the runner was asked: the entrance starts again.
        std::function<void()> runStarted;
        // A new snapshot.
        std::function<void()> snapshot;
    };

    GraphLayoutSession(toolkit::state::Container &container, QObject *context, Callbacks callbacks);
    ~GraphLayoutSession();
    GraphLayoutSession(const GraphLayoutSession &) = delete;
    GraphLayoutSession &operator=(const GraphLayoutSession &) = delete;

    // The latest graph waits for after the frame; the waiting one is replaced.
    void schedule(const GraphData &graph);
    // The screen is shown again: a graph that waited while it was hidden goes to the runner.
    void resume();
    [[nodiscard]] bool isPending() const { return m_pending; }

    // The current snapshot's places in the graph's node order.
    [[nodiscard]] NodePoints pointsFor(const GraphData &graph);
    [[nodiscard]] bool isSettled() const;
    [[nodiscard]] bool hasPositions() const;
    // The current snapshot's place of a node key.
    [[nodiscard]] std::optional<QPointF> positionOf(const QString &key) const;

    void drag(const QString &key, QPointF scenePoint);
    void release(const QString &key);
    void reheat();

private:
    struct State;
    void run();

    toolkit::state::Container &m_container;
    QObject *m_context;
    Callbacks m_callbacks;
    bool m_pending = false;
    std::optional<GraphData> m_waiting;
    std::optional<GraphData> m_lastGraph;
    std::optional<std::uint64_t> m_lastSignature;
    std::unique_ptr<State> m_state;
};

} // namespace graph
