#pragma once
// The task views' one entry: their units in the user-data reset.

namespace task_views {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace task_views
