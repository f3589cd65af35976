#pragma once
// The quick add's one entry: its drafts and per-user settings in the user-data reset, and the
// capture bar behind the composer seam.

namespace toolkit::state {
class Container;
}

namespace quick_add {

// Called once at start-up; calling it again changes nothing.
void registerModule();

// The composer seam of `container` opens the capture bar.
void publishCaptureBar(toolkit::state::Container &container);

} // namespace quick_add
