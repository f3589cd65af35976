/*
 * Passes graphs to the layout runner and reads its snapshots back as node places. schedule keeps
 * only the newest graph in m_waiting, resume queues one piece of work for after the frame, and run
 * starts a layout unless the graph or its signature is the one seen last. Snapshots come in
 * through the watch and are stored before the callback tells the screen, which can then ask
 * pointsFor for places. Without the runner's header the same interface compiles, but no layout
 * starts and there are no places.
 */
#include "app/features/graph/ui/graph_layout_session.h"

#include "app/components/lifecycle/ui/after_frame.h"
#include "toolkit/router/motion.h"

#if __has_include("app/features/graph/layout/graph_layout_runner.h")
#include "app/features/graph/layout/graph_layout_runner.h"
#include "app/features/graph/layout/layout_restart.h"
#include "app/features/graph/state/graph_layout_input.h"
#define VARNOSET_GRAPH_LAYOUT 1
#endif

#include <vector>

namespace graph {

struct GraphLayoutSession::State {
#ifdef VARNOSET_GRAPH_LAYOUT
    explicit State(toolkit::state::Container &container) : watch(container) {}
    layout::GraphLayoutSnapshot snapshot;
    // The slot of each node of `mappedGraph` in the key table of `mappedKeys`.
    GraphData mappedGraph;
    // Holding the table keeps its address from being reused, so an equal pointer in pointsFor
    // really means the same table.
    std::shared_ptr<const layout::LayoutKeyIndex> mappedKeys;
    std::vector<int> nodeSlots;
    // Tells a map not yet built from one built for a default GraphData.
    bool mapped = false;
    // Declared last and so destroyed first, while the snapshot its handler writes to still exists.
    toolkit::state::Watch watch;
#else
    explicit State(toolkit::state::Container &) {}
#endif
};

GraphLayoutSession::GraphLayoutSession(toolkit::state::Container &container, QObject *context, Callbacks callbacks)
    : m_container(container), m_context(context), m_callbacks(std::move(callbacks)),
      m_state(std::make_unique<State>(container))
{
#ifdef VARNOSET_GRAPH_LAYOUT
    // Subscribes in the body, once m_state is set, because the handler writes through it.
    m_state->watch.on(layout::graphLayoutProvider, [this](const layout::GraphLayoutSnapshot &snapshot) {
        m_state->snapshot = snapshot;
        if (m_callbacks.snapshot)
            m_callbacks.snapshot();
    });
#endif
}

GraphLayoutSession::~GraphLayoutSession() = default;

void GraphLayoutSession::schedule(const GraphData &graph)
{
    // Three calls before the frame ends give one run, with the third graph.
    m_waiting = graph;
    resume();
}

void GraphLayoutSession::resume()
{
    if (m_pending || !m_waiting)
        return;
    m_pending = true;
    lifecycle::afterFrame(m_context, [this] {
        // Cleared before anything else, so a graph scheduled from a callback during run can queue
        // new work, and resume can queue again after a hidden screen returned early.
        m_pending = false;
        // A hidden screen keeps the graph waiting until it is shown again.
        if (m_callbacks.stillShown && !m_callbacks.stillShown())
            return;
        run();
    });
}

void GraphLayoutSession::run()
{
    if (!m_waiting)
        return;
    const GraphData graph = std::move(*m_waiting);
    // Moving out of an optional leaves it engaged, so it is reset explicitly; otherwise the next
    // resume would run a moved-from graph.
    m_waiting.reset();
    if (m_lastGraph && m_lastGraph->isSameObject(graph))
        return;
    m_lastGraph = graph;
#ifdef VARNOSET_GRAPH_LAYOUT
    layout::LayoutGraph input = layoutGraphOf(graph);
    const std::uint64_t signature = layout::graphSignature(input);
    // A new graph object with an unchanged signature keeps the current layout. The first run
    // passes, since an empty optional equals no value.
    if (m_lastSignature == signature)
        return;
    m_lastSignature = signature;
    if (m_callbacks.runStarting)
        m_callbacks.runStarting();
    // Must read input before the next call moves it away.
    const layout::LayoutPositions previous = layout::reusablePositions(m_state->snapshot, input);
    m_container.notifier(layout::graphLayoutProvider).layout(std::move(input), !toolkit::motion::reducedMotion(), previous);
    if (m_callbacks.runStarted)
        m_callbacks.runStarted();
#endif
}

NodePoints GraphLayoutSession::pointsFor(const GraphData &graph)
{
#ifdef VARNOSET_GRAPH_LAYOUT
    const layout::LayoutPositions &positions = m_state->snapshot.positions;
    if (positions.isEmpty())
        return {};
    // Key lookups are repeated only for another graph or key table; snapshots that just move the
    // nodes reuse the slots.
    if (!m_state->mapped || !m_state->mappedGraph.isSameObject(graph) || m_state->mappedKeys != positions.keyIndex()) {
        const std::span<const QString> keys = graph.nodeKeys();
        m_state->nodeSlots.assign(keys.size(), -1);
        for (std::size_t i = 0; i < keys.size(); ++i)
            m_state->nodeSlots[i] = positions.keyIndex()->slotOf(keys[i]);
        m_state->mappedGraph = graph;
        m_state->mappedKeys = positions.keyIndex();
        m_state->mapped = true;
    }
    const QList<QPointF> &points = positions.points();
    std::vector<QPointF> out(m_state->nodeSlots.size(), NodePoints::unplaced());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const int slot = m_state->nodeSlots[i];
        // Keys the snapshot doesn't know have slot -1 and stay unplaced. For nodes a, b, c and a
        // table with c at 0 and a at 1, the slots are {1, -1, 0} and b gets no place.
        if (slot >= 0 && slot < points.size())
            out[i] = points[slot];
    }
    return NodePoints(std::move(out));
#else
    (void)graph;
    return {};
#endif
}

bool GraphLayoutSession::isSettled() const
{
#ifdef VARNOSET_GRAPH_LAYOUT
    return m_state->snapshot.settled;
#else
    return false;
#endif
}

bool GraphLayoutSession::hasPositions() const
{
#ifdef VARNOSET_GRAPH_LAYOUT
    return !m_state->snapshot.positions.isEmpty();
#else
    return false;
#endif
}

std::optional<QPointF> GraphLayoutSession::positionOf(const QString &key) const
{
#ifdef VARNOSET_GRAPH_LAYOUT
    // Looks the key up in the snapshot directly, without the slot map, so it doesn't depend on
    // which graph was mapped.
    return m_state->snapshot.positions.positionOf(key);
#else
    (void)key;
    return std::nullopt;
#endif
}

void GraphLayoutSession::drag(const QString &key, QPointF scenePoint)
{
#ifdef VARNOSET_GRAPH_LAYOUT
    m_container.notifier(layout::graphLayoutProvider).dragNode(key, scenePoint);
#else
    (void)key;
    (void)scenePoint;
#endif
}

void GraphLayoutSession::release(const QString &key)
{
#ifdef VARNOSET_GRAPH_LAYOUT
    m_container.notifier(layout::graphLayoutProvider).releaseNode(key);
#else
    (void)key;
#endif
}

void GraphLayoutSession::reheat()
{
#ifdef VARNOSET_GRAPH_LAYOUT
    m_container.notifier(layout::graphLayoutProvider).reheat();
#endif
}

} // namespace graph
