#pragma once
// What assistive technology (and the tests) see of the painted goals list and grid of cards: the
// list, one list item per goal row or card named alike, and under each its completion circle,
// "Replay celebration", the sub-goal chip and the handle as buttons.

namespace goals {

// Installs the factory once; the goals screen calls it when it is made.
void installGoalListAccessibility();

} // namespace goals
