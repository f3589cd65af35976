#pragma once
// The walk from item to item on the graph: the scopes stepped through (oldest first) and where
// the walk began, with the way back.

#include "app/models/graph_scope.h"

#include <QList>

#include <optional>

namespace graph {

struct GraphWalkState {
    QList<models::GraphScope> history;
    models::GraphScope home{std::nullopt, models::GraphDensity::all};

    // The last step, else the home.
    [[nodiscard]] models::GraphScope currentScope() const { return history.isEmpty() ? home : history.last(); }
    // The last step's key; none before the first step.
    [[nodiscard]] std::optional<QString> currentKey() const
    {
        return history.isEmpty() ? std::nullopt : history.last().focusEntityKey();
    }
    [[nodiscard]] std::optional<models::GraphScope> previous() const
    {
        return history.isEmpty() ? std::nullopt : std::optional(history.last());
    }

    friend bool operator==(const GraphWalkState &, const GraphWalkState &) = default;
};

// A step to `next` from the walk `walk`, `current` being the scope shown before it: no change
// when already there, a step back when `next` is the step before, the start again when it is
// the home, else `next` appended (the first step makes `current` the home).
[[nodiscard]] GraphWalkState pushWalk(const GraphWalkState &walk, const models::GraphScope &next,
                                      const models::GraphScope &current);

} // namespace graph
