#pragma once
// The calendar agenda's task rows: the painted task list with the row actions, told the agenda's
// day so that a task due that day shows only its time.

#include "app/features/calendar/calendar_module.h"

namespace task_lists {

[[nodiscard]] calendar::AgendaTaskRows makeCalendarAgendaRows(toolkit::state::Container &container, QWidget *parent);

} // namespace task_lists
