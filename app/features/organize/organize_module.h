#pragma once
// Drops, drop zones, drag auto-scroll, and the move-to and section pickers' rules.

namespace organize {

// Nothing to register yet: drops and pickers hold no routes, change keys or user data.
void registerModule();

} // namespace organize
