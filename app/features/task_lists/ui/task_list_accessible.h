#pragma once
// What assistive technology (and the tests) see of the painted list: the list, one list item
// per row named by its spoken label with a press action, and under each task row its checkbox
// and hover buttons as buttons.

namespace task_lists {

// Installs the factory once; the list view calls it when it is made.
void installTaskListAccessibility();

} // namespace task_lists
