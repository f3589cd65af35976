#pragma once
// What assistive technology (and the tests) see of the painted goals list: the list, one list
// item per row named as the model names it, and under each goal row its completion circle,
// "Replay celebration", the sub-goal chip and the handle as buttons.

namespace goals {

// Installs the factory once; the goals screen calls it when it is made.
void installGoalListAccessibility();

} // namespace goals
