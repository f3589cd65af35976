#pragma once
// The notes feature's one entry: the "notes" change key, the silent refresh of the note list,
// and that list in the user-data reset.

namespace notes {

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerModule();

} // namespace notes
