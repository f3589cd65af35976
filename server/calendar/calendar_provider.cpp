/*
 * Plays an online calendar service from three database tables: grants per address, calendars and
 * events. The first consent for an address fills in sample calendars placed around the current
 * week, plus any .ics files from the data folder. Every event written or cancelled takes the next
 * number of its calendar's sequence, and listChanges returns the rows numbered above the one in
 * the caller's token. Revoked grants and fail statuses are only stored and reported: listChanges
 * looks at neither, so they take effect where a caller checks them.
 */
#include "server/calendar/calendar_provider.h"

#include "server/calendar/event_expansion.h"
#include "toolkit/time/zone_conversion.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace server::calendar {

namespace {

namespace tt = toolkit::time;

// Local time without a zone, so the property needs a TZID beside it: 9:30 ends in "T093000".
// Seconds are always 00.
std::string wall(const tt::LocalDate &day, int hour, int minute)
{
    return QString::asprintf("%04d%02d%02dT%02d%02d00", day.year(), day.month(), day.day(), hour, minute).toStdString();
}

// The form for all-day values, which need VALUE=DATE on their property.
std::string date(const tt::LocalDate &day)
{
    return QString::asprintf("%04d%02d%02d", day.year(), day.month(), day.day()).toStdString();
}

// The body must end in a line break, or END:VEVENT would be glued to its last line.
std::string vevent(const std::string &body)
{
    return "BEGIN:VEVENT\r\n" + body + "END:VEVENT\r\n";
}

// The end has its own day so that an event can run past midnight. Each line in more must end in
// "\r\n", as it goes in just before the closing line.
std::string timed(const std::string &uid, const std::string &summary, const std::string &tzid,
                  const tt::LocalDate &day, int hour, int minute, const tt::LocalDate &endDay, int endHour,
                  int endMinute, const std::string &more = {})
{
    return vevent("UID:" + uid + "\r\nSUMMARY:" + summary + "\r\nDTSTART;TZID=" + tzid + ":" + wall(day, hour, minute)
                  + "\r\nDTEND;TZID=" + tzid + ":" + wall(endDay, endHour, endMinute) + "\r\n" + more);
}

// A calendar id made of the file's name: letters, digits, "-" and "_" only, as ids go into links.
std::string fileCalendarId(const QString &stem)
{
    QString id = stem;
    // Each other character becomes a "-". Names that differ only there, such as "a b" and "a.b",
    // give the same id and so share one calendar.
    id.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")), QStringLiteral("-"));
    return id.toStdString();
}

// The two halves of a sync token: how far the reader has got in the calendar's sequence, and when
// the token was handed out.
struct Token {
    std::int64_t sequence = 0;
    std::int64_t issuedMs = 0;
};

// Splits at the first dot: "12.5000" is sequence 12 issued at 5000. A missing dot, an empty half,
// a second dot or a number too large for 64 bits gives none.
std::optional<Token> readToken(const std::string &text)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos)
        return std::nullopt;
    bool okSequence = false;
    bool okIssued = false;
    Token token{QString::fromStdString(text.substr(0, dot)).toLongLong(&okSequence),
                QString::fromStdString(text.substr(dot + 1)).toLongLong(&okIssued)};
    if (!okSequence || !okIssued)
        return std::nullopt;
    return token;
}

} // namespace

// An empty folder name is allowed and turns off the reading of .ics files in seed.
StandInCalendarProvider::StandInCalendarProvider(std::string dataDir)
    : m_dataDir(std::move(dataDir))
{
}

// Only the first consent seeds. A later one just lifts the revocation, so events changed or
// cancelled since then stay as they are and the .ics files are not read again.
void StandInCalendarProvider::consent(Database &database, const std::string &email, const QTimeZone &zone, std::int64_t nowMs)
{
    Statement known(database, "SELECT 1 FROM calendar_stand_in_grants WHERE email = ?");
    known.bind(1, email);
    if (known.step()) {
        // Ends the read of the grants table before the same table is written.
        known.reset();
        Statement grant(database, "UPDATE calendar_stand_in_grants SET revoked = 0 WHERE email = ?");
        grant.bind(1, email).run();
        return;
    }
    known.reset();
    Statement grant(database, "INSERT INTO calendar_stand_in_grants (email, revoked, seeded_at) VALUES (?, 0, ?)");
    grant.bind(1, email).bind(2, nowMs).run();
    seed(database, email, zone, nowMs);
}

