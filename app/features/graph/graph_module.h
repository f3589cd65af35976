#pragma once
// The graph's one entry: the "/graph" screen, the graph units reset at every sign-in and sign-out
// (the walk among them), the graph data rebuilt after changes of the items it draws and after an
// item's links change, and the click log flushed by the application's lifecycle. The detail screens focus the
// graph on their item ("task:" and its id) before they open it.

#include <QString>

#include <optional>

namespace toolkit::state {
class Container;
}

namespace graph {

// An item also brings the density to nearby; none clears the focus.
void setGraphFocus(toolkit::state::Container &container, std::optional<QString> entityKey);

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace graph

// ---- what the features above may use of this one -------------------------------------
#include "app/features/graph/state/graph_focus.h"
#include "app/features/graph/state/link_mutations.h"
// Its widgets, for the widget halves above it (a state half sees none).
#ifdef QT_WIDGETS_LIB
class QWidget;
namespace graph {
// The "Connections" card an item's page ends with (kind as the server names it: "task", ...).
[[nodiscard]] QWidget *makeConnectionsCard(toolkit::state::Container &container, const QString &kind,
                                           const QString &id, QWidget *parent = nullptr);
} // namespace graph
#endif
