#pragma once
// The task lists in the collection refresh: a "tasks" change of the change feed or of the event
// stream reloads the active and the completed list silently.

namespace tasks {

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerTaskCollectionRefresh();

} // namespace tasks
