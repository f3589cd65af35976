#pragma once
// The keyboard layer's one entry; it registers nothing yet: the shell builds the layer.

namespace shortcuts {

// Called once at start-up; calling it again changes nothing.
void registerModule();

} // namespace shortcuts
