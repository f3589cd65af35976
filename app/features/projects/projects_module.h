#pragma once
// The projects feature's one entry: the "projects" change key, the silent refresh of the project
// list, and that list in the user-data reset.

namespace projects {

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerModule();

} // namespace projects
