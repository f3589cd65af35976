// The calendar's pure rules: the days an event covers (timed ones in the user's zone), the
// upcoming window and the month grid, the merged fetch's order, the sync state a failure reads
// as, and a meeting note's title and text with where it is filed.
#include "app/core/api/api_error.h"
#include "app/core/services/timezone_service.h"
#include "app/features/calendar/state/calendar_units.h"
#include "app/features/calendar/state/meeting_notes.h"
#include "tests/app/features/task_views/task_views_test_support.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace calendar_rules_test {

using calendar::EventsByDay;
using models::GoogleCalendarEvent;
using models::GoogleEventAttendee;
using models::GoogleEventDateTime;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// Makes the start or end of a timed event, leaving the date unset. The text is stored as given, so
// the table below can also pass one that is no time at all.
GoogleEventDateTime at(const char *dateTime)
{
    GoogleEventDateTime value;
    value.dateTime = QString::fromLatin1(dateTime);
    return value;
}

// Makes an all-day start or end, with the date-time left unset.
GoogleEventDateTime on(const char *date)
{
    GoogleEventDateTime value;
    value.date = QString::fromLatin1(date);
    return value;
}

// Leaving out the end gives an event without one, which is different from an end equal to the
// start.
GoogleCalendarEvent event(const char *id, std::optional<GoogleEventDateTime> start,
                          std::optional<GoogleEventDateTime> end = std::nullopt)
{
    GoogleCalendarEvent e;
    e.id = QString::fromLatin1(id);
    e.start = std::move(start);
    e.end = std::move(end);
    return e;
}

// "2026-03-05:a,b 2026-03-06:b"
QString describe(const EventsByDay &byDay)
{
    QStringList parts;
    // Days come in the map's own order and ids in list order, so one string checks both. An empty
    // map gives an empty string, which stands for "no day" in the tables.
    for (const auto &[day, events] : byDay) {
        QStringList ids;
        for (const GoogleCalendarEvent &e : events)
            ids << e.id;
        parts << day.toKey() + QLatin1Char(':') + ids.join(QLatin1Char(','));
    }
    return parts.join(QLatin1Char(' '));
}

// Sets the app's zone to Paris while the system zone is New York, so code that used the system
// zone by mistake would give other days and times.
class InParis : public ::testing::Test {
protected:
    // The system zone elsewhere, so the user's zone is what counts.
    InParis() : system("America/New_York")
    {
        // The service is a singleton that outlives each test, so it is reset here before use and
        // again in the destructor.
        services::TimezoneService &zone = services::TimezoneService::instance();
        zone.resetForTesting();
        // The detector has to be in place before init() runs, because that is where the zone is
        // looked up.
        zone.setDetector([] { return std::optional<QString>(QStringLiteral("Europe/Paris")); });
        // A QCoro task starts running at the call, so init() is under way without being awaited.
        QCoro::Task<> starting = zone.init();
        (void)starting;
        // The expected texts hold English month names in the American order, so the locale is
        // fixed and not taken from the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Forces times such as 23:30 whatever the locale prefers; the destructor hands the choice
        // back with nullopt.
        services::setUse24HourClock(true);
    }
    ~InParis() override
    {
        services::setUse24HourClock(std::nullopt);
        services::TimezoneService::instance().resetForTesting();
    }

    // A member is built before the constructor's body and destroyed after the destructor's, so the
    // system zone is set before the service starts and lasts until the service has been reset.
    task_views_testing::SystemZone system;
};