void StandInCalendarProvider::seed(Database &database, const std::string &email, const QTimeZone &zone, std::int64_t nowMs)
{
    // The day is taken in the account's zone, as it may already be tomorrow there. Milliseconds
    // times 1000 give the microseconds the timestamp wants.
    const tt::LocalDate today = tt::wallClockOf(zone, tt::Timestamp::fromMicrosecondsSinceEpoch(nowMs * 1000, true)).date;
    // Weekdays count from Monday as 1: on a Wednesday, 1 - 3 goes back two days, and on a Monday
    // the shift is 0.
    const tt::LocalDate monday = today.addDays(1 - today.weekday());
    const std::string tz = zone.id().toStdString();
    // The primary calendar uses the address itself as its id. The order of these calls sets the
    // positions, and so the order in which calendars() lists them.
    putCalendar(database, email, {email, email, "#3E5766", "owner", tz, true, std::nullopt});
    putCalendar(database, email, {"team", "Team", "#7A8560", "owner", tz, false, std::nullopt});
    putCalendar(database, email, {"holidays", "Holidays", "#D99C3B", "reader", tz, false, std::nullopt});

    const std::string self = "mailto:" + email;
    std::string primary;
    // Repeats on working days except this week's Wednesday. EXDATE has to name the start of the
    // instance exactly, in the same zone, or it removes nothing.
    primary += timed("standup", "Standup", tz, monday, 9, 30, monday, 9, 45,
                     "RRULE:FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR\r\nEXDATE;TZID=" + tz + ":" + wall(monday.addDays(2), 9, 30) + "\r\n");
    // Same UID plus a RECURRENCE-ID: this replaces Thursday's 9:30 instance with one at 11:00. It
    // is stored as a row of its own beside the series.
    primary += timed("standup", "Standup", tz, monday.addDays(3), 11, 0, monday.addDays(3), 11, 15,
                     "RECURRENCE-ID;TZID=" + tz + ":" + wall(monday.addDays(3), 9, 30) + "\r\n");
    // Fixed to 10:00 in New York, so its local time in another zone can shift when the two change
    // their clocks on different days.
    primary += timed("new-york-call", "Call with the New York office", "America/New_York", monday.addDays(1), 10, 0,
                     monday.addDays(1), 10, 30, "RRULE:FREQ=WEEKLY\r\n");
    primary += timed("design-review", "Design review", tz, monday.addDays(2), 14, 0, monday.addDays(2), 15, 0,
                     "LOCATION:Room [4](north wing)\r\nORGANIZER;CN=Alex Kim:mailto:alex.kim@example.test\r\n"
                     "ATTENDEE;CN=Alex Kim;PARTSTAT=ACCEPTED:mailto:alex.kim@example.test\r\n"
                     "ATTENDEE;CN=Sam Lee;PARTSTAT=TENTATIVE:mailto:sam.lee@example.test\r\n"
                     "ATTENDEE;PARTSTAT=ACCEPTED:" + self + "\r\n");
    // The account's own attendee line says DECLINED here and ACCEPTED in the design review, which
    // gives readers both answers to handle.
    primary += timed("budget-sync", "Budget sync", tz, monday.addDays(3), 15, 0, monday.addDays(3), 15, 30,
                     "ORGANIZER;CN=Robin Diaz:mailto:robin.diaz@example.test\r\n"
                     "ATTENDEE;CN=Robin Diaz;PARTSTAT=ACCEPTED:mailto:robin.diaz@example.test\r\n"
                     "ATTENDEE;PARTSTAT=DECLINED:" + self + "\r\n");
    // From 22:00 to 1:00 the next day, three hours across midnight.
    primary += timed("deploy-window", "Deploy window", tz, monday.addDays(4), 22, 0, monday.addDays(5), 1, 0);
    putEvents(database, email, email, primary);
    // The end date of an all-day event is exclusive: Monday + 2 to Monday + 5 covers Wednesday,
    // Thursday and Friday.
    putEvents(database, email, "team",
              vevent("UID:offsite\r\nSUMMARY:Offsite\r\nDTSTART;VALUE=DATE:" + date(monday.addDays(2))
                     + "\r\nDTEND;VALUE=DATE:" + date(monday.addDays(5)) + "\r\n"));
    std::string holidays;
    // The yearly series begin a year early, so that in January the holidays of the past December
    // are there too.
    const int year = monday.year() - 1;
    for (const auto &[uid, name, month, day] :
         {std::tuple("new-year", "New Year's Day", 1, 1), std::tuple("labour-day", "Labour Day", 5, 1),
          std::tuple("christmas", "Christmas Day", 12, 25)})
        holidays += vevent(std::string("UID:") + uid + "\r\nSUMMARY:" + name + "\r\nDTSTART;VALUE=DATE:"
                           + date(tt::LocalDate(year, month, day)) + "\r\nDTEND;VALUE=DATE:"
                           + date(tt::LocalDate(year, month, day).addDays(1)) + "\r\nRRULE:FREQ=YEARLY\r\n");
    putEvents(database, email, "holidays", holidays);

    // More calendars from files, one per ".ics".
    // The address names a folder: one with a separator would lead out of calendar-stand-in.
    if (m_dataDir.empty() || email.find_first_of("/\\") != std::string::npos)
        return;
    const QDir folder(QString::fromStdString(m_dataDir) + QStringLiteral("/calendar-stand-in/") + QString::fromStdString(email));
    // Sorted by name, so the calendars get their positions in a stable order. If the folder does
    // not exist, the list is empty and nothing is added.
    for (const QFileInfo &file : folder.entryInfoList({QStringLiteral("*.ics")}, QDir::Files, QDir::Name)) {
        QFile in(file.absoluteFilePath());
        // A file that cannot be opened is passed over, and the others are still read.
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const std::string text = in.readAll().toStdString();
        std::string name = file.completeBaseName().toStdString();
        // Multiline mode lets ^ and $ match at each line, so the header is found anywhere in the
        // text. The first match wins, and without one the file's base name stays.
        const QRegularExpressionMatch calName =
            QRegularExpression(QStringLiteral("^X-WR-CALNAME:(.*)$"), QRegularExpression::MultilineOption)
                .match(QString::fromStdString(text));
        if (calName.hasMatch())
            name = calName.captured(1).trimmed().toStdString();
        const std::string id = fileCalendarId(file.completeBaseName());
        // If the id is already taken, as with a team.ics, that calendar gets the new name and
        // colour and the file's events join its own.
        putCalendar(database, email, {id, name, "#8E6B8E", "owner", tz, false, std::nullopt});
        putEvents(database, email, id, text);
    }
}

