/*
 * Tests the calendar records and the free functions that work on them. The first group covers
 * JSON: round trips, key spelling, absent against null values, required fields and printed text.
 * The second derives facts from an event, such as its kind, its start instant, its title and
 * whether the user declined. The third looks up and changes preferences, which are found by
 * account id and calendar id together, and ends with the colour and read-only flag that an event
 * takes from them. The functions are given what they need as arguments, and no test relies on
 * another.
 */
#include "app/models/calendar.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

using namespace models;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::keysOf;
using record_checks::roundTrip;

namespace {



// Gives a value to each field the tests look at, with some nulls inside nested objects to show
// that these are written back as null. The spaces around "Standup" have to survive the round trip,
// since trimming belongs to eventDisplayTitle and not to reading.
const char *kFullEvent = R"({"id": "ev1", "status": "confirmed",
  "htmlLink": "https://calendar.example/ev1", "summary": "  Standup  ", "description": "Daily",
  "location": "Room 4",
  "start": {"date": null, "dateTime": "2024-03-11T09:00:00+01:00", "timeZone": "Europe/Berlin"},
  "end": {"date": null, "dateTime": "2024-03-11T09:15:00+01:00", "timeZone": "Europe/Berlin"},
  "recurrence": ["RRULE:FREQ=DAILY"], "recurringEventId": "ev0",
  "attendees": [{"email": "me@example.com", "displayName": "Me", "responseStatus": "accepted",
                 "organizer": false, "self": true},
                {"email": "ann@example.com", "displayName": null, "responseStatus": "tentative",
                 "organizer": true, "self": null}],
  "organizer": {"email": "ann@example.com", "displayName": "Ann", "self": false},
  "created": "2024-01-01T08:00:00.000Z", "updated": "2024-02-01T08:00:00Z", "colorId": "5",
  "transparency": "opaque", "visibility": "default", "calendarColor": "#ff8800",
  "colorOverridden": true, "readOnly": false})";

TEST(CalendarRecords, ServerObjectsReadAndWriteBackKeyForKey)
{
    // This roundTrip variant takes the text itself and returns the record, so the lines after it
    // can check single fields.
    const auto account = roundTrip<GoogleAccount>(
        R"({"id": "acc1", "email": "me@example.com", "connected_at": "2024-03-01T10:00:00.000Z",
            "read_only": true, "needs_reauth": false})");
    EXPECT_TRUE(account.readOnly);
    EXPECT_TRUE(account.connectedAt.isUtc());

    const auto calendar = roundTrip<GoogleCalendar>(
        R"({"id": "cal1", "summary": "Work", "description": null, "time_zone": "Europe/Berlin",
            "color_id": "7", "background_color": "#0088aa", "foreground_color": "#ffffff",
            "selected": true, "access_role": "owner", "primary": false, "account_id": "acc1",
            "account_email": "me@example.com"})");
    // The colour id is text even when it looks like a number, and must not be turned into one.
    EXPECT_EQ(calendar.colorId, QStringLiteral("7"));
    EXPECT_EQ(calendar.primary, false);

    const auto event = roundTrip<GoogleCalendarEvent>(kFullEvent);
    EXPECT_EQ(event.attendees->size(), 2);
    // The JSON key is "self" but the field is isSelf. It is an optional boolean with three states:
    // the second attendee's null is neither true nor false.
    EXPECT_EQ(event.attendees->at(0).isSelf, true);
    EXPECT_EQ(event.organizer->displayName, QStringLiteral("Ann"));
    // The event's created value is not parsed, unlike connected_at of an account, which becomes a
    // Timestamp.
    EXPECT_EQ(event.created, QStringLiteral("2024-01-01T08:00:00.000Z")) << "kept as text";

    roundTrip<CalendarPreference>(
        R"({"account_id": "acc1", "calendar_id": "cal1", "visible": false, "color": "#112233"})");
    const auto day = roundTrip<DateEntitiesResponse>(
        R"({"date": "2024-03-11", "entities": [{"entity_type": "note", "entity_id": "n1",
            "title": "Minutes", "created_at": "2024-03-11T12:30:00.000Z"}], "total": 1})");
    EXPECT_EQ(day.entities.at(0).entityType, QStringLiteral("note"));
}

