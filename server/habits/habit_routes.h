#pragma once

namespace server {

class RouteTable;

// "/habits": the caller's habits with what their check-ins make of today, create (with the
// client's id), update, archive, reorder and delete; check-ins, skips and clearing a day, the
// records and day totals, and the reminders.
void registerHabitRoutes(RouteTable &routes);

} // namespace server
