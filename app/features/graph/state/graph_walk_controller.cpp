/*
 * Moves the graph screen's focus between items and keeps the shared providers and the host's
 * callbacks in step. Selections arrive at selectEntity, focusGraphEntity or walkTo; pushWalk
 * decides the new walk, and applyScope publishes the resulting scope. On a screen that is not
 * wide, a selection also opens the node detail, whose answer can start the next step through
 * focusGraphEntity. Paths are searched breadth first on node positions and stored as pairs of keys
 * for highlighting. The highlight has to be computed before the walk moves, because it starts from
 * the current key.
 */
#include "app/features/graph/state/graph_walk_controller.h"

#include "app/features/graph/state/graph_units.h"
#include "app/features/graph/state/graph_views.h"
#include "toolkit/async/detached.h"

#include <cmath>
#include <deque>

namespace graph {

namespace {

using models::GraphDensity;
using models::GraphScope;

// A path longer than this many keys is not followed further.
constexpr qsizetype kMostPathKeys = 6;

std::optional<qsizetype> indexOf(const GraphData &graph, const QString &key)
{
    // The exact key is tried first; the scan through stacked ids is the fallback for a key whose
    // node is now part of a stack.
    if (const std::optional<qsizetype> exact = graph.indexOfKey(key))
        return exact;
    if (const std::optional<QString> resolved = resolveNodeKey(graph, key))
        return graph.indexOfKey(*resolved);
    return std::nullopt;
}

// Node positions of the shortest path, breadth first over the edges that are not inferred.
std::vector<std::int32_t> pathIndices(const GraphData &graph, std::int32_t from, std::int32_t to)
{
    const std::span<const GraphEdge> edges = graph.edges();
    const std::span<const GraphData::Ends> ends = graph.edgeEnds();
    std::vector<std::vector<std::int32_t>> neighbours(graph.nodes().size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (edges[i].isInferred() || ends[i].source < 0 || ends[i].target < 0)
            continue;
        // Entered in both directions, so a path may run against the direction of an edge.
        neighbours[std::size_t(ends[i].source)].push_back(ends[i].target);
        neighbours[std::size_t(ends[i].target)].push_back(ends[i].source);
    }
    std::vector<std::int32_t> parent(graph.nodes().size(), -1);
    std::vector<int> keys(graph.nodes().size(), 0); // keys on the path up to the node
    std::vector<char> queued(graph.nodes().size(), 0);
    std::deque<std::int32_t> queue{from};
    queued[std::size_t(from)] = 1;
    keys[std::size_t(from)] = 1;
    while (!queue.empty()) {
        const std::int32_t at = queue.front();
        queue.pop_front();
        if (at == to)
            break;
        // The test is made when a node is expanded, so a node with 6 keys still adds its
        // neighbours and one with 7 does not. The longest path returned therefore has 7 keys,
        // which is six edges.
        if (keys[std::size_t(at)] > kMostPathKeys)
            continue;
        for (const std::int32_t next : neighbours[std::size_t(at)]) {
            if (queued[std::size_t(next)])
                continue;
            // Marked when queued rather than when taken out, so each node enters the queue once
            // and keeps the parent that gave it the shortest path.
            queued[std::size_t(next)] = 1;
            parent[std::size_t(next)] = at;
            keys[std::size_t(next)] = keys[std::size_t(at)] + 1;
            queue.push_back(next);
        }
    }
    std::vector<std::int32_t> path;
    if (!queued[std::size_t(to)])
        return path;
    // Only the start has the parent -1, which ends the loop. Inserting at the front turns the
    // backward trace into the order from start to target; equal ends give a path of one node.
    for (std::int32_t at = to; at >= 0; at = parent[std::size_t(at)])
        path.insert(path.begin(), at);
    return path;
}

} // namespace

// Empty when either key resolves to no node or no path is found within the limit. The keys
// returned are those of the nodes, which can differ from a stacked key passed in.
QStringList shortestGraphPath(const GraphData &graph, const QString &from, const QString &to)
{
    QStringList keys;
    const std::optional<qsizetype> a = indexOf(graph, from);
    const std::optional<qsizetype> b = indexOf(graph, to);
    if (!a || !b)
        return keys;
    for (const std::int32_t at : pathIndices(graph, std::int32_t(*a), std::int32_t(*b)))
        keys << graph.nodeKeys()[std::size_t(at)];
    return keys;
}

std::optional<QTransform> centreOnNodeTarget(const std::optional<QPointF> &position, const QSizeF &canvas,
                                             double panelWidth, const QTransform &current)
{
    if (!position || canvas.isEmpty())
        return std::nullopt;
    // The node is centred in the width left of the panel. On a 1000 by 600 canvas with a 200 wide
    // panel, scale 2 and the node at (100, 50), dx is 400 - 200 = 200 and dy is 300 - 100 = 200,
    // which puts the node at (400, 300).
    const double width = std::max(canvas.width() - panelWidth, 0.0);
    const double height = canvas.height();
    // The length of each matrix row gives the zoom even under rotation; the larger one is used for
    // both axes, and rotation is not carried over. A scale of zero falls back to 1.
    double scale = std::max(std::hypot(current.m11(), current.m12()), std::hypot(current.m21(), current.m22()));
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1;
    const double dx = width / 2 - position->x() * scale;
    const double dy = height / 2 - position->y() * scale;
    if (!std::isfinite(dx) || !std::isfinite(dy))
        return std::nullopt;
    QTransform target;
    // QTransform applies the later call to the point first, so the point is scaled and then moved.
    // In the other order dx and dy would be scaled too.
    target.translate(dx, dy);
    target.scale(scale, scale);
    return target;
}

GraphWalkController::GraphWalkController(toolkit::state::Container &container, GraphWalkCallbacks callbacks)
    : m_container(container), m_callbacks(std::move(callbacks))
{
}

void GraphWalkController::applyScope(const GraphScope &scope)
{
    const std::optional<QString> &key = scope.focusEntityKey();
    if (m_callbacks.setCurrentKey)
        m_callbacks.setCurrentKey(key);
    m_container.notifier(graphSelectedNodeProvider).set(key);
    m_container.notifier(graphContextEntityProvider).set(key);
    if (m_container.read(graphDensityProvider) != scope.density())
        m_container.notifier(graphDensityProvider).set(scope.density());
    // With a key the highlighted path is left alone, so the one focusGraphEntity has just set
    // survives the walk that follows.
    if (!key)
        m_container.notifier(graphHighlightedPathProvider).set({});
}

// Selects without touching the walk. Without a key the density goes back to all, since a narrower
// one needs an anchor. A missing isWide callback counts as not wide.
void GraphWalkController::applyScopeForKey(const std::optional<QString> &key)
{
    applyScope(GraphScope(key, key ? m_container.read(graphDensityProvider) : GraphDensity::all));
    if (key && !(m_callbacks.isWide && m_callbacks.isWide()))
        toolkit::async::runDetached(openNodeDetail(*key), QStringLiteral("[graph] node detail"));
}

void GraphWalkController::walkTo(const QString &key)
{
    // The "Filed nowhere" group is not an item, so it is selected in place, with no step added to
    // the walk and no switch to the items view.
    if (key.startsWith(QLatin1String("unfiled:"))) {
        applyScopeForKey(key);
        return;
    }
    m_container.notifier(graphViewModeProvider).set(models::GraphViewMode::items);
    // Taken before applyScope changes anything, because on the first step this scope becomes the
    // home that the walk returns to.
    const GraphScope current(m_callbacks.currentKey ? m_callbacks.currentKey() : std::nullopt,
                             m_container.read(graphDensityProvider));
    // At density all an anchor narrows nothing, so the step goes to direct. The home keeps all and
    // gets it back on return.
    const GraphScope next(key, current.density() == GraphDensity::all ? GraphDensity::direct : current.density());
    const GraphWalkState walk = pushWalk(m_container.read(graphWalkProvider), next, current);
    m_container.notifier(graphWalkProvider).set(walk);
    // The scope comes from the walk and not from next, since pushWalk may have answered with an
    // earlier step or the home.
    applyScope(walk.currentScope());
    if (!(m_callbacks.isWide && m_callbacks.isWide()))
        toolkit::async::runDetached(openNodeDetail(key), QStringLiteral("[graph] node detail"));
}

void GraphWalkController::walkBack()
{
    GraphWalkState walk = m_container.read(graphWalkProvider);
    if (walk.history.isEmpty())
        return;
    // Chosen before the last step is removed. With the home H and the steps A and B, the first
    // call goes to A and the second to H; a third does nothing.
    const GraphScope target = walk.history.size() >= 2 ? walk.history[walk.history.size() - 2] : walk.home;
    walk.history.removeLast();
    m_container.notifier(graphWalkProvider).set(walk);
    applyScope(target);
}

void GraphWalkController::resetWalk()
{
    const GraphWalkState walk = m_container.read(graphWalkProvider);
    // With no walk to undo, the selection itself is cleared. A reset during a walk returns to the
    // home, which may still have a key, so a second reset can be needed to clear it.
    if (walk.history.isEmpty()) {
        applyScope(GraphScope(std::nullopt, GraphDensity::all));
        return;
    }
    m_container.notifier(graphWalkProvider).set(GraphWalkState());
    applyScope(walk.home);
}

void GraphWalkController::setGraphViewMode(models::GraphViewMode mode)
{
    if (mode == models::GraphViewMode::constellation)
        resetWalk();
    m_container.notifier(graphViewModeProvider).set(mode);
}

void GraphWalkController::selectEntity(const std::optional<QString> &key)
{
    if (!key) {
        resetWalk();
        return;
    }
    // Outside a walk a selection stays in the current view and is centred; once a walk has begun,
    // each selection is a step of it.
    if (m_container.read(graphWalkProvider).history.isEmpty()) {
        applyScopeForKey(key);
        if (m_callbacks.centreOnNode)
            m_callbacks.centreOnNode(*key);
        return;
    }
    walkTo(*key);
}

void GraphWalkController::focusGraphEntity(const QString &key)
{
    // Must come before walkTo, which changes the current key: afterwards the path would start at
    // its own target and be skipped.
    highlightPathTo(key);
    walkTo(key);
}

void GraphWalkController::highlightPathTo(const QString &key)
{
    const std::optional<QString> from = m_callbacks.currentKey ? m_callbacks.currentKey() : std::nullopt;
    if (!from || *from == key)
        return;
    const GraphData graph = m_container.read(filteredGraphDataProvider);
    const std::optional<qsizetype> a = indexOf(graph, *from);
    const std::optional<qsizetype> b = indexOf(graph, key);
    if (!a || !b)
        return;
    const std::vector<std::int32_t> path = pathIndices(graph, std::int32_t(*a), std::int32_t(*b));
    // Empty when there is no path, one node when both keys stand for the same node. Like the
    // returns above, this leaves the earlier highlight in place.
    if (path.size() < 2)
        return;
    // A direct neighbour may count as a click on the link. The first joining edge in edge order
    // decides and the loop then stops, so at most one click is logged.
    if (path.size() == 2) {
        const std::span<const GraphData::Ends> ends = graph.edgeEnds();
        for (std::size_t i = 0; i < ends.size(); ++i) {
            const bool joins = (ends[i].source == path[0] && ends[i].target == path[1])
                               || (ends[i].source == path[1] && ends[i].target == path[0]);
            if (!joins)
                continue;
            const GraphEdge &edge = graph.edges()[i];
            if (edge.linkId && !edge.isStructural())
                m_container.read(interactionsLoggerProvider)->logClick(*edge.linkId);
            break;
        }
    }
    QSet<QString> pairs;
    for (std::size_t i = 1; i < path.size(); ++i)
        pairs.insert(pairKeyOf(graph.nodeKeys()[std::size_t(path[i - 1])], graph.nodeKeys()[std::size_t(path[i])]));
    m_container.notifier(graphHighlightedPathProvider).set(std::move(pairs));
}

QCoro::Task<> GraphWalkController::openNodeDetail(QString key)
{
    if (!m_callbacks.showNodeDetail)
        co_return;
    // Taken before the wait, because the controller may be gone by the time the detail closes;
    // members may be used afterwards only while the guard holds. The key is a parameter by value,
    // since the detached task can outlast the caller's string.
    const auto alive = m_lifetime.guard();
    QCoro::Task<std::optional<QString>> showing = m_callbacks.showNodeDetail(std::move(key));
    const std::optional<QString> chosen = co_await std::move(showing);
    if (alive && chosen)
        focusGraphEntity(*chosen);
}

// Leaves the use of the chosen key to focus, which is held by value across the wait. A cancelled
// pick, an empty focus or a destroyed controller ends it without effect.
QCoro::Task<> GraphWalkController::pickGraphFocus(bool grouped, std::function<void(QString)> focus)
{
    if (!m_callbacks.showFindPicker)
        co_return;
    const auto alive = m_lifetime.guard();
    QCoro::Task<std::optional<QString>> picking = m_callbacks.showFindPicker(grouped);
    const std::optional<QString> chosen = co_await std::move(picking);
    if (alive && chosen && focus)
        focus(*chosen);
}

} // namespace graph