bool StandInCalendarProvider::revoked(Database &database, const std::string &email)
{
    Statement query(database, "SELECT revoked FROM calendar_stand_in_grants WHERE email = ?");
    query.bind(1, email);
    // An address that never consented counts as revoked. The test for a row comes first, as there
    // is no column to read without one.
    return !query.step() || query.boolean(0);
}

std::vector<ProviderCalendar> StandInCalendarProvider::calendars(Database &database, const std::string &email)
{
    Statement query(database, "SELECT id, summary, background_color, access_role, time_zone, is_primary, fail_status "
                              "FROM calendar_stand_in_calendars WHERE email = ? ORDER BY position, id");
    query.bind(1, email);
    std::vector<ProviderCalendar> out;
    while (query.step()) {
        ProviderCalendar calendar{query.text(0), query.text(1), query.text(2), query.text(3), query.text(4),
                                  query.boolean(5), std::nullopt};
        // A null column leaves failStatus empty, which means that no failure is set for this
        // calendar.
        if (const std::optional<std::int64_t> status = query.optionalInt64(6))
            calendar.failStatus = int(*status);
        out.push_back(std::move(calendar));
    }
    return out;
}

// With an empty token this is a full read from 0; otherwise only rows changed after the token are
// listed. When gone is set there are no events and no next token, and the caller has to start over
// with an empty token.
ChangeSet StandInCalendarProvider::listChanges(Database &database, const std::string &email,
                                               const std::string &calendarId, const std::string &token,
                                               std::int64_t nowMs)
{
    Statement state(database, "SELECT sequence, reset_at FROM calendar_stand_in_calendars WHERE email = ? AND id = ?");
    state.bind(1, email).bind(2, calendarId);
    ChangeSet changes;
    // An unknown calendar is reported as gone too, and a full read will not change that.
    if (!state.step()) {
        changes.gone = true;
        return changes;
    }
    const std::int64_t sequence = state.int64(0);
    const std::int64_t resetAt = state.int64(1);
    state.reset();
    std::int64_t since = 0;
    if (!token.empty()) {
        const std::optional<Token> read = readToken(token);
        // A token is refused if it is unreadable, ahead of the calendar (9 when the counter is at
        // 7), issued before the last reset, or past its lifetime. An age of exactly the lifetime
        // still passes.
        if (!read || read->sequence > sequence || read->issuedMs < resetAt
            || nowMs - read->issuedMs > kSyncTokenLifetimeMs) {
            changes.gone = true;
            return changes;
        }
        since = read->sequence;
    }
    // A full read leaves out the masters that are gone; an instance called off stays, as it
    // hides its place in the series.
    Statement rows(database, std::string("SELECT uid, recurrence_id, ics, cancelled FROM calendar_stand_in_events "
                                         "WHERE email = ? AND calendar_id = ? AND sequence > ?")
                                 + (token.empty() ? " AND NOT (cancelled = 1 AND recurrence_id = '')" : "")
                                 + " ORDER BY sequence");
    // After a token, cancelled masters are listed as well, with their flag set: the reader may
    // hold them and has to learn that they went.
    rows.bind(1, email).bind(2, calendarId).bind(3, since);
    while (rows.step())
        changes.events.push_back({rows.text(0), rows.text(1), rows.text(2), rows.boolean(3)});
    // Built from the counter read at the start, even when no row was listed, so each successful
    // call also renews the token's lifetime. Counter 12 at time 5000 gives "12.5000", the form
    // readToken takes apart.
    changes.nextToken = std::to_string(sequence) + "." + std::to_string(nowMs);
    return changes;
}

