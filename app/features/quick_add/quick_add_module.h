#pragma once
// The quick add's one entry: its drafts and per-user settings in the user-data reset.

namespace quick_add {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace quick_add
