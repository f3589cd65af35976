// The calendar routes over HTTP against the stand-in provider (consent, accounts, calendars,
// preferences, the mirror and the expanded events of a window), and the provider's change
// tokens and the expansion on their own.
#include "server/calendar/calendar_provider.h"
#include "server/calendar/event_expansion.h"
#include "tests/server/account_client.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace server_tests::calendar {
namespace {

// Milliseconds since the epoch, the unit of the test clock: "2026-03-02T07:00:00Z" gives
// 1772434800000. The text needs its "Z", because Qt reads one without an offset in the local zone
// of the machine.
std::int64_t instant(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch();
}

// For timed events only: an all-day event carries `date` in place of `dateTime`. The offset in the
// text is honoured, so results from different zones can be compared.
std::int64_t instantOf(const Json &when)
{
    return QDateTime::fromString(QString::fromStdString(when["dateTime"].get<std::string>()), Qt::ISODate)
        .toMSecsSinceEpoch();
}

// The wall clock of an event's start in Berlin, "2026-03-03 16:00".
std::string berlinStart(const Json &event)
{
    // Converts the instant and doesn't cut the text, so the zone the event was written in makes no
    // difference: 10:00 at -05:00 reads as 16:00 here.
    return QDateTime::fromMSecsSinceEpoch(instantOf(event["start"]), QTimeZone("Europe/Berlin"))
        .toString(QStringLiteral("yyyy-MM-dd HH:mm"))
        .toStdString();
}

// Picks the events belonging to one UID, in the order given. Instances of a series name it in
// `recurringEventId`; a single event has no such field and is matched by its own id, so the same
// call serves for both.
std::vector<Json> withSeries(const Json &events, const std::string &uid)
{
    std::vector<Json> out;
    for (const Json &event : events)
        if (event.value("recurringEventId", event["id"].get<std::string>()) == uid)
            out.push_back(event);
    return out;
}

// Gives an empty text when the link has no such parameter.
std::string queryOf(const std::string &link, const char *key)
{
    return QUrlQuery(QUrl(QString::fromStdString(link))).queryItemValue(QString::fromLatin1(key)).toStdString();
}

// Gives the tests a server with a clock they can set, and helpers that walk through a connect the
// way the app and the browser would: ask for the address, visit the consent page, hand in the
// code. Requests are made as Ann unless another account is named.
class CalendarRoutesTest : public SignedInServerTest {
protected:
    CalendarRoutesTest() : SignedInServerTest(true) {}

    // Adds to the settings of the base class. The server process runs in UTC so that its own zone
    // differs from the user's: code that used the machine's zone by mistake would put the Berlin
    // events an hour off.
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options = SignedInServerTest::serverOptions();
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1"));
        options.environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        return options;
    }

    void SetUp() override
    {
        SignedInServerTest::SetUp();
        // A fatal failure in the base class ends only that function. Without this check the set-up
        // would go on with no server or accounts to use.
        if (HasFatalFailure())
            return;
        // A Monday morning in Berlin, a week before New York moves its clocks.
        setClock("2026-03-02T07:00:00Z");
        // The seeded events and the expansion are expected in the user's zone, so it has to be set
        // before a test connects an account.
        ASSERT_EQ(call("PATCH", "/users/me", Json{{"timezone", "Europe/Berlin"}}).status, 200);
    }