// The end is exclusive, for times and dates alike. A timed event ending at 00:00 does not touch
// the new day, and an all-day one from 3 to 5 March covers the 3rd and the 4th. For "late", 23:30
// UTC on the 5th is 00:30 in Paris on the 6th, so the 5th is not listed.
TEST_F(InParis, EachEventFallsOnTheDaysItCovers)
{
    struct Case {
        const char *what;
        GoogleCalendarEvent event;
        const char *days;
    } cases[] = {
        {"timed, read in the user's zone: 23:30 UTC is the next morning in Paris",
         event("late", at("2026-03-05T23:30:00Z"), at("2026-03-06T00:15:00Z")), "2026-03-06:late"},
        {"22:00 to 01:00 covers two days", event("deploy", at("2026-03-06T22:00:00+01:00"), at("2026-03-07T01:00:00+01:00")),
         "2026-03-06:deploy 2026-03-07:deploy"},
        {"22:00 to midnight stays on its day",
         event("evening", at("2026-03-05T22:00:00+01:00"), at("2026-03-06T00:00:00+01:00")), "2026-03-05:evening"},
        {"across the night the clocks move", event("dst", at("2026-03-28T23:00:00+01:00"), at("2026-03-29T03:30:00+02:00")),
         "2026-03-28:dst 2026-03-29:dst"},
        {"the short day itself", event("short", on("2026-03-29"), on("2026-03-30")), "2026-03-29:short"},
        {"an end before the start is its start day only",
         event("odd", at("2026-03-05T20:00:00+01:00"), at("2026-03-05T10:00:00+01:00")), "2026-03-05:odd"},
        {"all-day 3 to 5 March: the end date is the first day after it", event("trip", on("2026-03-03"), on("2026-03-05")),
         "2026-03-03:trip 2026-03-04:trip"},
        {"no end: its start day", event("open", on("2026-03-07")), "2026-03-07:open"},
        {"no start: no day", event("lost", std::nullopt, on("2026-03-07")), ""},
        {"an unreadable start: no day", event("bad", at("not a time")), ""},
    };
    // Each case passes a single event, so the result names one id on each day covered; the case's
    // text says which rule failed.
    for (const Case &c : cases)
        EXPECT_EQ(describe(calendar::eventsByDay({c.event})), QString::fromLatin1(c.days)) << c.what;
}

TEST_F(InParis, TheUpcomingWindowKeepsItsDaysOnly)
{
    const LocalDate anchor(2026, 3, 5);
    // "long" runs from the 1st to the 6th, as its end date is exclusive, and only the 5th and 6th
    // are inside the window. "week" on the 12th is seven days after the anchor and stays; "beyond"
    // on the 13th is out. The all-day "a" stands after the timed "b" to show that nothing is
    // sorted here.
    const QList<GoogleCalendarEvent> events{event("long", on("2026-03-01"), on("2026-03-07")), event("week", on("2026-03-12")),
                                            event("beyond", on("2026-03-13")), event("b", at("2026-03-05T15:00:00Z")),
                                            event("a", on("2026-03-05"))};
    EXPECT_EQ(describe(calendar::eventsByDayWithin(events, anchor, calendar::kUpcomingEventDays)),
              QStringLiteral("2026-03-05:long,b,a 2026-03-06:long 2026-03-12:week"))
        << "earlier days cut, the eighth day after the anchor left out, list order kept";
}

TEST_F(InParis, RangesStartAtTheUsersMidnights)
{
    // Paris is at UTC+1 in March and UTC+2 in May, so local midnight is 23:00 and 22:00 UTC on the
    // day before.
    EXPECT_EQ(calendar::dayStartInstant(LocalDate(2026, 3, 5)).toIso8601(), QStringLiteral("2026-03-04T23:00:00.000Z"));
    EXPECT_EQ(calendar::utcQueryTime(calendar::dayStartInstant(LocalDate(2026, 5, 5))), QStringLiteral("2026-05-04T22:00:00.000Z"));
    // The grid begins on the Monday on or before the 1st of the month. In June 2026 that is the
    // 1st itself; in March the 1st is a Sunday, so it goes back six days to 23 February.
    struct Case {
        LocalDate date;
        LocalDate first;
    } cases[] = {
        {LocalDate(2026, 6, 17), LocalDate(2026, 6, 1)},  // the 1st is a Monday
        {LocalDate(2026, 3, 31), LocalDate(2026, 2, 23)}, // the 1st is a Sunday
    };
    for (const Case &c : cases) {
        // The end is the midnight 42 calendar days on, not 42 times 24 hours later. From 23
        // February that is 6 April, and with the clocks moving on 29 March the range is 1007 hours
        // long, not 1008. A fixed count of hours would end at 01:00 on the 6th.
        const calendar::EventRange grid = calendar::monthGridRange(c.date);
        EXPECT_EQ(grid.start, calendar::dayStartInstant(c.first)) << c.date.toKey().toStdString();
        EXPECT_EQ(grid.end, calendar::dayStartInstant(c.first.addDays(42)))
            << "42 calendar days, an hour short across the clock change";
    }
}

