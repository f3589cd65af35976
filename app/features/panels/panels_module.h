#pragma once
// The panels feature's one entry: the assistant panel's toggle behind the navigation's
// destinations.

namespace panels {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace panels
