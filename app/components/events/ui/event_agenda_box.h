#pragma once
// The box of a day's events at the top of the Today and Tomorrow views: one meeting-note card per
// event in agenda order (dismissed ones stay, offering "Restore"), or one line of empty text.

#include "app/components/events/state/event_agenda.h"
#include "app/components/interaction/ui/pressable.h"

#include "toolkit/async/lifetime.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <functional>

namespace events {

struct MeetingNoteActions {
    std::function<void(const GoogleCalendarEvent &)> createNote;
    std::function<void(const QString &noteId)> openNote;
    std::function<void(const QString &eventId)> dismiss;
    std::function<void(const QString &eventId)> restore;
    // Its page at Google; not given: through openEventInCalendar (https links only).
    std::function<void(const GoogleCalendarEvent &)> openExternally;
    std::function<void(const GoogleCalendarEvent &)> tap; // a click on the card
};

// One event of the agenda box: its time (or "ALL DAY"), its title (struck through once dismissed
// or declined), "Open meeting note" when it has one, "Restore" once dismissed; a secondary
// click opens its menu: the meeting note, its page at Google, dismiss or restore.
class MeetingNoteCard final : public QWidget {
public:
    struct Inputs {
        GoogleCalendarEvent event;
        bool dismissed = false;
        bool hasNote = false;
        QString noteId;
        MeetingNoteActions actions;
    };

    explicit MeetingNoteCard(Inputs inputs, QWidget *parent = nullptr);

    [[nodiscard]] const Inputs &inputs() const { return m_inputs; }
    [[nodiscard]] QList<EventMenuEntry> menuEntries() const;
    void openMenu(const QPoint &globalPoint);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    Inputs m_inputs;
    toolkit::async::Lifetime m_lifetime;
};

class EventAgendaBox final : public QWidget {
public:
    struct Inputs {
        QList<GoogleCalendarEvent> events;
        QSet<QString> dismissed;
        QHash<QString, QString> noteByEvent; // event id -> meeting-note id
        MeetingNoteActions actions;
        QString emptyText; // "No events today"
    };

    explicit EventAgendaBox(QWidget *parent = nullptr);

    void setInputs(Inputs inputs);
    [[nodiscard]] QList<MeetingNoteCard *> cards() const { return m_cards; }
    // The empty text while the day has no events; null otherwise.
    [[nodiscard]] QWidget *emptyLine() const { return m_empty; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();

    Inputs m_inputs;
    QList<MeetingNoteCard *> m_cards;
    QWidget *m_empty = nullptr;
};

} // namespace events