    // `as` is a pointer so that it can default to Ann, who is a member and can't be a default
    // argument.
    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr)
    {
        return callAs(as ? *as : m_ann, method, path, body);
    }
    // For the routes under "/_test", which are called without signing in. They act as the
    // provider's side or the clock, never as a user.
    Reply test(const std::string &method, const std::string &path, const Json &body = nullptr)
    {
        return sendJson(*m_client, method, path, body);
    }
    // Being a void function it may use a fatal check, but that ends only this helper; the calling
    // test continues.
    void setClock(const char *iso)
    {
        ASSERT_EQ(test("POST", "/_test/clock", Json{{"now_ms", instant(iso)}}).status, 200);
    }
    // The state of a started connect, from the address it answers.
    std::string startConnect(const std::string &query = {}, const Account *as = nullptr)
    {
        // The query is appended as it is, so it has to bring its own "?", as in "?read_only=true".
        const Reply reply = call("GET", "/calendar/google/connect" + query, nullptr, as);
        EXPECT_EQ(reply.status, 200) << reply.body;
        const std::string url = reply.body.value("url", std::string());
        EXPECT_NE(url.find("/calendar/google/stand-in/authorize?state="), std::string::npos) << url;
        return queryOf(url, "state");
    }
    // The callback link the consent page sends the browser to.
    std::string consent(const std::string &state, const std::string &extra)
    {
        // `extra` follows the state and has to start with "&". The redirect itself is wanted here:
        // its target has the app's own scheme and is no page to fetch.
        const Reply reply = send(*m_client, "GET", "/calendar/google/stand-in/authorize?state=" + state + extra);
        EXPECT_EQ(reply.status, 302) << reply.body;
        for (const auto &[name, value] : reply.headers)
            if (name == "Location")
                return value;
        return {};
    }
    // The app's part after the browser returns: it takes code and state from the link and posts
    // them. Passing another account lets a test try to finish someone else's connect.
    Reply complete(const std::string &link, const Account *as = nullptr)
    {
        return call("POST", "/calendar/google/complete",
                    Json{{"code", queryOf(link, "code")}, {"state", queryOf(link, "state")}}, as);
    }
    // Connects `email` for Ann and answers its account id.
    std::string connect(const std::string &email = "ann.work@example.com", const std::string &query = {})
    {
        // Completing answers 204 without a body, so the id has to be looked up in the list of
        // accounts by its e-mail.
        const std::string link = consent(startConnect(query), "&email=" + email);
        EXPECT_EQ(complete(link).status, 204);
        const Json accounts = call("GET", "/calendar/google/accounts").body;
        for (const Json &account : accounts)
            if (account["email"] == email)
                return account["id"].get<std::string>();
        // A fatal check can't be used in a function that returns a value, so the failure is
        // recorded and an empty id returned.
        ADD_FAILURE() << accounts;
        return {};
    }
    // Answers the raw reply so that tests can look at refusals too; `twoWeeks` is the shortcut for
    // when the request has to succeed.
    Reply events(const std::string &accountId, const std::string &calendarId, const char *from, const char *to,
                 const Account *as = nullptr)
    {
        return call("GET", "/calendar/google/events?account_id=" + accountId + "&calendar_id=" + calendarId
                               + "&time_min=" + from + "&time_max=" + to,
                    nullptr, as);
    }
    Json twoWeeks(const std::string &accountId, const std::string &calendarId = "ann.work@example.com")
    {
        // Midnight to midnight in Berlin, which is an hour ahead of UTC: from Monday 2 March up
        // to, but not including, Monday 16 March.
        const Reply reply = events(accountId, calendarId, "2026-03-01T23:00:00.000Z", "2026-03-15T23:00:00.000Z");
        EXPECT_EQ(reply.status, 200) << reply.body;
        return reply.body;
    }
    // Makes the server read the provider at once, for this one address. Tests need it because a
    // mirror that was read a moment ago is not read again by a request.
    void sync() { ASSERT_EQ(test("POST", "/_test/calendar/sync", Json{{"email", "ann.work@example.com"}}).status, 204); }
};

TEST_F(CalendarRoutesTest, ConsentConnectsOnceForTheUserWhoStartedIt)
{
    const std::string state = startConnect();
    // With neither an e-mail nor a decision, the address shows the page and leaves the state
    // unspent, so the consent that follows can still use it.
    const Reply page = send(*m_client, "GET", "/calendar/google/stand-in/authorize?state=" + state);
    ASSERT_EQ(page.status, 200);
    const std::string link = consent(state, "&email=ann.work@example.com");
    EXPECT_EQ(link.rfind("varnoset://calendar/google/callback?code=", 0), 0u) << link;
    EXPECT_EQ(queryOf(link, "state"), state);

    // The order matters: Bob's refused try comes first, Ann's success then shows that it cost her
    // nothing, and her second try shows that the state is spent.
    const Reply bobs = complete(link, &m_bob);
    EXPECT_EQ(bobs.status, 400) << "a state is bound to the user who started it";
    EXPECT_EQ(bobs.body["message"], "That connection has expired. Connect again.");
    EXPECT_EQ(complete(link).status, 204) << "Bob's try did not spend Ann's state";
    EXPECT_EQ(complete(link).status, 400) << "once";

    const Json accounts = call("GET", "/calendar/google/accounts").body;
    ASSERT_EQ(accounts.size(), 1u) << accounts;
    EXPECT_EQ(accounts[0]["email"], "ann.work@example.com");
    EXPECT_EQ(accounts[0]["read_only"], false);
    EXPECT_EQ(accounts[0]["needs_reauth"], false);
    EXPECT_EQ(call("GET", "/calendar/google/accounts", nullptr, &m_bob).body, Json::array());
    // Connecting also has to appear in the change feed, from which clients learn that there are
    // events to fetch.
    EXPECT_NE(call("GET", "/sync/changes?since=0").body.dump().find("calendar_events"), std::string::npos);

    const std::string denied = consent(startConnect(), "&decision=deny");
    // A refusal carries the state as well, so the app can tell which connect was turned down. The
    // expected link is built with the state found in the answer.
    EXPECT_EQ(denied, "varnoset://calendar/google/callback?error=access_denied&state=" + queryOf(denied, "state"));

    const std::string late = consent(startConnect("?read_only=true"), "&email=late@example.com");
    // The connect began at 07:00, so at 07:16 its state is a minute past the 15 it is allowed. The
    // code was issued in time, yet completing is still refused.
    setClock("2026-03-02T07:16:00Z");
    EXPECT_EQ(complete(late).status, 400) << "15 minutes";
    EXPECT_EQ(send(*m_client, "GET", "/calendar/google/connect").status, 401);
}