void StandInCalendarProvider::putCalendar(Database &database, const std::string &email, const ProviderCalendar &calendar)
{
    // The position is the number of calendars the address already has, so the first gets 0 and the
    // next 1. On an existing id only name, colour and role change; position, zone and the sequence
    // stay, so tokens already given out remain usable.
    Statement insert(database,
                     "INSERT INTO calendar_stand_in_calendars (email, id, summary, background_color, access_role, "
                     "time_zone, is_primary, position) VALUES (?, ?, ?, ?, ?, ?, ?, "
                     "(SELECT COUNT(*) FROM calendar_stand_in_calendars WHERE email = ?)) "
                     "ON CONFLICT (email, id) DO UPDATE SET summary = excluded.summary, "
                     "background_color = excluded.background_color, access_role = excluded.access_role");
    insert.bind(1, email).bind(2, calendar.id).bind(3, calendar.summary).bind(4, calendar.backgroundColor)
        .bind(5, calendar.accessRole).bind(6, calendar.timeZone).bind(7, calendar.primary).bind(8, email).run();
}

// Takes the next change number of a calendar. For an unknown calendar the update matches no row
// and the result is 0, which callers treat as a failure. Call it before writing the event row that
// carries the number.
std::int64_t StandInCalendarProvider::bump(Database &database, const std::string &email, const std::string &calendarId)
{
    Statement next(database, "UPDATE calendar_stand_in_calendars SET sequence = sequence + 1 WHERE email = ? AND id = ?");
    next.bind(1, email).bind(2, calendarId).run();
    Statement read(database, "SELECT sequence FROM calendar_stand_in_calendars WHERE email = ? AND id = ?");
    read.bind(1, email).bind(2, calendarId);
    return read.step() ? read.int64(0) : 0;
}

