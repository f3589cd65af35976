#pragma once
// The graph's one entry; it registers nothing until the graph screen is built. The detail
// screens focus the graph on their item ("task:" and its id) before they open it.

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
