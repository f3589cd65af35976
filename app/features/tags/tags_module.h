#pragma once
// The tags feature's one entry: the "tags" change key, the silent refresh of the tag list, and
// the list in the user-data reset.

namespace tags {

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerModule();

} // namespace tags