TEST_F(CalendarRoutesTest, CalendarsCarryTheirAccount)
{
    const std::string id = connect("ann.work@example.com", "?read_only=true");
    const Json calendars = call("GET", "/calendar/google/calendars").body;
    std::vector<std::string> ids;
    for (const Json &calendar : calendars) {
        ids.push_back(calendar["id"].get<std::string>());
        EXPECT_EQ(calendar["account_id"], id);
        EXPECT_EQ(calendar["account_email"], "ann.work@example.com");
    }
    // The order counts, and the account's main calendar comes first with the e-mail as its id. The
    // checks below rely on "holidays" being the third.
    EXPECT_EQ(ids, (std::vector<std::string>{"ann.work@example.com", "team", "holidays"}));
    EXPECT_EQ(calendars[2]["access_role"], "reader");
    EXPECT_EQ(call("GET", "/calendar/google/accounts").body[0]["read_only"], true);
    EXPECT_EQ(call("GET", "/calendar/google/calendars", nullptr, &m_bob).body, Json::array());
}

// Each ".ics" in the data folder's "calendar-stand-in/<email>/" is one more calendar of that
// account, named by its X-WR-CALNAME or its file; an address never leads out of that folder.
TEST_F(CalendarRoutesTest, CalendarFilesOfTheDataFolderAreSeeded)
{
    // Creates the folders on the way. The fatal checks end the lambda only, and they are possible
    // because it returns nothing.
    const auto write = [&](const QString &relative, const std::string &text) {
        const QString path = server().dataDir() + QLatin1Char('/') + relative;
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.data(), qint64(text.size()));
    };
    // One event on Wednesday 4 March, 19:00 to 20:30 in Berlin, inside the window of `twoWeeks`.
    // `head` is either empty or a complete line with its line break.
    const auto calendarText = [](const std::string &head, const std::string &uid, const std::string &summary) {
        return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + head + "BEGIN:VEVENT\r\nUID:" + uid + "\r\nSUMMARY:" + summary
               + "\r\nDTSTART;TZID=Europe/Berlin:20260304T190000\r\nDTEND;TZID=Europe/Berlin:20260304T203000\r\n"
                 "END:VEVENT\r\nEND:VCALENDAR\r\n";
    };
    write("calendar-stand-in/ann.work@example.com/book club.ics",
          calendarText("X-WR-CALNAME:Reading\r\n", "book-club", "Book club"));
    write("calendar-stand-in/ann.work@example.com/Choir.ics", calendarText("", "choir", "Choir"));
    // Valid calendar text under another ending: what decides is the ".ics" of the file name, not
    // the content.
    write("calendar-stand-in/ann.work@example.com/notes.txt", calendarText("", "not-a-calendar", "Notes"));
    write("elsewhere@example.com/private.ics", calendarText("", "private", "Private"));

    const std::string id = connect();
    std::map<std::string, std::string> names;
    for (const Json &calendar : call("GET", "/calendar/google/calendars").body)
        names[calendar["id"].get<std::string>()] = calendar["summary"].get<std::string>();
    // The id comes from the file name: a blank turns into a hyphen, and "Choir" keeps its capital
    // though the event inside has the UID "choir". The title is the X-WR-CALNAME where there is
    // one.
    EXPECT_EQ(names["book-club"], "Reading") << Json(names);
    EXPECT_EQ(names["Choir"], "Choir") << Json(names);
    EXPECT_EQ(names.size(), 5U) << "the three seeded ones and the two files: " << Json(names);

    const Json club = twoWeeks(id, "book-club");
    ASSERT_EQ(club.size(), 1U) << club;
    EXPECT_EQ(club[0]["summary"], "Book club");
    EXPECT_EQ(berlinStart(club[0]), "2026-03-04 19:00");

    // "../elsewhere@example.com" is a well-formed address whose folder would be outside.
    connect("../elsewhere@example.com");
    for (const Json &calendar : call("GET", "/calendar/google/calendars").body)
        EXPECT_NE(calendar["id"], "private") << calendar;
}

