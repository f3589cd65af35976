#pragma once
// What a graph screen does when the user selects, walks, goes back or changes the view: the walk
// controller over the graph units, with the screen's side (its current key, whether the window
// is wide, the item's connections sheet, the camera and the find picker) handed in as callbacks.

#include "app/features/graph/state/graph_data.h"
#include "app/models/enums/graph_view_mode.h"
#include "app/models/graph_scope.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QHash>
#include <QPointF>
#include <QSizeF>
#include <QStringList>
#include <QTransform>

#include <functional>
#include <optional>

namespace graph {

struct GraphWalkCallbacks {
    // The key the screen shows as current; setting it rebuilds the screen.
    std::function<std::optional<QString>()> currentKey;
    std::function<void(std::optional<QString>)> setCurrentKey;
    // Wider than 900 logical pixels: the side panel shows the item, no sheet opens.
    std::function<bool()> isWide;
    // The item's connections in the compact sheet; the key chosen there, if any.
    std::function<QCoro::Task<std::optional<QString>>(QString key)> showNodeDetail;
    // The camera moves to the node at its place in the current layout.
    std::function<void(QString key)> centreOnNode;
    // The graph's find picker for items or groups; the key chosen, if any.
    std::function<QCoro::Task<std::optional<QString>>(bool groups)> showFindPicker;
};

class GraphWalkController final {
public:
    GraphWalkController(toolkit::state::Container &container, GraphWalkCallbacks callbacks);
    GraphWalkController(const GraphWalkController &) = delete;
    GraphWalkController &operator=(const GraphWalkController &) = delete;

    void selectEntity(const std::optional<QString> &key);
    void focusGraphEntity(const QString &key);
    void walkTo(const QString &key);
    void walkBack();
    void applyScope(const models::GraphScope &scope);
    void applyScopeForKey(const std::optional<QString> &key);
    void resetWalk();
    void setGraphViewMode(models::GraphViewMode mode);
    // The shortest path (at most 6 hops, not over inferred edges) from the current key to the
    // key, highlighted; following a stored, not structural link to a neighbour is a click.
    void highlightPathTo(const QString &key);

    // The connections sheet of the item, and the walk to the item chosen there.
    QCoro::Task<> openNodeDetail(QString key);
    // The header's focus picker; `focus` gets the key chosen while the controller lives.
    QCoro::Task<> pickGraphFocus(bool grouped, std::function<void(QString)> focus);

private:
    toolkit::state::Container &m_container;
    GraphWalkCallbacks m_callbacks;
    toolkit::async::Lifetime m_lifetime;
};

// The keys of the shortest path from `from` to `to` over the edges that are not inferred, both
// ways, neighbours in edge order; a path of more than 6 hops is not followed. Empty when none.
[[nodiscard]] QStringList shortestGraphPath(const GraphData &graph, const QString &from, const QString &to);

// The camera's target to centre `position` in the part of the canvas the side panel leaves
// free, at the current transform's scale; none when there is nothing to centre or no room yet.
[[nodiscard]] std::optional<QTransform> centreOnNodeTarget(const std::optional<QPointF> &position,
                                                           const QSizeF &canvas, double panelWidth,
                                                           const QTransform &current);

} // namespace graph
