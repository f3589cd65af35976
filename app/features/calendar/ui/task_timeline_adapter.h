#pragma once
// A time grid fed by the units: the open tasks of the days and the events of the range, with the
// grid's actions wired to the app (the composer, the detail panel, the event menu). The
// calendar's own grid and the Calendar layout of the day views both use it.

#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/features/calendar/ui/time_grid_view.h"
#include "toolkit/state/state.h"

#include <QWidget>

namespace calendar {

class GoogleSyncBanner;

class TaskTimelineAdapter final : public QWidget {
public:
    TaskTimelineAdapter(toolkit::state::Container &container, LocalDate start, int days, QWidget *parent = nullptr);
    ~TaskTimelineAdapter() override;

    // Another period: the grid and its scroll stay.
    void setStart(LocalDate start);
    [[nodiscard]] TimeGridView *grid() const { return m_grid; }
    [[nodiscard]] GoogleSyncBanner *banner() const { return m_banner; }

private:
    void watchRange();

    toolkit::state::Container &m_container;
    LocalDate m_start;
    int m_days;
    TimeGridView *m_grid;
    GoogleSyncBanner *m_banner;
    TasksByDayMap m_tasks;
    QList<models::GoogleCalendarEvent> m_events;
    toolkit::state::Watch m_watch; // last
};

// An event block's menu: its meeting note, "See next occurrences" for a recurring one, and the
// event at Google.
[[nodiscard]] QList<overlay::PopupMenuItem> gridEventMenuItems(const models::GoogleCalendarEvent &event, bool hasNote,
                                                               bool rightToLeft);

// The grid's actions as the app runs them; `context` anchors the composer and the menus.
[[nodiscard]] TimeGridActions appTimeGridActions(toolkit::state::Container &container, QWidget *context);

} // namespace calendar
