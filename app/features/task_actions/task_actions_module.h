#pragma once
// Acting on tasks: the bulk actions and their bar, the task menu and row actions, the move-to
// picker and the location chip.

namespace task_actions {

// Nothing to register: the actions hold no routes, change keys or user data of their own.
void registerModule();

} // namespace task_actions