TEST(CalendarRecords, EventKeysAreGooglesAndTheCalendarsAreSnakeCase)
{
    // Event objects use camelCase keys while the account, calendar and preference objects use
    // snake_case. The two styles meet in this model, so a shared naming rule would break one of
    // them.
    const Json event = toJson(readBoth<GoogleCalendarEvent>(Json::parse(kFullEvent)));
    for (const char *key : {"htmlLink", "recurringEventId", "colorId", "calendarColor",
                            "colorOverridden", "readOnly"})
        EXPECT_TRUE(event.contains(key)) << key;
    EXPECT_EQ(keysOf(event["start"]), (std::vector<std::string>{"date", "dateTime", "timeZone"}));
    EXPECT_EQ(keysOf(event["organizer"]),
              (std::vector<std::string>{"email", "displayName", "self"}));

    // Just the id is set, which shows that the calendar writes its colour keys even when they hold
    // no value.
    GoogleCalendar calendar;
    calendar.id = QStringLiteral("c");
    const Json written = toJson(calendar);
    EXPECT_TRUE(written.contains("color_id") && written.contains("background_color"));
    EXPECT_FALSE(written.contains("colorId"));
}

TEST(CalendarRecords, MissingAndNullValuesOfAnEvent)
{
    // The first text leaves the optional keys out and the second sets them to null. Both must give
    // the same record: nothing for the optional values and false for the two flags.
    for (const char *text :
         {R"({"id": "e"})",
          R"({"id": "e", "start": null, "end": null, "recurrence": null, "attendees": null,
              "organizer": null, "colorOverridden": null, "readOnly": null})"}) {
        const auto e = readBoth<GoogleCalendarEvent>(Json::parse(text));
        EXPECT_EQ(e.start, std::nullopt);
        EXPECT_EQ(e.recurrence, std::nullopt);
        EXPECT_EQ(e.attendees, std::nullopt);
        EXPECT_FALSE(e.colorOverridden);
        EXPECT_FALSE(e.readOnly);
        // An event without a start is neither all-day nor timed, so one of these answers can't be
        // derived by negating the other.
        EXPECT_FALSE(isAllDayEvent(e));
        EXPECT_FALSE(isTimedEvent(e));
    }
    // The difference between no list and an empty list has to survive reading, comparing and
    // hashing. Code that tests just for emptiness would merge the two.
    const auto none = readBoth<GoogleCalendarEvent>(Json::parse(R"({"id": "e"})"));
    const auto empty = readBoth<GoogleCalendarEvent>(Json::parse(R"({"id": "e", "recurrence": []})"));
    EXPECT_EQ(empty.recurrence, QList<QString>{});
    EXPECT_NE(none, empty) << "an empty recurrence list is not none";
    EXPECT_NE(hashRecord(none), hashRecord(empty));
}

TEST(CalendarRecords, RequiredValuesFailTheRead)
{
    // The reader is a plain function pointer so that rows for different record types fit in one
    // table. The lambdas below convert to it because they capture nothing; adding a capture would
    // stop this from compiling.
    struct Case {
        const char *what;
        bool (*reads)(const Json &);
        const char *text;
    };
    const auto event = [](const Json &j) { return tryReadBoth<GoogleCalendarEvent>(j).has_value(); };
    const auto account = [](const Json &j) { return tryReadBoth<GoogleAccount>(j).has_value(); };
    const auto preference = [](const Json &j) {
        return tryReadBoth<CalendarPreference>(j).has_value();
    };
    const auto day = [](const Json &j) { return tryReadBoth<DateEntitiesResponse>(j).has_value(); };
    // Rows vary between a missing key, a null and a wrong type. The attendee row shows that a bad
    // value inside an event fails the whole event, in contrast to the entities of a day, where a
    // bad item is dropped alone.
    const Case cases[] = {
        {"event without id", event, R"({"summary": "x"})"},
        {"event id null", event, R"({"id": null})"},
        {"nullable boolean mistyped", event, R"({"id": "e", "attendees": [{"self": "yes"}]})"},
        {"start not an object", event, R"({"id": "e", "start": "2024-03-11"})"},
        {"account without connected_at", account, R"({"id": "a", "email": "m"})"},
        {"account connected_at not a time", account,
         R"({"id": "a", "email": "m", "connected_at": "soon"})"},
        {"preference without visible", preference, R"({"account_id": "a", "calendar_id": "c"})"},
        {"preference visible as text", preference,
         R"({"account_id": "a", "calendar_id": "c", "visible": "true"})"},
        {"preference calendar_id number", preference,
         R"({"account_id": "a", "calendar_id": 3, "visible": true})"},
        {"day without total", day, R"({"date": "2024-03-11", "entities": []})"},
        {"day without entities", day, R"({"date": "2024-03-11", "total": 0})"},
    };
    for (const Case &c : cases)
        EXPECT_FALSE(c.reads(Json::parse(c.text))) << c.what;
}