TEST_F(InParis, EventsWithoutAStartSortLast)
{
    // The input is in an order where no event already stands in its final place. The all-day event
    // sorts before both timed ones of the same date.
    const QList<GoogleCalendarEvent> sorted = calendar::sortedByStart(
        {event("none", std::nullopt), event("late", at("2026-03-05T15:00:00Z")), event("day", on("2026-03-05")),
         event("early", at("2026-03-05T08:00:00Z"))});
    QStringList ids;
    for (const GoogleCalendarEvent &e : sorted)
        ids << e.id;
    EXPECT_EQ(ids.join(QLatin1Char(',')), QStringLiteral("day,early,late,none"));
}

// The next occurrences of a series: its instances and the series event itself, not those of
// another series; one that began a minute ago is gone, one a minute ahead stays; without a start
// last; six at most, by start.
TEST_F(InParis, NextOccurrencesAreTheSeriesNextSix)
{
    // Noon UTC, so "past" at 11:59 has begun and "soon" at 12:01 has not.
    const Timestamp now = Timestamp::utc(2026, 3, 5, 12);
    QList<GoogleCalendarEvent> events;
    // A null series leaves recurringEventId unset. That is how the series event itself is added:
    // it belongs by its own id, "weekly", and not by a reference.
    const auto instance = [&](const char *id, std::optional<GoogleEventDateTime> start, const char *series) {
        GoogleCalendarEvent e = event(id, std::move(start));
        if (series)
            e.recurringEventId = QString::fromLatin1(series);
        events.append(e);
    };
    instance("past", at("2026-03-05T11:59:00Z"), "weekly");
    instance("soon", at("2026-03-05T12:01:00Z"), "weekly");
    instance("nostart", std::nullopt, "weekly");
    // Six more instances, so more than six events qualify and the limit has to cut some. The texts
    // made by qPrintable last until the end of the statement, which is long enough because at()
    // and event() copy them into strings.
    for (int day = 12; day <= 17; ++day)
        instance(qPrintable(QStringLiteral("d%1").arg(day)),
                 at(qPrintable(QStringLiteral("2026-03-%1T09:00:00Z").arg(day))), "weekly");
    // Lies within the coming days but belongs to another series, so only the series check can drop
    // it.
    instance("other", at("2026-03-06T09:00:00Z"), "monthly");
    instance("weekly", at("2026-03-06T09:00:00Z"), nullptr);
    QStringList ids;
    for (const GoogleCalendarEvent &e : calendar::nextOccurrences(events, QStringLiteral("weekly"), now))
        ids << e.id;
    // "soon" on the 5th and the series event on the 6th take two places, leaving four for the 12th
    // to the 15th. The 16th, the 17th and the event without a start fall off the end.
    EXPECT_EQ(ids.join(QLatin1Char(',')), QStringLiteral("soon,weekly,d12,d13,d14,d15"));
}

TEST_F(InParis, AnOccurrenceReadsItsDateAndTime)
{
    // Three shapes of start: none gives a fixed text, a date gives the day alone, and a date-time
    // gives the day and the time. 22:30 UTC reads 23:30 because Paris is an hour ahead in March.
    EXPECT_EQ(calendar::occurrenceText(event("none", std::nullopt)), QStringLiteral("(unknown time)"));
    EXPECT_EQ(calendar::occurrenceText(event("day", on("2026-03-05"))), QStringLiteral("Mar 5, 2026"));
    EXPECT_EQ(calendar::occurrenceText(event("late", at("2026-03-05T22:30:00Z"))), QStringLiteral("Mar 5, 2026 · 23:30"))
        << "the user's zone (Paris) decides the day and the time";
}

// Builds the two kinds of API error the tests tell apart: a network error has no status, while an
// answer from the server has one and is no network error.
api::ApiRequestError failure(bool network, std::optional<int> status)
{
    api::ApiRequestError::Fields fields;
    fields.message = QStringLiteral("failed");
    fields.isNetworkError = network;
    fields.statusCode = status;
    return api::ApiRequestError(fields);
}

