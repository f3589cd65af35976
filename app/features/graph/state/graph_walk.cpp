/*
 * Works out the next walk state as a new value from the old one.
 */
#include "app/features/graph/state/graph_walk.h"

namespace graph {

GraphWalkState pushWalk(const GraphWalkState &walk, const models::GraphScope &next, const models::GraphScope &current)
{
    const std::optional<QString> &key = next.focusEntityKey();
    // Only keys are compared, not densities, so stepping back returns to the earlier scope with
    // the density it had then.
    if (walk.currentKey() == key)
        return walk;
    const qsizetype steps = walk.history.size();
    if (steps >= 2 && walk.history[steps - 2].focusEntityKey() == key) {
        GraphWalkState back = walk;
        back.history.removeLast();
        return back;
    }
    if (steps == 1 && walk.home.focusEntityKey() == key)
        return GraphWalkState{{}, walk.home};
    GraphWalkState on = walk;
    // Later steps leave the home alone.
    if (steps == 0)
        on.home = current;
    on.history.append(next);
    return on;
}

} // namespace graph
