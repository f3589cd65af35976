#pragma once
// The goals feature's one entry: the "goals" change key, the silent refresh of the goal list, the
// list in the user-data reset and the "/goals" screen.

namespace goals {

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerModule();

} // namespace goals
