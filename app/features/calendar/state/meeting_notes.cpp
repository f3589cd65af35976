/*
 * Turns a calendar event into an ordinary note and keeps the link between the two through the
 * event id stored on the note. The helpers build the title, the text and the list of filing places
 * from plain values, and the units feed them with the loaded notes, areas and the stored choice.
 * The action at the end ties them together: it waits for the notes, looks for an existing one,
 * waits for the areas, then builds and creates the note. Event text passes through the link and
 * whitespace clean-up on its way into the note.
 */
#include "app/features/calendar/state/meeting_notes.h"

#include "app/components/events/state/event_agenda.h"
#include "app/components/mention_text/state/mention_markup.h"
#include "app/core/services/timezone_service.h"
#include "app/core/storage/list_units.h"
#include "app/features/calendar/state/calendar_events.h"
#include "app/features/calendar/state/settled.h"
#include "app/features/notes/notes_module.h"
#include "app/features/organize/organize_module.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/time/clock.h"

#include <QLocale>
#include <QRegularExpression>
#include <QUuid>

#include <map>

namespace calendar {

namespace {

namespace ts = toolkit::state;
using toolkit::time::Timestamp;

// Line breaks count as whitespace here, so a value spread over several lines comes out as one.
QString collapseWhitespace(const QString &text)
{
    static const QRegularExpression runs(QStringLiteral("\\s+"));
    return QString(text).replace(runs, QStringLiteral(" ")).trimmed();
}

// A missing and a blank address both become none, so people and attendees without an address are
// not matched to each other by an empty key.
std::optional<QString> normalizedEmail(const std::optional<QString> &email)
{
    if (!email)
        return std::nullopt;
    const QString normal = email->trimmed().toLower();
    return normal.isEmpty() ? std::nullopt : std::optional<QString>(normal);
}

// Reads the fields as they stand, without changing the zone; the caller converts first where a
// conversion is wanted.
QDate dateOf(const Timestamp &t)
{
    const Timestamp::Fields f = t.fields();
    return QDate(f.year, f.month, f.day);
}

} // namespace

const ts::NotifierUnit<EventNoteDestinationNotifier> eventNoteDestinationProvider(
    QStringLiteral("eventNoteDestinationProvider"), ts::Life::Kept);

// Each parent comes directly before its children, so the list can be shown as an indented tree: an
// area with one project and one sub-project gives depths 0, 0, 1, 2 after the inbox's own 0.
QList<EventNoteDestinationOption> eventNoteDestinationOptions(const QList<models::AreaWithProjects> &areas)
{
    QList<EventNoteDestinationOption> options{{QStringLiteral("inbox"), QStringLiteral("Inbox"), 0, std::nullopt}};
    for (const models::AreaWithProjects &area : areas) {
        options.append({QStringLiteral("area:") + area.id, area.name, 0, area.icon});
        for (const models::ProjectWithSubprojects &project : area.projects) {
            options.append({QStringLiteral("project:") + project.id, project.name, 1, std::nullopt});
            for (const models::Project &sub : project.subprojects)
                options.append({QStringLiteral("project:") + sub.id, sub.name, 2, std::nullopt});
        }
    }
    return options;
}

ResolvedEventNoteDestination resolveEventNoteDestination(const QString &chosen,
                                                         const QList<EventNoteDestinationOption> &options)
{
    const bool offered = std::any_of(options.begin(), options.end(),
                                     [&](const EventNoteDestinationOption &o) { return o.value == chosen; });
    if (chosen == QStringLiteral("inbox") || !offered)
        return {};
    // The numbers cut off the prefixes written by eventNoteDestinationOptions: 5 characters for
    // "area:", 8 for "project:". "area:42" gives area id "42". Whatever is left after the inbox
    // and area cases is a project or sub-project, because the value was found among the options; a
    // new kind of option needs its own branch here.
    if (chosen.startsWith(QStringLiteral("area:")))
        return {chosen.mid(5), std::nullopt};
    return {std::nullopt, chosen.mid(8)};
}

QString stripLinkSyntax(QString text)
{
    return text.replace(QStringLiteral("]("), QStringLiteral("] ("));
}

QString attendeeListText(const GoogleCalendarEvent &event, const QList<models::PersonWithOrg> &people)
{
    // The map holds pointers into `people`, good only for the length of this call. Archived or
    // unnamed people and names with a square bracket are left out, so an attendee with such a
    // person's address appears as plain text.
    std::map<QString, const models::PersonWithOrg *> byEmail;
    for (const models::PersonWithOrg &person : people) {
        if (person.archivedAt || person.name.isEmpty() || person.name.contains(QLatin1Char('['))
            || person.name.contains(QLatin1Char(']')))
            continue;
        const std::optional<QString> email = normalizedEmail(person.email);
        if (!email)
            continue;
        const auto [at, added] = byEmail.emplace(*email, &person);
        // When two people share an address, the smaller id in string order wins, so the mention
        // does not depend on the order of the list: of "p7" and "p3", "p3" is used either way.
        if (!added && person.id < at->second->id)
            at->second = &person;
    }
    QStringList parts;
    for (const models::GoogleEventAttendee &attendee : event.attendees.value_or(QList<models::GoogleEventAttendee>{})) {
        const std::optional<QString> email = normalizedEmail(attendee.email);
        const auto found = email ? byEmail.find(*email) : byEmail.end();
        QString part;
        if (found != byEmail.end())
            part = mention_text::mentionMarkup(found->second->id, found->second->name, QStringLiteral("person"));
        else
            part = stripLinkSyntax(attendee.displayName.value_or(attendee.email.value_or(QString())));
        // An attendee with neither name nor address gives an empty part; dropping it keeps a stray
        // ", " out of the text.
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QStringLiteral(", "));
}

MeetingNoteBody meetingNoteBodyFromEvent(const GoogleCalendarEvent &event, const QList<models::PersonWithOrg> &people,
                                         const Timestamp &now)
{
    const bool allDay = models::isAllDayEvent(event);
    // An all-day event stands for a calendar date, so its time is left unconverted; moving it to
    // the user's zone could land on the neighbouring day.
    const auto inZone = [&](const Timestamp &t) { return allDay ? t : services::toLocalTime(t); };
    const std::optional<Timestamp> start = events::calendarEventStart(event);
    const std::optional<Timestamp> end = event.end ? models::eventDateTimeInstant(*event.end) : std::nullopt;
    // The title and the date line share this one date. Without a start it comes from `now`, and
    // then only the title shows it, since the date line below is written only for a known start.
    const QDate reference = dateOf(start ? inZone(*start) : services::toLocalTime(now));
    const QLocale locale;
    MeetingNoteBody body;
    body.title = stripLinkSyntax(models::eventDisplayTitle(event)) + QStringLiteral(", ")
                 + locale.toString(reference, QStringLiteral("MMM")) + QLatin1Char(' ') + QString::number(reference.day());
    QStringList lines;
    if (start) {
        QString line = locale.toString(reference, QStringLiteral("dddd, MMMM d"));
        if (allDay)
            line += QStringLiteral(" · All day");
        else
            line += QStringLiteral(" · ") + eventTimeRangeText(inZone(*start), end ? std::optional(inZone(*end)) : std::nullopt);
        lines.append(line);
    }
    if (event.location && !event.location->isEmpty())
        lines.append(QStringLiteral("Location: ") + stripLinkSyntax(*event.location));
    if (const QString attendees = attendeeListText(event, people); !attendees.isEmpty())
        lines.append(QStringLiteral("Attendees: ") + attendees);
    // Collapsing runs on each line before the join, so the blank lines between paragraphs are the
    // only breaks in the text. A location of "Room 2", a line break and "Floor 3" becomes
    // "Location: Room 2 Floor 3"; collapsing after the join would merge all paragraphs into one.
    QStringList collapsed;
    for (const QString &line : lines)
        collapsed.append(collapseWhitespace(line));
    body.content = collapsed.join(QStringLiteral("\n\n"));
    return body;
}

const ts::ComputedUnit<QHash<QString, QString>> eventNoteMapProvider(
    QStringLiteral("eventNoteMapProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        QHash<QString, QString> map;
        const ts::AsyncValue<QList<models::Note>> notes = ref.watch(notes::notesProvider);
        if (notes.hasValue())
            for (const models::Note &note : notes.value())
                if (note.googleEventId)
                    map.insert(*note.googleEventId, note.id);
        return map;
    });

const ts::ComputedUnit<QList<EventNoteDestinationOption>> eventNoteDestinationOptionsProvider(
    QStringLiteral("eventNoteDestinationOptionsProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        const ts::AsyncValue<QList<models::AreaWithProjects>> areas = ref.watch(organize::destinationAreasProvider);
        return eventNoteDestinationOptions(areas.isData() ? areas.value() : QList<models::AreaWithProjects>{});
    });

const ts::ComputedUnit<ResolvedEventNoteDestination> resolvedEventNoteDestinationProvider(
    QStringLiteral("resolvedEventNoteDestinationProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        return resolveEventNoteDestination(ref.watch(eventNoteDestinationProvider),
                                           ref.watch(eventNoteDestinationOptionsProvider));
    });

