#pragma once
// The calendar feature's one entry: the "calendar_events" change key that reloads every event
// range, the user-data units and the cache clear at sign-in and out, the Google Calendar and
// meeting-note settings sections, and the completion of a connection the browser hands back;
// the agenda's task rows registered by the task lists (setAgendaTaskRowFactory).

#include "app/features/calendar/ui/agenda_task_rows.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/time/local_date.h"

#include <QString>

class QWidget;

namespace toolkit::state {
class Container;
}

namespace calendar {

void registerModule();

// The calendar callback link: completes the connection for the signed-in user and says so in a
// toast while the root (whose guard is given) is there; ignored while nobody is signed in.
void completeGoogleCalendarConnect(toolkit::state::Container &container, toolkit::async::Lifetime::Guard root,
                                   const QString &code, const QString &state);

// The Calendar layout of the day views: the time grid of `days` days from `start`, fed by the
// units, with its actions wired to the app.
[[nodiscard]] QWidget *makeTaskTimeline(toolkit::state::Container &container, toolkit::time::LocalDate start, int days,
                                        QWidget *parent = nullptr);

} // namespace calendar

// ---- what the features above may use of this one -------------------------------------
#include "app/features/calendar/state/calendar_units.h"
#include "app/features/calendar/state/calendar_view_state.h"
#include "app/features/calendar/state/dismissed_events.h"
#include "app/features/calendar/state/meeting_notes.h"
