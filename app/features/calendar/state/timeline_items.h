#pragma once
// The items of one day column: the day's timed events and tasks as segments and points in
// wall-clock minutes of the user's zone, laid out together (events, then task segments, then
// task points), each with its column.

#include "app/features/calendar/state/timeline_layout.h"
#include "app/models/calendar.h"
#include "app/models/task.h"

namespace calendar {

struct TimelineItem {
    enum class Kind { event, taskBlock, taskPill };
    Kind kind = Kind::event;
    QString id;
    DaySegment segment; // a pill's is (minute, minute + 15)
    SlotColumn column;
    const models::GoogleCalendarEvent *event = nullptr; // into the list given
    const models::Task *task = nullptr;
};

// Pointers refer into `tasks` and `events`, which must outlive the items.
[[nodiscard]] QList<TimelineItem> timelineColumnItems(const toolkit::time::LocalDate &day,
                                                      const QList<models::Task> &tasks,
                                                      const QList<models::GoogleCalendarEvent> &events);

} // namespace calendar
