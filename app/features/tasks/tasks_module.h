#pragma once
// The task feature's one entry: its change keys, the silent refresh of its lists, and its units
// in the user-data reset.

namespace tasks {

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerModule();

} // namespace tasks