TEST(CalendarRecords, PreferenceWithoutColorAndDayTotals)
{
    // The colour is the one optional part of a preference. When absent it reads as nothing, and it
    // is then written as an explicit null, so the output has four keys where the input had three.
    const auto p = readBoth<CalendarPreference>(
        Json::parse(R"({"account_id": "a", "calendar_id": "c", "visible": true})"));
    EXPECT_EQ(p.color, std::nullopt);
    const Json written = toJson(p);
    EXPECT_EQ(keysOf(written),
              (std::vector<std::string>{"account_id", "calendar_id", "visible", "color"}));
    EXPECT_TRUE(written["color"].is_null());

    // A whole number written as 3.0 is accepted as 3. The total is also taken as sent: here it is
    // 3 while the list is empty, and the read does not compare them.
    const auto day = readBoth<DateEntitiesResponse>(
        Json::parse(R"({"date": "2024-03-11", "entities": [], "total": 3.0})"));
    EXPECT_EQ(day.total, 3);
}

TEST(CalendarRecords, OneBadItemOfADayIsDroppedNotTheDay)
{
    // The second entity has a null title, which is required, so t2 is dropped. Its total of 2 does
    // not make the read fail although one entity is left.
    const auto day = readBoth<DateEntitiesResponse>(Json::parse(
        R"({"date": "2024-03-11", "total": 2, "entities": [
              {"entity_type": "task", "entity_id": "t1", "title": "A",
               "created_at": "2024-03-11T08:00:00Z"},
              {"entity_type": "task", "entity_id": "t2", "title": null,
               "created_at": "2024-03-11T09:00:00Z"}]})"));
    ASSERT_EQ(day.entities.size(), 1);
    EXPECT_EQ(day.entities[0].entityId, QStringLiteral("t1"));
}

TEST(CalendarRecords, PrintedFormsNameTheirFieldsInOrder)
{
    const auto e = readBoth<GoogleCalendarEvent>(Json::parse(kFullEvent));
    // Printed text uses the record's field names, so the JSON key "self" appears as isSelf here.
    EXPECT_EQ(toString(e.attendees->at(0)),
              QStringLiteral("GoogleEventAttendee(email: me@example.com, displayName: Me, "
                             "responseStatus: accepted, organizer: false, isSelf: true)"));
    EXPECT_EQ(toString(*e.organizer),
              QStringLiteral("GoogleEventOrganizer(email: ann@example.com, displayName: Ann, "
                             "isSelf: false)"));
    const QString printed = toString(e);
    EXPECT_TRUE(printed.startsWith(QStringLiteral("GoogleCalendarEvent(id: ev1, status: confirmed, ")));
    // Texts inside a list are printed without quotes, so this form is meant for reading and can't
    // be parsed back reliably.
    EXPECT_TRUE(printed.contains(QStringLiteral(", recurrence: [RRULE:FREQ=DAILY], ")));
    EXPECT_TRUE(printed.endsWith(
        QStringLiteral(", calendarColor: #ff8800, colorOverridden: true, readOnly: false)")));
    // Leaves both flags untouched to show that they start as false. The hour 10 given to
    // Timestamp::utc prints in full as 10:00:00.000Z.
    GoogleAccount a;
    a.id = QStringLiteral("a");
    a.email = QStringLiteral("m");
    a.connectedAt = Timestamp::utc(2024, 3, 1, 10);
    EXPECT_EQ(toString(a), QStringLiteral("GoogleAccount(id: a, email: m, connectedAt: "
                                          "2024-03-01 10:00:00.000Z, readOnly: false, "
                                          "needsReauth: false)"));
}

// Puts the given text into the event as raw JSON, so it must be a complete JSON value such as
// {"date": "2024-03-11"}. The std::string comes first because two plain character pointers can't
// be joined with +.
GoogleCalendarEvent eventStarting(const char *start)
{
    return readBoth<GoogleCalendarEvent>(
        Json::parse(std::string(R"({"id": "e", "start": )") + start + "}"));
}

