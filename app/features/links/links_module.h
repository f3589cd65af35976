#pragma once
// The links feature's one entry. Its units are per item and load when watched; the screens that
// show them (the connections panel, the person and organization pages) register themselves. An
// item's save invalidates them.

#include <QString>

namespace toolkit::state {
class Container;
}

namespace links {

// The item's links, suggestions, backlinks and suggestion count, and the graph's data.
void invalidateEntityLinks(toolkit::state::Container &container, const QString &type, const QString &id);

void registerModule();

} // namespace links
