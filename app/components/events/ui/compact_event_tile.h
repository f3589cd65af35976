#pragma once
// One event on one line, under a day heading: start time (or a dot for an all-day event) in
// the event's colour, the title, and a mark when the event has a meeting note. A tap or Enter
// opens it; a secondary click or the context-menu key opens its menu (meeting note, Google
// Calendar, dismiss for today).

#include "app/components/events/state/event_agenda.h"
#include "toolkit/async/lifetime.h"

#include <QWidget>

#include <functional>

namespace interaction {
class FocusableListRow;
}

namespace events {

struct CompactEventActions {
    std::function<void(const GoogleCalendarEvent &)> meetingNote;
    // Not given: the event's page opens through openEventInCalendar (https links only).
    std::function<void(const GoogleCalendarEvent &)> openExternally;
    std::function<void(const QString &eventId)> dismiss;
    std::function<void(const GoogleCalendarEvent &)> tap; // the row activated
};

// The row is a focusable list row round the painted line: it takes the keyboard focus, Enter and
// the context-menu key; a click goes to the row's tap, a secondary click to the tile.
class CompactEventTile final : public QWidget {
public:
    static constexpr int kHeight = 18;

    CompactEventTile(GoogleCalendarEvent event, bool hasMeetingNote, CompactEventActions actions,
                     QWidget *parent = nullptr);

    [[nodiscard]] const GoogleCalendarEvent &calendarEvent() const { return m_event; }
    [[nodiscard]] bool hasMeetingNote() const { return m_hasNote; }
    [[nodiscard]] interaction::FocusableListRow *row() const { return m_row; }

    // Opens the context menu at a point of the screen and runs the choice.
    void openMenuAt(QPoint globalPosition);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QCoro::Task<> runMenu(QPoint globalPosition);
    void choose(EventMenuChoice choice);

    GoogleCalendarEvent m_event;
    bool m_hasNote = false;
    CompactEventActions m_actions;
    interaction::FocusableListRow *m_row = nullptr;
    toolkit::async::Lifetime m_lifetime;
};

} // namespace events
