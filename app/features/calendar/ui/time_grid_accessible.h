#pragma once
// What a screen reader meets in the painted time grid: the day row's cells (pressing one opens
// its day) and the hour area's blocks and pills in time order (pressing one does what a click
// does), each named as it reads.

class QWidget;

namespace calendar {

// Marks the grid's header or hour area for the factory, installed at first use.
void installTimeGridAccessibility(QWidget *part);

} // namespace calendar