// The event is taken by value because the coroutine outlives the caller's expression. The guard
// and the container are fetched before the first wait; after each wait the guard is checked before
// any member is touched, as this object may be gone by then.
QCoro::Task<std::optional<QString>> MeetingNoteActions::noteForEvent(GoogleCalendarEvent event)
{
    const auto alive = lifetime();
    if (m_making.contains(event.id))
        co_return std::nullopt;
    // Marked before the first wait, so a second call arriving during any of the waits is turned
    // away above instead of making another note.
    m_making.insert(event.id);
    ts::Container &container = ref().container();
    // A note made before the list arrived is in it: look only once it is there.
    co_await untilSettled(container, notes::notesProvider);
    if (!alive)
        co_return std::nullopt;
    if (const QString existing = container.read(eventNoteMapProvider).value(event.id); !existing.isEmpty()) {
        m_making.remove(event.id);
        co_return existing;
    }
    // Until the areas are there, the options hold only the inbox, and a chosen area or project
    // would count as gone and resolve to the inbox.
    co_await untilSettled(container, organize::destinationAreasProvider);
    if (!alive)
        co_return std::nullopt;
    // An error does not stop the note: without area data the destination resolves to the inbox.
    if (const auto areas = container.read(organize::destinationAreasProvider); areas.hasError())
        appLog(QStringLiteral("[NoteFromEvent] Areas unavailable, filing in the Inbox: ") + areas.error()->message);
    // People are read as they are, without waiting; if they have not loaded, the attendees are
    // written as plain names or addresses.
    const ts::AsyncValue<QList<models::PersonWithOrg>> people = container.read(storage::peopleProvider);
    const MeetingNoteBody body = meetingNoteBodyFromEvent(
        event, people.hasValue() ? people.value() : QList<models::PersonWithOrg>{}, toolkit::time::clock().now());
    const ResolvedEventNoteDestination destination = container.read(resolvedEventNoteDestinationProvider);
    models::CreateNoteRequest request;
    request.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    request.title = body.title;
    request.content = body.content;
    request.areaId = destination.areaId;
    request.projectId = destination.projectId;
    request.isPinned = false;
    request.googleEventId = event.id;
    std::optional<QString> made;
    // A failure is logged and leaves `made` empty, and control still reaches the clean-up below.
    try {
        auto creating = container.notifier(notes::noteMutationsProvider).createNote(std::move(request));
        made = (co_await std::move(creating)).id;
    } catch (...) {
        appLog(QStringLiteral("[NoteFromEvent] Could not create the note: ")
               + toolkit::async::describeException(std::current_exception()));
    }
    // The note may already exist, so its id is returned even when this object is gone; only the
    // member set is left alone.
    if (!alive)
        co_return made;
    // Released after failure as well as success, so a later call can try again.
    m_making.remove(event.id);
    co_return made;
}

const ts::NotifierUnit<MeetingNoteActions> meetingNoteActionsProvider(QStringLiteral("meetingNoteActionsProvider"),
                                                                      ts::Life::Kept);

} // namespace calendar
