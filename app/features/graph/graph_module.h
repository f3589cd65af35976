#pragma once
// The graph's one entry: the graph units reset at every sign-in and sign-out (the walk among
// them), the graph data rebuilt after changes of the items it draws and after an item's links
// change, and the click log flushed by the application's lifecycle.

namespace graph {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace graph
