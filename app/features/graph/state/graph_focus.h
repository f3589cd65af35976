#pragma once
// The graph screen's focus and density: which item the graph centres on ("task:" and an id, or
// none for the whole workspace) and how far it reaches from it. The detail screens of tasks and
// notes set the focus before they open the graph.

#include "app/models/enums/graph_density.h"
#include "toolkit/state/state.h"

#include <QString>

#include <optional>

namespace graph {

class GraphFocusNotifier final : public toolkit::state::Notifier<std::optional<QString>> {
public:
    void set(std::optional<QString> entityKey) { setState(std::move(entityKey)); }

protected:
    std::optional<QString> build() override { return std::nullopt; }
};

class GraphDensityNotifier final : public toolkit::state::Notifier<models::GraphDensity> {
public:
    void set(models::GraphDensity density) { setState(density); }

protected:
    models::GraphDensity build() override { return models::GraphDensity::all; }
};

extern const toolkit::state::NotifierUnit<GraphFocusNotifier> graphFocusEntityProvider;
extern const toolkit::state::NotifierUnit<GraphDensityNotifier> graphDensityProvider;

// Focuses the graph on the item; an item also brings the density to nearby first. None clears
// the focus and leaves the density as it is.
void setGraphFocus(toolkit::state::Container &container, std::optional<QString> entityKey);

// Whether the graph screen exists yet: the detail screens offer "View connections" only then.
[[nodiscard]] bool graphScreenAvailable();

} // namespace graph