TEST(SyncState, TheStatusAndTheErrorDecideTheBanner)
{
    using calendar::GoogleSyncState;
    using calendar::GoogleSyncStatus;
    // The errors travel as exception pointers, so one that is no API error at all can be passed
    // the same way.
    const auto offline = std::make_exception_ptr(failure(true, std::nullopt));
    const auto server = std::make_exception_ptr(failure(false, 500));
    const auto other = std::make_exception_ptr(std::runtime_error("reading"));
    // With no error the function has nothing to add and returns nullopt.
    EXPECT_EQ(calendar::googleSyncStateFromError(GoogleSyncStatus{}, nullptr), std::nullopt);
    EXPECT_EQ(calendar::googleSyncStateFromError(GoogleSyncStatus{}, offline), GoogleSyncState::offline);
    EXPECT_EQ(calendar::googleSyncStateFromError(GoogleSyncStatus{}, server), GoogleSyncState::failed);
    // An error that is not an API error reads as failed, even when no status has been loaded yet.
    EXPECT_EQ(calendar::googleSyncStateFromError(std::nullopt, other), GoogleSyncState::failed);
    // An account that must be reconnected wins over being offline, since getting the network back
    // would not mend it.
    EXPECT_EQ(calendar::googleSyncStateFromError(GoogleSyncStatus{GoogleSyncState::needsReauth, {}}, offline),
              GoogleSyncState::needsReauth);

    // The last flag says that the account must be reconnected. Only the second account has it, so
    // the status has to look past the first.
    models::GoogleAccount first{QStringLiteral("a1"), QStringLiteral("one@example.com"), {}, false, false};
    models::GoogleAccount second{QStringLiteral("a2"), QStringLiteral("two@example.com"), {}, false, true};
    EXPECT_EQ(calendar::syncStatusOf({{first, second}, nullptr}),
              (GoogleSyncStatus{GoogleSyncState::needsReauth, QStringLiteral("two@example.com")}));
    // No accounts and no error means not connected. The same empty list with an error must not
    // read that way, so the error decides in the next two checks.
    EXPECT_EQ(calendar::syncStatusOf({{}, nullptr}).state, GoogleSyncState::notConnected);
    EXPECT_EQ(calendar::syncStatusOf({{}, offline}).state, GoogleSyncState::offline);
    EXPECT_EQ(calendar::syncStatusOf({{}, server}).state, GoogleSyncState::failed);
    // A status without an address prints null in its place.
    EXPECT_EQ(calendar::toString(GoogleSyncStatus{GoogleSyncState::ok, {}}), QStringLiteral("GoogleSyncStatus(GoogleSyncState.ok, null)"));
}

models::PersonWithOrg person(const char *id, const char *name, const char *email)
{
    models::PersonWithOrg p;
    p.id = QString::fromLatin1(id);
    p.name = QString::fromLatin1(name);
    p.email = QString::fromLatin1(email);
    return p;
}

// Without a name the display name stays unset, not empty, so the note has to fall back on the
// address.
GoogleEventAttendee attendee(const char *email, const char *name = nullptr)
{
    GoogleEventAttendee a;
    a.email = QString::fromLatin1(email);
    if (name)
        a.displayName = QString::fromLatin1(name);
    return a;
}

