#pragma once
// Drops and their decisions, the task drop views, and the move-to and section pickers' rules.

namespace organize {

// Nothing to register yet: drops and pickers hold no routes, change keys or user data.
void registerModule();

} // namespace organize
