#pragma once
// The secondary windows' one entry: a sign-out of the main window closes them.

namespace secondary_windows {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace secondary_windows
