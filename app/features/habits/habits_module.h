#pragma once
// The habits' one entry: the habit list's refresh on the "habits" and "habit_checkins" change
// keys, and its reset with the user's data.

namespace habits {

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerModule();

} // namespace habits