TEST(CalendarEventTimes, AllDayTimedAndInstant)
{
    const auto allDay = eventStarting(R"({"date": "2024-03-11"})");
    EXPECT_TRUE(isAllDayEvent(allDay));
    EXPECT_FALSE(isTimedEvent(allDay));
    // A date without a time means midnight in the local zone, not in UTC. With UTC an all-day
    // event would begin on the wrong day or hour for users elsewhere.
    EXPECT_EQ(eventDateTimeInstant(*allDay.start), Timestamp::local(2024, 3, 11));

    // Both keys are present here, and each function has to agree on which one counts: the kind and
    // the instant are both taken from dateTime, giving 09:00 UTC and not local midnight.
    const auto both = eventStarting(R"({"date": "2024-03-11", "dateTime": "2024-03-11T09:00:00Z"})");
    EXPECT_FALSE(isAllDayEvent(both)) << "dateTime wins";
    EXPECT_TRUE(isTimedEvent(both));
    EXPECT_EQ(eventDateTimeInstant(*both.start), Timestamp::utc(2024, 3, 11, 9));

    // The offset is applied to reach the instant: 09:00 at +02:00 is 07:00 UTC.
    const auto offset = eventStarting(R"({"dateTime": "2024-03-11T09:00:00+02:00"})");
    EXPECT_EQ(eventDateTimeInstant(*offset.start), Timestamp::utc(2024, 3, 11, 7));

    // A start with neither date nor dateTime, and below it one whose date can't be parsed, give no
    // instant. Callers must check the result before they use it.
    EXPECT_EQ(eventDateTimeInstant(GoogleEventDateTime{}), std::nullopt);
    EXPECT_EQ(eventDateTimeInstant(GoogleEventDateTime{QStringLiteral("not a day"), {}, {}}),
              std::nullopt);
}

TEST(CalendarEventTimes, DisplayTitleAndDeclined)
{
    GoogleCalendarEvent e;
    EXPECT_EQ(eventDisplayTitle(e), QStringLiteral("Untitled event"));
    // A summary of nothing but spaces counts as missing, so trimming has to come before the test
    // for emptiness. The next case trims a line break as well.
    e.summary = QStringLiteral("   ");
    EXPECT_EQ(eventDisplayTitle(e), QStringLiteral("Untitled event"));
    e.summary = QStringLiteral("  Review \n");
    EXPECT_EQ(eventDisplayTitle(e), QStringLiteral("Review"));

    // Builds an attendee with just the two values that the declined check needs. The self flag is
    // optional so that a missing one can be tried too.
    const auto attendee = [](std::optional<bool> self, const char *status) {
        GoogleEventAttendee a;
        a.isSelf = self;
        a.responseStatus = QString::fromLatin1(status);
        return a;
    };
    EXPECT_FALSE(isDeclinedByUser(e)) << "no attendees";
    // Two attendees here have declined, but one has no self flag and the other has it as false.
    // Neither stands for the user, whose own entry says accepted.
    e.attendees = QList<GoogleEventAttendee>{attendee(std::nullopt, "declined"),
                                             attendee(false, "declined"),
                                             attendee(true, "accepted")};
    EXPECT_FALSE(isDeclinedByUser(e)) << "only the account's own answer counts";
    // Adds a second own entry after the accepted one. The result turns true, so one declined entry
    // marked as self is enough, wherever it stands in the list.
    e.attendees->push_back(attendee(true, "declined"));
    EXPECT_TRUE(isDeclinedByUser(e));
}

