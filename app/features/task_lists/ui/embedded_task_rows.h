#pragma once
// Task rows inside another page (the calendar agenda, a goal's linked tasks): the painted task
// list with the row actions, as tall as its rows, scrolled by the page around it.

#include "app/features/calendar/calendar_module.h"
#include "app/features/task_lists/task_lists_module.h"

namespace task_lists {

// A task due on the agenda's day shows only its time.
[[nodiscard]] calendar::AgendaTaskRows makeCalendarAgendaRows(toolkit::state::Container &container, QWidget *parent);

} // namespace task_lists
