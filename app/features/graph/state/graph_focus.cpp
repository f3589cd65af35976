/*
 * Keeps the graph's focus and density in two state units and changes them together when an item
 * takes the focus.
 */
#include "app/features/graph/state/graph_focus.h"

namespace graph {

namespace ts = toolkit::state;

const ts::NotifierUnit<GraphFocusNotifier> graphFocusEntityProvider(QStringLiteral("graphFocusEntityProvider"),
                                                                    ts::Life::Kept);
const ts::NotifierUnit<GraphDensityNotifier> graphDensityProvider(QStringLiteral("graphDensityProvider"),
                                                                  ts::Life::Kept);

void setGraphFocus(ts::Container &container, std::optional<QString> entityKey)
{
    // Density goes first, so it is already nearby when the new focus is set.
    if (entityKey)
        container.notifier(graphDensityProvider).set(models::GraphDensity::nearby);
    // Moved only here, after the test above has read it.
    container.notifier(graphFocusEntityProvider).set(std::move(entityKey));
}

bool graphScreenAvailable()
{
    return true;
}

} // namespace graph