TEST_F(InParis, AMeetingNotesTitleAndText)
{
    // Two people share one address but for its case. The note is expected to mention p1 although
    // p2 comes first, so the choice does not follow list order.
    const QList<models::PersonWithOrg> people{person("p2", "Alex Kim", "Alex@Example.com"),
                                              person("p1", "Alex K.", "alex@example.com"),
                                              person("p3", "Sam [QA]", "sam@example.com")};
    GoogleCalendarEvent review = event("r", at("2026-03-04T14:00:00+01:00"), at("2026-03-04T15:00:00+01:00"));
    // The title is trimmed, and a space is put between "]" and "(" so that Markdown does not read
    // the summary as a link.
    review.summary = QStringLiteral("  Design [review](x)  ");
    // Gets the same space between the brackets, and the run of blanks inside becomes a single one.
    review.location = QStringLiteral("Room [4](north   wing)");
    // Present only to be missed: the expected text has no trace of it.
    review.description = QStringLiteral("never copied");
    // One attendee for each outcome. The first matches a person despite blanks and capitals and
    // becomes a mention; the second is written as "Sam Lee", the attendee's own name, and not as a
    // mention of p3; the third has only an address; the last is empty and left out.
    review.attendees = QList{attendee(" ALEX@example.com "), attendee("sam@example.com", "Sam Lee"),
                             attendee("pat@example.com"), attendee("")};
    // Covers 4 to 6 March, yet the title and the text name only the first day.
    GoogleCalendarEvent offsite = event("o", on("2026-03-04"), on("2026-03-07"));
    offsite.summary = QStringLiteral("Offsite");
    const GoogleCalendarEvent floating = event("f", std::nullopt);
    // Far from the events' dates, so it is plain where it is used: only the event without a start
    // takes its date, Jul 9, from here.
    const Timestamp now = Timestamp::utc(2026, 7, 9, 12);

    struct Case {
        const char *what;
        GoogleCalendarEvent event;
        const char *title;
        const char *content;
    } cases[] = {
        {"timed, with a place and people", review, "Design [review] (x), Mar 4",
         "Wednesday, March 4 · 14:00 - 15:00\n\nLocation: Room [4] (north wing)\n\n"
         "Attendees: [@Alex K.](person:p1), Sam Lee, pat@example.com"},
        {"all-day", offsite, "Offsite, Mar 4", "Wednesday, March 4 · All day"},
        {"no start: today's date and no text", floating, "Untitled event, Jul 9", ""},
    };
    for (const Case &c : cases) {
        const calendar::MeetingNoteBody body = calendar::meetingNoteBodyFromEvent(c.event, people, now);
        // The expected texts hold a middle dot, which is not ASCII, so they are read as UTF-8;
        // Latin-1 would garble it.
        EXPECT_EQ(body.title, QString::fromUtf8(c.title)) << c.what;
        EXPECT_EQ(body.content, QString::fromUtf8(c.content)) << c.what;
    }
}

TEST(MeetingNoteDestination, AGoneProjectFilesInTheInbox)
{
    models::AreaWithProjects work;
    work.id = QStringLiteral("w");
    work.name = QStringLiteral("Work");
    work.icon = QStringLiteral("work");
    models::ProjectWithSubprojects launch;
    launch.id = QStringLiteral("l");
    launch.name = QStringLiteral("Launch");
    models::Project docs;
    docs.id = QStringLiteral("d");
    docs.name = QStringLiteral("Docs");
    // Built from the inside out, because each assignment stores a copy: a subproject added to
    // launch after it was put into the area would not be seen there.
    launch.subprojects = {docs};
    work.projects = {launch};
    const QList<calendar::EventNoteDestinationOption> options = calendar::eventNoteDestinationOptions({work});
    QStringList shown;
    // Writes each option as value/depth, so one string checks the order, the prefixes and the
    // indentation.
    for (const calendar::EventNoteDestinationOption &o : options)
        shown << o.value + QLatin1Char('/') + QString::number(o.depth);
    // The inbox comes first and sits at depth 0 like the area; the project is one level down and
    // its subproject two.
    EXPECT_EQ(shown.join(QLatin1Char(' ')), QStringLiteral("inbox/0 area:w/0 project:l/1 project:d/2"));

    using Resolved = calendar::ResolvedEventNoteDestination;
    // A resolved destination holds an area id or a project id, not both. A subproject resolves as
    // a project with the area left empty, and with neither set the note goes to the inbox.
    EXPECT_EQ(calendar::resolveEventNoteDestination(QStringLiteral("project:d"), options), (Resolved{std::nullopt, QStringLiteral("d")}));
    EXPECT_EQ(calendar::resolveEventNoteDestination(QStringLiteral("area:w"), options), (Resolved{QStringLiteral("w"), std::nullopt}));
    // An id that is not among the options falls back to the inbox and raises no error.
    EXPECT_EQ(calendar::resolveEventNoteDestination(QStringLiteral("project:gone"), options), Resolved{});
    // The same value resolved to an area just above. Here the options hold only the inbox, so the
    // result depends on the list passed in and not on the text of the value.
    EXPECT_EQ(calendar::resolveEventNoteDestination(QStringLiteral("area:w"), calendar::eventNoteDestinationOptions({})),
              Resolved{})
        << "while the areas load, only the inbox is offered";
}

} // namespace calendar_rules_test