TEST_F(CalendarRoutesTest, SeededWeekExpandsInTheUsersZone)
{
    const std::string id = connect();
    const Json week = twoWeeks(id);

    std::vector<std::string> standups;
    for (const Json &event : withSeries(week, "standup"))
        standups.push_back(berlinStart(event));
    // Ten weekdays less the excluded Wednesday 4 March leave nine.
    EXPECT_EQ(standups, (std::vector<std::string>{"2026-03-02 09:30", "2026-03-03 09:30", "2026-03-05 11:00",
                                                  "2026-03-06 09:30", "2026-03-09 09:30", "2026-03-10 09:30",
                                                  "2026-03-11 09:30", "2026-03-12 09:30", "2026-03-13 09:30"}))
        << "the excluded Wednesday is gone and Thursday's instance moved to 11:00";
    const std::vector<Json> moved = withSeries(week, "standup");
    // The id holds the time the rule gave, 09:30 in Berlin or 08:30 UTC, and not the 11:00 it
    // moved to. Clients can thus go on recognising an instance after it is moved.
    EXPECT_EQ(moved[2]["id"], "standup_20260305T083000Z") << "an override keeps its instance's id";

    std::vector<std::string> calls;
    for (const Json &event : withSeries(week, "new-york-call")) {
        calls.push_back(berlinStart(event));
        EXPECT_EQ(event["start"]["timeZone"], "America/New_York");
    }
    // The call is at 10:00 in New York. On 3 March that is 15:00 UTC and 16:00 in Berlin; on 10
    // March New York is on summer time, so it is 14:00 UTC and 15:00 in Berlin, whose clocks have
    // not changed yet.
    EXPECT_EQ(calls, (std::vector<std::string>{"2026-03-03 16:00", "2026-03-10 15:00"}))
        << "New York's clock change moves the call in Berlin";

    for (const Json &event : week) {
        if (event["id"] == "design-review") {
            EXPECT_EQ(event["location"], "Room [4](north wing)");
            ASSERT_EQ(event["attendees"].size(), 3u);
            EXPECT_EQ(event["attendees"][0]["organizer"], true);
            EXPECT_EQ(event["attendees"][2]["self"], true);
            EXPECT_EQ(event["htmlLink"].get<std::string>().find("/calendar/google/stand-in/event?eid=design-review") == std::string::npos, false);
        }
        if (event["id"] == "budget-sync") {
            EXPECT_EQ(event["attendees"][1]["responseStatus"], "declined");
            EXPECT_EQ(event["attendees"][1]["self"], true);
        }
        // An event that runs past midnight stays one event, and both ends carry the offset of the
        // user's zone.
        if (event["id"] == "deploy-window") {
            EXPECT_EQ(event["start"]["dateTime"], "2026-03-06T22:00:00+01:00");
            EXPECT_EQ(event["end"]["dateTime"], "2026-03-07T01:00:00+01:00");
        }
    }
    const Json team = twoWeeks(id, "team");
    ASSERT_EQ(team.size(), 1u) << team;
    EXPECT_EQ(team[0]["start"], (Json{{"date", "2026-03-04"}}));
    // The event covers 4, 5 and 6 March; the end names the first day that is free again.
    EXPECT_EQ(team[0]["end"], (Json{{"date", "2026-03-07"}})) << "an all-day end is exclusive";

    const Reply year = events(id, "ann.work@example.com", "2026-03-01T23:00:00.000Z", "2027-02-28T23:00:00.000Z");
    // Tuesdays from 3 March 2026 to 23 February 2027 make 52. The next would be 2 March 2027,
    // after the window ends.
    EXPECT_EQ(withSeries(year.body, "new-york-call").size(), 52u) << "an unbounded rule stops at the window";
    const Reply holidays = events(id, "holidays", "2026-03-01T23:00:00.000Z", "2027-02-28T23:00:00.000Z");
    EXPECT_EQ(holidays.body.size(), 3u) << holidays.body;
}