TEST(CalendarPreferences, LookupToggleAndColour)
{
    const QString acc = QStringLiteral("acc1");
    // Both entries have the calendar id "work" but opposite visibility and different accounts. A
    // lookup that ignored the account would return the wrong one and be noticed below.
    const QList<CalendarPreference> prefs = {
        {acc, QStringLiteral("work"), false, QStringLiteral("#111111")},
        {QStringLiteral("acc2"), QStringLiteral("work"), true, std::nullopt},
    };
    EXPECT_FALSE(isCalendarVisible(prefs, acc, QStringLiteral("work")));
    EXPECT_TRUE(isCalendarVisible(prefs, acc, QStringLiteral("home"))) << "no preference";
    EXPECT_EQ(findCalendarPreference(prefs, QStringLiteral("acc2"), QStringLiteral("work"))->visible,
              true) << "found by the pair, not by calendar id alone";

    // Toggling an existing preference keeps its colour; toggling a new one hides the calendar.
    EXPECT_EQ(toggledCalendarPreference(prefs, acc, QStringLiteral("work")),
              (CalendarPreference{acc, QStringLiteral("work"), true, QStringLiteral("#111111")}));
    // With no stored preference the calendar counts as visible, so toggling it gives false. The
    // result is a new preference without a colour.
    EXPECT_EQ(toggledCalendarPreference(prefs, acc, QStringLiteral("home")),
              (CalendarPreference{acc, QStringLiteral("home"), false, std::nullopt}));

    // A colour keeps the visibility, and leaves a new calendar visible.
    EXPECT_EQ(coloredCalendarPreference(prefs, acc, QStringLiteral("work"), QStringLiteral("#222")),
              (CalendarPreference{acc, QStringLiteral("work"), false, QStringLiteral("#222")}));
    EXPECT_EQ(coloredCalendarPreference(prefs, acc, QStringLiteral("home"), QStringLiteral("#333")),
              (CalendarPreference{acc, QStringLiteral("home"), true, QStringLiteral("#333")}));

    // Has the same account and calendar as the first entry but no colour. The whole entry is
    // replaced, so #111111 is gone afterwards; values are not merged. The position in the list
    // stays the same.
    const CalendarPreference shown{acc, QStringLiteral("work"), true, std::nullopt};
    const auto replaced = withCalendarPreference(prefs, shown);
    ASSERT_EQ(replaced.size(), 2);
    EXPECT_EQ(replaced[0], shown);
    EXPECT_EQ(replaced[1], prefs[1]);
    // No entry matches this pair, so it goes to the end and the existing two keep their order.
    const CalendarPreference added{acc, QStringLiteral("home"), false, std::nullopt};
    EXPECT_EQ(withCalendarPreference(prefs, added), (QList<CalendarPreference>{prefs[0], prefs[1], added}));
}

TEST(CalendarPreferences, DecoratedEventTakesThePreferenceColourOrTheCalendars)
{
    GoogleCalendar calendar;
    calendar.id = QStringLiteral("work");
    calendar.backgroundColor = QStringLiteral("#0088aa");
    GoogleCalendarEvent event;
    event.id = QStringLiteral("e");
    // Holds account ids, not calendar ids: an event is read-only when the account it came from is
    // in this set.
    const QSet<QString> readOnly = {QStringLiteral("acc2")};

    // The inputs are the account and the preferences; color, overridden and readOnly are the
    // expected results. The event and the calendar "work" are the same for all rows.
    struct Case {
        const char *name;
        QString account;
        QList<CalendarPreference> prefs;
        std::optional<QString> color;
        bool overridden;
        bool readOnly;
    };
    // The calendar's own #0088aa is the fallback, and colorOverridden is true just when a
    // preference supplies the colour. A matching preference without a colour therefore leaves the
    // flag false. In the last row the preference belongs to acc1 and is ignored for acc2, which is
    // also the read-only account.
    const Case cases[] = {
        {"no preference", QStringLiteral("acc1"), {}, QStringLiteral("#0088aa"), false, false},
        {"preference without colour", QStringLiteral("acc1"),
         {{QStringLiteral("acc1"), QStringLiteral("work"), true, std::nullopt}},
         QStringLiteral("#0088aa"), false, false},
        {"preference colour", QStringLiteral("acc1"),
         {{QStringLiteral("acc1"), QStringLiteral("work"), true, QStringLiteral("#ff0000")}},
         QStringLiteral("#ff0000"), true, false},
        {"another account's preference", QStringLiteral("acc2"),
         {{QStringLiteral("acc1"), QStringLiteral("work"), true, QStringLiteral("#ff0000")}},
         QStringLiteral("#0088aa"), false, true},
    };
    for (const Case &c : cases) {
        const auto d = decoratedCalendarEvent(event, c.account, calendar, c.prefs, readOnly);
        EXPECT_EQ(d.calendarColor, c.color) << c.name;
        EXPECT_EQ(d.colorOverridden, c.overridden) << c.name;
        EXPECT_EQ(d.readOnly, c.readOnly) << c.name;
        // Decorating fills in the display values and must leave the identity of the event alone.
        EXPECT_EQ(d.id, event.id);
    }
}

} // namespace
