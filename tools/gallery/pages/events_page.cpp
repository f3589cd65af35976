// Calendar event lists: the agenda box of a day (with a dismissed event to restore), the empty
// day, and the compact list under a day heading with the tile's menu, on sample events.

#include "tools/gallery/pages/pages.h"

#include "app/components/events/ui/compact_event_list.h"
#include "app/components/events/ui/event_agenda_box.h"
#include "app/components/theme/ui/text_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <memory>

namespace gallery {
namespace {

using models::GoogleCalendarEvent;

// Shows one sample day in two lists at once: an agenda box and a compact list read the same
// events, dismissed ids and notes. A dismiss or restore callback changes the shared set of
// dismissed ids and then calls the day's refresh, which hands the whole state to both lists again.
// That refresh has to be set before such a callback can run, since calling an empty std::function
// throws. A further agenda box, for tomorrow, gets empty inputs once and takes no part in refresh.
// The remaining callbacks only write a line to the log.
GoogleCalendarEvent sampleEvent(const char *id, const char *summary, std::optional<QString> dateTime,
                                std::optional<QString> date = std::nullopt)
{
    GoogleCalendarEvent event;
    event.id = QString::fromLatin1(id);
    event.summary = QString::fromLatin1(summary);
    // The link is built from event.id, so the id has to be set before this line.
    event.htmlLink = QStringLiteral("https://calendar.google.com/calendar/event?eid=") + event.id;
    // With neither value given, start keeps its default. The initialiser passes date before
    // dateTime, the reverse of this function's parameters; both have the same type, so the
    // compiler would not notice a swap.
    if (dateTime || date)
        event.start = models::GoogleEventDateTime{date, dateTime, std::nullopt};
    return event;
}

// Each event stands for a different case: an overridden colour, a date without a time, a declined
// invitation, a malformed colour and an empty title. The list is deliberately not in time order:
// 14:00, the whole day, 12:30, 09:00, 16:45. The ids "call" and "sync" are used again in
// EventsDay, so rename them in both places.
QList<GoogleCalendarEvent> sampleDay()
{
    GoogleCalendarEvent review = sampleEvent("review", "Design review with the platform team",
                                             QStringLiteral("2026-01-15T14:00:00"));
    review.colorOverridden = true;
    review.calendarColor = QStringLiteral("#7A8560");
    GoogleCalendarEvent declined = sampleEvent("lunch", "Team lunch", QStringLiteral("2026-01-15T12:30:00"));
    // The refusal is carried by an attendee entry marked isSelf, not by a field of the event.
    models::GoogleEventAttendee self;
    self.isSelf = true;
    self.responseStatus = QStringLiteral("declined");
    declined.attendees = QList<models::GoogleEventAttendee>{self};
    GoogleCalendarEvent oddColour = sampleEvent("sync", "Weekly sync", QStringLiteral("2026-01-15T09:00:00"));
    oddColour.colorOverridden = true;
    oddColour.calendarColor = QStringLiteral("#12345"); // five digits: drawn in slate
    return {review, sampleEvent("offsite", "Offsite planning", std::nullopt, QStringLiteral("2026-01-15")),
            declined, oddColour, sampleEvent("call", "", QStringLiteral("2026-01-15T16:45:00"))};
}

// The day's state the two lists share, so that dismissing and restoring show at once.
struct EventsDay {
    QList<GoogleCalendarEvent> events = sampleDay();
    // Starting with "call" dismissed gives the agenda box something to restore before anyone has
    // clicked. The id must match an event in sampleDay().
    QSet<QString> dismissed{QStringLiteral("call")};
    // The key is an event id and the value a note id, so "sync" is the one event that starts with
    // a note.
    QHash<QString, QString> notes{{QStringLiteral("sync"), QStringLiteral("note-1")}};
    // Empty until eventsPage() assigns it, once the widgets it updates exist.
    std::function<void()> refresh;
};

// Stacks a heading over the content. Adding the content to the layout makes it a child of the
// returned box, which then owns it; the stretch at the end takes spare height so that both stay at
// the top.
QWidget *eventsColumn(const QString &heading, QWidget *content)
{
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto *label = new theme::TextLabel(heading, theme::TextStyle{12, 600, 0, 1.3, {}});
    layout->addWidget(label);
    layout->addWidget(content);
    layout->addStretch(1);
    return box;
}

} // namespace

// The lambda makes a new day on each run, so two builds of the page share no dismissed ids.
Page eventsPage()
{
    return {QStringLiteral("events"), QStringLiteral("Calendar events"), [](PageContext &context) -> QWidget * {
                auto *page = new QWidget;
                auto *layout = new QVBoxLayout(page);
                auto day = std::make_shared<EventsDay>();
                // The page holds the day; what the lists call back holds it weakly, or the day
                // would hold itself through its refresh.
                QObject::connect(page, &QObject::destroyed, [day] {});
                const std::weak_ptr<EventsDay> weakDay = day;
                // The log function is copied out of the context because the callbacks run later,
                // when the reference to the context may no longer hold.
                const auto log = context.log;

                events::MeetingNoteActions agendaActions;
                agendaActions.createNote = [log](const GoogleCalendarEvent &e) { log("create meeting note " + e.id); };
                agendaActions.openNote = [log](const QString &id) { log("open meeting note " + id); };
                // Logs first, so the click is recorded even if the day is gone. lock() keeps the
                // day alive until refresh returns. The ids are a set, so dismissing the same event
                // twice leaves one entry.
                agendaActions.dismiss = [log, weakDay](const QString &id) {
                    log("dismiss " + id);
                    if (const auto day = weakDay.lock()) {
                        day->dismissed.insert(id);
                        day->refresh();
                    }
                };
                // The reverse of dismiss. Removing an id that is not in the set changes nothing,
                // and the lists are refreshed all the same.
                agendaActions.restore = [log, weakDay](const QString &id) {
                    log("restore " + id);
                    if (const auto day = weakDay.lock()) {
                        day->dismissed.remove(id);
                        day->refresh();
                    }
                };
                agendaActions.openExternally = [log](const GoogleCalendarEvent &e) {
                    // The link is optional; an event without one logs the words with nothing after
                    // them.
                    log("open in Google Calendar " + e.htmlLink.value_or(QString()));
                };
                agendaActions.tap = [log](const GoogleCalendarEvent &e) { log("open " + e.id); };

                events::CompactEventActions compactActions;
                compactActions.meetingNote = [log](const GoogleCalendarEvent &e) { log("meeting note " + e.id); };
                compactActions.openExternally = [log](const GoogleCalendarEvent &e) {
                    log("open in Google Calendar " + e.htmlLink.value_or(QString()));
                };
                // Copied from the agenda's actions, so these must be assigned first. Sharing
                // dismiss means that an event dismissed in the compact list also changes in the
                // agenda box.
                compactActions.dismiss = agendaActions.dismiss;
                compactActions.tap = agendaActions.tap;

                auto *agenda = new events::EventAgendaBox;
                agenda->setFixedWidth(420);
                auto *empty = new events::EventAgendaBox;
                empty->setFixedWidth(420);
                // The inputs go by position: events, dismissed ids, notes, actions, then the text
                // for an empty day. This box is never refreshed, so it stays empty.
                empty->setInputs({{}, {}, {}, agendaActions, QStringLiteral("No events tomorrow")});
                auto *compact = new events::CompactEventList;
                compact->setFixedWidth(280);

                // Both sets of actions are copied here, so they must be complete by now. The lists
                // are held as plain pointers, which works because refresh is called only below and
                // from callbacks given to widgets of this same page.
                day->refresh = [weakDay, agenda, compact, agendaActions, compactActions] {
                    const auto day = weakDay.lock();
                    if (!day)
                        return;
                    agenda->setInputs({day->events, day->dismissed, day->notes, agendaActions,
                                       QStringLiteral("No events today")});
                    compact->setInputs({day->events, day->dismissed, day->notes, compactActions});
                };
                // Fills the lists for the first time; without it they would get no inputs until an
                // event was dismissed or restored.
                day->refresh();

                auto *boxes = new QWidget;
                auto *boxesLayout = new QVBoxLayout(boxes);
                boxesLayout->setContentsMargins(0, 0, 0, 0);
                boxesLayout->setSpacing(16);
                boxesLayout->addWidget(eventsColumn(QStringLiteral("Today"), agenda));
                boxesLayout->addWidget(eventsColumn(QStringLiteral("Tomorrow"), empty));

                auto *row = new QWidget;
                auto *rowLayout = new QHBoxLayout(row);
                rowLayout->setContentsMargins(0, 0, 0, 0);
                rowLayout->setSpacing(40);
                rowLayout->addWidget(boxes, 0, Qt::AlignTop);
                // The heading is fixed text that agrees with the sample date, 2026-01-15, a
                // Thursday. Change it together with sampleDay().
                rowLayout->addWidget(eventsColumn(QStringLiteral("Thursday, Jan 15"), compact), 0, Qt::AlignTop);
                rowLayout->addStretch(1);
                layout->addWidget(section(QStringLiteral("Agenda box and compact list"), row));
                layout->addStretch(1);
                return page;
            }};
}

} // namespace gallery
