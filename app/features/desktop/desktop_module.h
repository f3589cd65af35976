#pragma once
// The desktop feature's one entry; it registers nothing yet: its units are made on first use.

namespace desktop {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace desktop
