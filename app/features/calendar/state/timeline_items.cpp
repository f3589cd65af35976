/*
 * Collects what one day column draws and gives each item its place beside the others. Events and
 * tasks with a duration are cut to the day by clipToDay and dropped when nothing of them falls on
 * it, while tasks without a duration become points through taskPointMinute. All of them then go
 * through layoutOverlaps in a single run, so events and tasks share the columns.
 */
#include "app/features/calendar/state/timeline_items.h"

#include "app/components/events/state/event_agenda.h"
#include "app/core/services/timezone_service.h"

namespace calendar {

using toolkit::time::LocalDateTime;

namespace {

LocalDateTime inUserZone(const toolkit::time::Timestamp &t)
{
    return LocalDateTime::of(services::toLocalTime(t));
}

} // namespace

QList<TimelineItem> timelineColumnItems(const toolkit::time::LocalDate &day, const QList<models::Task> &tasks,
                                        const QList<models::GoogleCalendarEvent> &events)
{
    QList<TimelineItem> items;
    for (const models::GoogleCalendarEvent &event : events) {
        if (models::isAllDayEvent(event))
            continue;
        const std::optional<toolkit::time::Timestamp> start = events::calendarEventStart(event);
        if (!start)
            continue;
        std::optional<toolkit::time::Timestamp> end =
            event.end ? models::eventDateTimeInstant(*event.end) : std::nullopt;
        // A timed event without a usable end is drawn as half an hour: a start at 10:00 gives 600
        // to 630.
        const toolkit::time::Timestamp endAt = end ? *end : start->addSeconds(30 * 60);
        if (const std::optional<DaySegment> segment = clipToDay(day, inUserZone(*start), inUserZone(endAt)))
            items.append({TimelineItem::Kind::event, event.id, *segment, {}, &event, nullptr});
    }
    for (const models::Task &task : tasks) {
        if (!task.dueDate || !task.hasDueTime || task.durationMinutes.value_or(0) < 1)
            continue;
        const LocalDateTime start = inUserZone(*task.dueDate);
        // The duration is added to the instant before the zone conversion, so a block that spans a
        // clock change ends at the wall-clock time shown once that much time has really passed.
        const LocalDateTime end = inUserZone(task.dueDate->addSeconds(*task.durationMinutes * 60));
        if (const std::optional<DaySegment> segment = clipToDay(day, start, end))
            items.append({TimelineItem::Kind::taskBlock, task.id, *segment, {}, nullptr, &task});
    }
    for (const models::Task &task : tasks) {
        // The opposite of the duration test above, so a task with a due time lands in exactly one
        // of the two loops. No day filter applies here: a task due on another day is pinned to the
        // start or end of this one, so the caller chooses which tasks to pass.
        if (!task.dueDate || !task.hasDueTime || task.durationMinutes.value_or(0) >= 1)
            continue;
        const int minute = taskPointMinute(day, inUserZone(*task.dueDate));
        items.append({TimelineItem::Kind::taskPill, task.id, {minute, minute + int(kTaskPointMinutes)}, {}, nullptr,
                      &task});
    }
    // One span per item in the same order, since the columns are matched back by index. The layout
    // sort is stable, so between equal spans the earlier item, an event before a task, gets the
    // column further left.
    QList<LayoutSlot> spans;
    spans.reserve(items.size());
    for (const TimelineItem &item : items)
        spans.append({item.segment.startMinute, item.segment.endMinute - item.segment.startMinute});
    const QList<SlotColumn> columns = layoutOverlaps(spans);
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i].column = columns[i];
    return items;
}

} // namespace calendar
