#pragma once
// The reminders' one entry: after the sync service refreshed changed tasks or habits, it runs
// the matching reminder passes.

namespace reminders {

// Called once at start-up, before sync starts; calling it again changes nothing.
void registerModule();

} // namespace reminders