// Changes are made at the provider through the test routes, and the events route answers from the
// server's mirror. Each step checks when the mirror takes a change over, and that it takes over
// nothing else.
TEST_F(CalendarRoutesTest, MirrorFollowsTheProviderByToken)
{
    const std::string id = connect();
    const Json added{{"email", "ann.work@example.com"},
                     {"calendar_id", "ann.work@example.com"},
                     {"ics", "BEGIN:VEVENT\r\nUID:lunch\r\nSUMMARY:Lunch\r\nDTSTART;TZID=Europe/Berlin:20260303T120000\r\n"
                             "DTEND;TZID=Europe/Berlin:20260303T130000\r\nEND:VEVENT\r\n"}};
    ASSERT_EQ(test("POST", "/_test/calendar/events", added).status, 204);
    // The clock still stands where the account was connected, so the mirror counts as fresh and
    // the request is answered without the new event.
    EXPECT_TRUE(withSeries(twoWeeks(id), "lunch").empty()) << "a fresh mirror is not read again";
    sync();
    EXPECT_EQ(withSeries(twoWeeks(id), "lunch").size(), 1u);

    // One instance called off, one event gone.
    const Json calledOff{{"email", "ann.work@example.com"},
                         {"calendar_id", "ann.work@example.com"},
                         {"ics", "BEGIN:VEVENT\r\nUID:standup\r\nRECURRENCE-ID;TZID=Europe/Berlin:20260303T093000\r\n"
                                 "DTSTART;TZID=Europe/Berlin:20260303T093000\r\nSTATUS:CANCELLED\r\nEND:VEVENT\r\n"}};
    ASSERT_EQ(test("POST", "/_test/calendar/events", calledOff).status, 204);
    ASSERT_EQ(test("POST", "/_test/calendar/events",
                   Json{{"email", "ann.work@example.com"}, {"calendar_id", "ann.work@example.com"}, {"cancel_uid", "design-review"}})
                  .status,
              204);
    sync();
    const Json after = twoWeeks(id);
    // Nine instances less the one on Tuesday 3 March, named by its RECURRENCE-ID. The second in
    // the list is now Thursday's moved one, which shows that the right instance went.
    EXPECT_EQ(withSeries(after, "standup").size(), 8u);
    EXPECT_EQ(berlinStart(withSeries(after, "standup")[1]), "2026-03-05 11:00");
    EXPECT_TRUE(withSeries(after, "design-review").empty());

    // A forgotten change record: the next sync reads everything again.
    ASSERT_EQ(test("POST", "/_test/calendar/state",
                   Json{{"email", "ann.work@example.com"}, {"calendar_id", "ann.work@example.com"}, {"reset_record", true}})
                  .status,
              204);
    sync();
    // Reading everything again must neither double events nor bring back the ones called off, so
    // the count stays the same.
    EXPECT_EQ(twoWeeks(id).size(), after.size());

    // Older than 30 s: a request syncs by itself.
    ASSERT_EQ(test("POST", "/_test/calendar/events", Json{{"email", "ann.work@example.com"}, {"calendar_id", "ann.work@example.com"}, {"cancel_uid", "lunch"}}).status, 204);
    // A minute later than the last sync on the test clock, well past the 30 seconds, so the
    // request below reads the provider first and no `sync` is needed.
    setClock("2026-03-02T07:01:00Z");
    EXPECT_TRUE(withSeries(twoWeeks(id), "lunch").empty());
}

// As the real service tells of changes unasked: with no request at all the mirror follows the
// provider each refresh period (a second here, a minute by default).
class CalendarRefreshTest : public CalendarRoutesTest {
protected:
    // Builds on the settings of the parent fixture, so the test routes and the UTC process stay in
    // place and only the period is shortened.
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options = CalendarRoutesTest::serverOptions();
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_CALENDAR_REFRESH_SECONDS"), QStringLiteral("1"));
        return options;
    }
};

