#pragma once
// What assistive technology (and the tests) see of the painted sidebar list: the list, and one
// child per shown row: destinations, favourites, filters and the tree's rows as buttons named as
// the rows say them ("Today, Selected, 3 items, 2 overdue"; "Work, Area, 2 projects"), marked
// selected, with a press action; section headers as buttons that fold; the rest as text.

namespace sidebar {

// Installs the factory once; the list calls it when it is made.
void installSidebarListAccessibility();

} // namespace sidebar