bool StandInCalendarProvider::putEvents(Database &database, const std::string &email, const std::string &calendarId,
                                        const std::string &ics)
{
    bool any = false;
    for (const std::string &one : splitEvents(ics)) {
        const std::optional<EventKey> key = readEventKey(one);
        // A part without a readable key cannot be stored, so it is left out and uses no number.
        if (!key)
            continue;
        const std::int64_t sequence = bump(database, email, calendarId);
        // The calendar does not exist. This shows at the first event, before anything has been
        // written.
        if (sequence == 0)
            return false;
        // Writing a known key again replaces its text and flag and gives it a new number, so
        // readers with an older token see it again. This also brings back a cancelled event if the
        // new text is not cancelled.
        Statement put(database, "INSERT INTO calendar_stand_in_events (email, calendar_id, uid, recurrence_id, ics, "
                                "cancelled, sequence) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (email, calendar_id, "
                                "uid, recurrence_id) DO UPDATE SET ics = excluded.ics, cancelled = excluded.cancelled, "
                                "sequence = excluded.sequence");
        put.bind(1, email).bind(2, calendarId).bind(3, key->uid).bind(4, key->recurrenceId).bind(5, one)
            .bind(6, key->cancelled).bind(7, sequence).run();
        any = true;
    }
    // False also when the text held no event that could be stored.
    return any;
}

// Marks the rows instead of deleting them, since a deleted row could not be reported to readers
// holding a token. Matching by uid alone takes in the series and its changed instances, all under
// one number. An unknown uid gives false, though the counter has moved on.
bool StandInCalendarProvider::cancelEvent(Database &database, const std::string &email, const std::string &calendarId,
                                          const std::string &uid)
{
    const std::int64_t sequence = bump(database, email, calendarId);
    if (sequence == 0)
        return false;
    Statement cancel(database, "UPDATE calendar_stand_in_events SET cancelled = 1, sequence = ? "
                               "WHERE email = ? AND calendar_id = ? AND uid = ?");
    cancel.bind(1, sequence).bind(2, email).bind(3, calendarId).bind(4, uid).run();
    return database.changes() > 0;
}

// Changes only an existing grant; the calendars and events are kept. An address without a grant
// stays revoked whatever is passed.
void StandInCalendarProvider::setRevoked(Database &database, const std::string &email, bool revoked)
{
    Statement update(database, "UPDATE calendar_stand_in_grants SET revoked = ? WHERE email = ?");
    update.bind(1, revoked).bind(2, email).run();
}

void StandInCalendarProvider::setFailStatus(Database &database, const std::string &email, const std::string &calendarId,
                                            std::optional<int> status)
{
    Statement update(database, "UPDATE calendar_stand_in_calendars SET fail_status = ? WHERE email = ? AND id = ?");
    // An empty status is stored as null and clears the failure. The value is widened to 64 bits,
    // the type calendars() reads back.
    update.bind(1, status ? std::optional<std::int64_t>(*status) : std::nullopt).bind(2, email).bind(3, calendarId).run();
}

void StandInCalendarProvider::resetRecord(Database &database, const std::string &email, const std::string &calendarId,
                                          std::int64_t nowMs)
{
    Statement update(database, "UPDATE calendar_stand_in_calendars SET reset_at = ? WHERE email = ? AND id = ?");
    // One past now, because listChanges refuses tokens issued before reset_at: at 5000 this stores
    // 5001, so a token issued at 5000 is refused as well. The events and the counter are
    // untouched, and a full read still returns them.
    update.bind(1, nowMs + 1).bind(2, email).bind(3, calendarId).run();
}

} // namespace server::calendar