TEST_F(CalendarRefreshTest, TheMirrorFollowsTheProviderWithoutARequest)
{
    const std::string id = connect();
    // Taken after connecting, because that already reports "calendar_events". From this cursor on,
    // the feed shows only what comes later.
    const std::string cursor = call("GET", "/sync/changes?since=0").body["next_cursor"];
    const Json added{{"email", "ann.work@example.com"},
                     {"calendar_id", "ann.work@example.com"},
                     {"ics", "BEGIN:VEVENT\r\nUID:lunch\r\nSUMMARY:Lunch\r\nDTSTART;TZID=Europe/Berlin:20260303T120000\r\n"
                             "DTEND;TZID=Europe/Berlin:20260303T130000\r\nEND:VEVENT\r\n"}};
    ASSERT_EQ(test("POST", "/_test/calendar/events", added).status, 204);
    // The change shows in the feed, where the client hears of it.
    Json feed;
    // Waits up to about 5 seconds for a refresh due each second. It polls the feed and not the
    // events route, because a request for events can start a sync itself and would hide a refresh
    // that never ran.
    for (int round = 0; round < 50; ++round) {
        feed = call("GET", "/sync/changes?since=" + cursor).body;
        if (feed["changes"].contains("calendar_events"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(feed["changes"].contains("calendar_events")) << feed;
    EXPECT_EQ(withSeries(twoWeeks(id), "lunch").size(), 1u);
}

TEST_F(CalendarRoutesTest, RevokedGrantAsksForReconnect)
{
    const std::string id = connect();
    // Stored before the grant is revoked, so that the end of the test can show it outlives the
    // reconnect.
    ASSERT_EQ(call("PUT", "/calendar/preferences",
                   Json{{"account_id", id}, {"calendar_id", "team"}, {"visible", false}, {"color", "#7A8560"}})
                  .status,
              204);
    ASSERT_EQ(test("POST", "/_test/calendar/state", Json{{"email", "ann.work@example.com"}, {"revoked", true}}).status, 204);
    // The server learns of the revoked grant only when it next reads the provider. The sync still
    // answers 204; the trouble shows on the account.
    sync();
    EXPECT_EQ(call("GET", "/calendar/google/accounts").body[0]["needs_reauth"], true);
    EXPECT_EQ(events(id, "team", "2026-03-01T23:00:00.000Z", "2026-03-02T23:00:00.000Z").status, 403);

    // Preferences are kept by account id, so a reconnect that made a new account would leave the
    // user's colours and hidden calendars behind.
    EXPECT_EQ(connect("ann.work@example.com", "?force_reauth=true"), id) << "the same e-mail keeps its account";
    EXPECT_EQ(call("GET", "/calendar/google/accounts").body[0]["needs_reauth"], false);
    EXPECT_EQ(call("GET", "/calendar/preferences").body.size(), 1u);
}

TEST_F(CalendarRoutesTest, EventsRequestsAreChecked)
{
    const std::string id = connect();
    struct Case {
        std::string query;
        int status;
    };
    // Windows are limited in length: 2 March 2026 to 3 March 2028 is 732 days and accepted, to 5
    // March 2028 is 734 days and refused. A missing or unreadable parameter is 400, an unknown
    // account or calendar 404.
    const std::vector<Case> cases{
        {"calendar_id=team&time_min=2026-03-02T00:00:00Z&time_max=2026-03-03T00:00:00Z", 400},
        {"account_id=" + id + "&calendar_id=team&time_min=yesterday&time_max=2026-03-03T00:00:00Z", 400},
        {"account_id=" + id + "&calendar_id=team&time_min=2026-03-02T00:00:00Z&time_max=2028-03-05T00:00:00Z", 400},
        {"account_id=" + id + "&calendar_id=team&time_min=2026-03-02T00:00:00Z&time_max=2028-03-03T00:00:00Z", 200},
        {"account_id=" + id + "&calendar_id=nope&time_min=2026-03-02T00:00:00Z&time_max=2026-03-03T00:00:00Z", 404},
        {"account_id=other&calendar_id=team&time_min=2026-03-02T00:00:00Z&time_max=2026-03-03T00:00:00Z", 404},
    };
    for (const Case &c : cases)
        EXPECT_EQ(call("GET", "/calendar/google/events?" + c.query).status, c.status) << c.query;
    // Bob gets the same 404 as for an account that doesn't exist, so he can't find out whether
    // Ann's id is real.
    EXPECT_EQ(events(id, "team", "2026-03-02T00:00:00Z", "2026-03-03T00:00:00Z", &m_bob).status, 404)
        << "another user's account";

    ASSERT_EQ(test("POST", "/_test/calendar/state",
                   Json{{"email", "ann.work@example.com"}, {"calendar_id", "team"}, {"fail_status", 500}})
                  .status,
              204);
    EXPECT_EQ(events(id, "team", "2026-03-02T00:00:00Z", "2026-03-03T00:00:00Z").status, 500);
    // The failure is set for "team" alone; another calendar of the same account must go on
    // answering.
    EXPECT_EQ(events(id, "holidays", "2026-03-02T00:00:00Z", "2026-03-03T00:00:00Z").status, 200);
    const Json state = test("GET", "/_test/calendar/state").body;
    // Falls back to 0 if nothing was counted for Ann, so a missing entry fails the check instead
    // of throwing.
    EXPECT_GE(state["most_event_requests_in_flight"].value(m_ann.id, 0), 1) << state;
}

TEST_F(CalendarRoutesTest, PreferencesAndDisconnect)
{
    const std::string id = connect();
    const std::string cursor = call("GET", "/sync/changes?since=0").body["next_cursor"];
    struct Case {
        Json body;
        int status;
        std::string named;
    };
    // Only the first body is valid. Where `named` is set, the message has to name the field at
    // fault, which for the misspelt "colour" is the unknown name and not the absent "color".
    const std::vector<Case> cases{
        {Json{{"account_id", id}, {"calendar_id", "team"}, {"visible", false}, {"color", nullptr}}, 204, ""},
        {Json{{"account_id", id}, {"calendar_id", "team"}, {"visible", true}, {"colour", "#3E5766"}}, 400, "colour"},
        {Json{{"account_id", id}, {"calendar_id", "team"}, {"visible", "yes"}, {"color", nullptr}}, 400, "visible"},
        {Json{{"account_id", id}, {"calendar_id", "team"}, {"visible", true}, {"color", "blue"}}, 400, "color"},
        {Json{{"account_id", "other"}, {"calendar_id", "team"}, {"visible", true}, {"color", nullptr}}, 404, ""},
    };
    for (const Case &c : cases) {
        const Reply reply = call("PUT", "/calendar/preferences", c.body);
        EXPECT_EQ(reply.status, c.status) << c.body;
        if (!c.named.empty())
            EXPECT_NE(reply.body.value("message", std::string()).find(c.named), std::string::npos) << reply.body;
    }
    // The single entry still says hidden, so none of the refused requests, which asked for
    // visible, changed anything.
    EXPECT_EQ(call("GET", "/calendar/preferences").body,
              (Json::array({Json{{"account_id", id}, {"calendar_id", "team"}, {"visible", false}, {"color", nullptr}}})));
    // A hidden calendar's events leave every client's screens.
    const Json feed = call("GET", "/sync/changes?since=" + cursor).body;
    EXPECT_TRUE(feed["changes"].contains("calendar_events")) << feed;
    EXPECT_EQ(call("GET", "/calendar/preferences", nullptr, &m_bob).body, Json::array());
    EXPECT_EQ(call("PUT", "/calendar/preferences",
                   Json{{"account_id", id}, {"calendar_id", "team"}, {"visible", true}, {"color", nullptr}}, &m_bob)
                  .status,
              404);

    // Bob's try comes first; that Ann can disconnect afterwards shows that it removed nothing.
    EXPECT_EQ(call("DELETE", "/calendar/google/disconnect?account_id=" + id, nullptr, &m_bob).status, 404);
    EXPECT_EQ(call("DELETE", "/calendar/google/disconnect?account_id=" + id).status, 204);
    EXPECT_EQ(call("GET", "/calendar/google/accounts").body, Json::array());
    EXPECT_EQ(call("GET", "/calendar/google/calendars").body, Json::array());
    EXPECT_EQ(call("GET", "/calendar/preferences").body.size(), 1u) << "choices are kept";
    // Connecting the same address again brings back the old id, and with it the preferences that
    // were kept.
    EXPECT_EQ(connect(), id);
}

class CalendarOffTest : public SignedInServerTest {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options = SignedInServerTest::serverOptions();
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_CALENDAR_STAND_IN"), QStringLiteral("0"));
        return options;
    }
};

// The lists have to stay empty arrays and not become errors, so a client can load its calendar
// screen as usual. Only the attempt to connect is told that the service is missing.
TEST_F(CalendarOffTest, ListsAreEmptyAndConnectIsUnavailable)
{
    EXPECT_EQ(callAs(m_ann, "GET", "/calendar/google/accounts").body, Json::array());
    EXPECT_EQ(callAs(m_ann, "GET", "/calendar/google/calendars").body, Json::array());
    const Reply connect = callAs(m_ann, "GET", "/calendar/google/connect");
    EXPECT_EQ(connect.status, 503);
    EXPECT_EQ(connect.body["message"], "Google Calendar is not available on this server.");
}

// The provider's change record on its own.
TEST(CalendarProvider, ChangesSinceATokenAndGoneTokens)
{
    // Declared before the database so that it is destroyed after it: the folder must not be
    // deleted while the file in it is open.
    QTemporaryDir folder;
    server::Database database(folder.path() + QStringLiteral("/store.sqlite"));
    server::calendar::StandInCalendarProvider provider(folder.path().toStdString());
    // The provider is handed the time with each call, so the test can age a token by days without
    // waiting.
    const std::int64_t now = instant("2026-03-02T07:00:00Z");
    provider.consent(database, "a@example.com", QTimeZone("Europe/Berlin"), now);

    const server::calendar::ChangeSet all = provider.listChanges(database, "a@example.com", "a@example.com", "", now);
    EXPECT_FALSE(all.gone);
    // The provider answers events as they are stored, rules and overrides included. Turning them
    // into single instances is left to the expansion.
    EXPECT_EQ(all.events.size(), 6u) << "five masters and one override";

    provider.putEvents(database, "a@example.com", "a@example.com",
                       "BEGIN:VEVENT\r\nUID:x\r\nDTSTART:20260303T100000Z\r\nEND:VEVENT\r\n");
    // With the token of the first read, only what was put since then comes back, not the six
    // events already known.
    const auto since = provider.listChanges(database, "a@example.com", "a@example.com", all.nextToken, now + 1000);
    ASSERT_EQ(since.events.size(), 1u);
    EXPECT_EQ(since.events[0].uid, "x");

    provider.cancelEvent(database, "a@example.com", "a@example.com", "x");
    const auto tombstone = provider.listChanges(database, "a@example.com", "a@example.com", since.nextToken, now + 2000);
    ASSERT_EQ(tombstone.events.size(), 1u);
    // A removed event is reported once more as cancelled, since a mirror that reads by token could
    // not otherwise tell a deletion from no change.
    EXPECT_TRUE(tombstone.events[0].cancelled);
    EXPECT_EQ(provider.listChanges(database, "a@example.com", "a@example.com", "", now + 3000).events.size(), 6u)
        << "a full read leaves gone events out";

    // The first two tokens are refused at the present time, so for their text; the third is
    // genuine but eight days old. In each case `gone` tells the caller to drop the token and read
    // everything again.
    for (const std::string &token : {std::string("garbage"), std::string("999.1"), all.nextToken}) {
        const std::int64_t at = token == all.nextToken ? now + 8LL * 24 * 3600 * 1000 : now;
        EXPECT_TRUE(provider.listChanges(database, "a@example.com", "a@example.com", token, at).gone) << token;
    }
}

TEST(CalendarExpansion, OverridesAndRulesInTheirZones)
{
    server::calendar::ExpansionWindow window;
    // From midnight on 29 March to midnight on 2 April in Berlin. The two ends are 23:00 and 22:00
    // UTC because summer time begins in that first night.
    window.fromMs = instant("2026-03-28T23:00:00Z");
    window.toMs = instant("2026-04-01T22:00:00Z");
    window.userZone = QTimeZone("Europe/Berlin");
    // A daily floating event read in the user's zone across the night its clocks move.
    const Json daily = server::calendar::expandEvents(
        {"BEGIN:VEVENT\r\nUID:d\r\nDTSTART:20260327T080000\r\nDURATION:PT1H\r\nRRULE:FREQ=DAILY;COUNT=5\r\nEND:VEVENT\r\n"},
        window);
    std::vector<std::string> starts;
    for (const Json &event : daily)
        starts.push_back(event["start"]["dateTime"].get<std::string>());
    // The five instances fall on 27 to 31 March. The first two lie before the window but still
    // count, so none is left for 1 April. The wall clock stays at 08:00, now at +02:00.
    EXPECT_EQ(starts, (std::vector<std::string>{"2026-03-29T08:00:00+02:00", "2026-03-30T08:00:00+02:00",
                                                "2026-03-31T08:00:00+02:00"}))
        << "COUNT ends the rule; the window cuts its start";
    const Json rdate = server::calendar::expandEvents(
        {"BEGIN:VEVENT\r\nUID:r\r\nDTSTART;VALUE=DATE:20260101\r\nRDATE;VALUE=DATE:20260330\r\nEND:VEVENT\r\n"}, window);
    ASSERT_EQ(rdate.size(), 1u) << rdate;
    // The event's own date, 1 January, is outside the window; only the added date falls inside. An
    // all-day instance has just the date in its id, and an added date makes the event a series
    // even without a rule.
    EXPECT_EQ(rdate[0]["id"], "r_20260330");
    EXPECT_EQ(rdate[0]["recurringEventId"], "r");
}

} // namespace
} // namespace server_tests::calendar
