// Habits over HTTP with the server's clock set by the test: the record with its computed today,
// create replays, validation, updates with their version check, 404 across users, check-ins and
// skips on their dates (the 422 texts, a tap just before midnight arriving after it, zones a day
// apart from the server's), clearing days and records, the records and day lists, reminders,
// reorder, the change feed and search.
#include "tests/server/account_client.h"

#include <QDateTime>
#include <QUuid>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace server_tests::habits {
namespace {

// Gives the plain hyphenated form without braces. A fresh id for each create matters, because
// sending a known id again is answered as a replay and makes nothing new.
std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// Gives milliseconds since the epoch, the form setClock sends as now_ms. The Z in the text keeps
// the result free of the test machine's zone.
std::int64_t instant(const char *isoUtc)
{
    return QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate).toMSecsSinceEpoch();
}

// The fifteen keys a client's create sends, every one each time.
Json createBody(const std::string &id, const std::string &title, Json extra = Json::object())
{
    // The base is a daily yes/no habit with a target of 1, valid as it stands, so a test changes
    // just the keys it is about.
    Json body{{"id", id},
              {"title", title},
              {"description", nullptr},
              {"habit_kind", "boolean"},
              {"schedule_type", "daily"},
              {"schedule_interval", nullptr},
              {"scheduled_weekdays", nullptr},
              {"period", "day"},
              {"period_target", 1.0},
              {"goal_direction", "at_least"},
              {"allow_multiple_per_day", false},
              {"unit", nullptr},
              {"week_start", nullptr},
              {"color", nullptr},
              {"icon", nullptr}};
    // Keys in `extra` replace the defaults of the same name and the rest stay, so
    // {"period_target", 8} changes the target alone.
    body.update(extra);
    return body;
}

// Compared by presence, since several of these may be null in a correct answer. The list mixes
// stored values with those worked out for today, such as today_value and current_streak.
const std::vector<std::string> habitKeys = {
    "id",          "user_id",      "title",       "description",  "habit_kind",
    "schedule_type", "schedule_interval", "scheduled_weekdays", "period", "period_target",
    "goal_direction", "allow_multiple_per_day", "unit", "week_start", "color",
    "icon",        "sort_order",   "archived_at", "version",      "created_at",
    "updated_at",  "today_value",  "today_skipped", "period_value", "period_complete",
    "is_expected_today", "last_checkin_at", "current_streak", "longest_streak", "reminders"};

// Wraps the server's routes in short helpers that act as m_ann unless another account is given.
// The usual order in a test is to set zone and clock first and create the habit after, because the
// habit's first day is taken from them.
class HabitRoutesTest : public SignedInServerTest {
protected:
    HabitRoutesTest() : SignedInServerTest(true) {}

    testing_support::TestServer::Options serverOptions() const override
    {
        // Starts from the base class's options and adds to them; building a new set here would
        // drop whatever the base needs to start the server.
        testing_support::TestServer::Options options = SignedInServerTest::serverOptions();
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1"));
        // The server's own zone plays no part.
        options.environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        return options;
    }

    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr,
               const Account *as = nullptr)
    {
        // A null `as` means m_ann, so a test names an account just where it matters.
        return callAs(as ? *as : m_ann, method, path, body);
    }
    // ASSERT ends this helper and not the calling test, though the failure is still reported. The
    // request goes through the bare client, without an account.
    void setClock(const char *isoUtc)
    {
        ASSERT_EQ(sendJson(*m_client, "POST", "/_test/clock", Json{{"now_ms", instant(isoUtc)}}).status, 200);
    }
    // The zone belongs to the account, so two users can be on different dates at the same server
    // time.
    void setZone(const char *zone, const Account *as = nullptr)
    {
        ASSERT_EQ(call("PATCH", "/users/me", Json{{"timezone", zone}}, as).status, 200);
    }
    std::string habitId(const std::string &title, Json extra = Json::object(), const Account *as = nullptr)
    {
        const Reply reply = call("POST", "/habits", createBody(uuid(), title, std::move(extra)), as);
        // EXPECT, because the function returns a value; the answer's body is printed to show why a
        // create was refused.
        EXPECT_EQ(reply.status, 201) << reply.body;
        return reply.body.value("id", std::string());
    }
    // With both arguments left out this is a plain tap: a null value and no date, which leaves the
    // server to take the user's today.
    Reply checkIn(const std::string &id, Json value = nullptr, Json date = nullptr)
    {
        Json body{{"value", std::move(value)}, {"note", nullptr}};
        // The key is left out altogether when no date is given, so the tests cover an absent date
        // and not a null one.
        if (!date.is_null())
            body["date"] = std::move(date);
        return call("POST", "/habits/" + id + "/checkin", body);
    }
    Json habit(const std::string &id) { return call("GET", "/habits/" + id).body; }
    // A missing "checkins" key would give null, which is not equal to an empty array. Comparing
    // with Json::array() therefore proves that the list was there and empty.
    Json records(const std::string &id) { return call("GET", "/habits/" + id + "/checkins/records").body["checkins"]; }
};

TEST_F(HabitRoutesTest, CreateAnswersTheFullRecordWithTodayAndListsIt)
{
    setClock("2024-06-10T12:00:00Z");
    const std::string id = uuid();
    // The spaces around the title are there to be trimmed: the answer must hold "Read".
    const Reply created = call("POST", "/habits", createBody(id, "  Read  ", Json{{"color", "#AABBCC"}}));
    ASSERT_EQ(created.status, 201) << created.body;
    for (const std::string &key : habitKeys)
        EXPECT_TRUE(created.body.contains(key)) << key;
    EXPECT_EQ(created.body["id"], id);
    EXPECT_EQ(created.body["title"], "Read");
    // The body sent week_start as null, and the answer fills in the week start that applies.
    EXPECT_EQ(created.body["week_start"], "monday");
    EXPECT_EQ(created.body["created_local_date"], "2024-06-10");
    EXPECT_EQ(created.body["version"], 1);
    // A new daily habit is due on the very day it is made, with a streak of 0 as nothing is done
    // yet.
    EXPECT_EQ(created.body["is_expected_today"], true);
    EXPECT_EQ(created.body["current_streak"], 0);
    EXPECT_EQ(created.body["reminders"], Json::array());

    const Reply list = call("GET", "/habits?include_archived=true&limit=10000");
    ASSERT_EQ(list.status, 200);
    ASSERT_EQ(list.body["habits"].size(), 1u);
    // Compares whole records, so the list and the create answer must agree on each field, the
    // computed ones included. A field added to one route alone fails here.
    EXPECT_EQ(list.body["habits"][0], created.body);
    EXPECT_EQ(send(*m_client, "GET", "/habits").status, 401) << "signed in only";
}

TEST_F(HabitRoutesTest, CreateWithAKnownIdReplaysAndAnotherUsersIdIsAConflict)
{
    const std::string id = uuid();
    ASSERT_EQ(call("POST", "/habits", createBody(id, "Walk")).status, 201);
    // A client that lost the first answer can send its create again. The 200 instead of 201 marks
    // the replay, and the stored title wins over the one sent this time.
    const Reply replay = call("POST", "/habits", createBody(id, "Walk, again"));
    EXPECT_EQ(replay.status, 200);
    EXPECT_EQ(replay.body["title"], "Walk");
    EXPECT_EQ(call("GET", "/habits").body["habits"].size(), 1u);
    // Ids are shared by all users. Bob's create is refused instead of replayed, so he isn't handed
    // another user's record.
    EXPECT_EQ(call("POST", "/habits", createBody(id, "Bob's"), &m_bob).status, 409);
}

TEST_F(HabitRoutesTest, CreateAndUpdateRefuseBadValuesNamingTheKey)
{
    struct Case {
        const char *key;
        Json value;
    };
    // Each row breaks one key and leaves the rest of the body valid, so the refusal can be put
    // down to that key. The values lie just outside the range or have the wrong type: weekday 8
    // after 7, interval 0 below 1, a string for a flag.
    const Case cases[] = {
        {"title", "   "},
        {"habit_kind", "count"},
        {"schedule_type", "hourly"},
        {"period", "year"},
        {"goal_direction", "exactly"},
        {"week_start", "tuesday"},
        {"schedule_interval", 0},
        {"scheduled_weekdays", Json::array({1, 8})},
        {"period_target", -1},
        {"allow_multiple_per_day", "yes"},
    };
    // The valid habit that the PUT half of each row tries to change.
    const std::string id = habitId("Stretch");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        const Reply created = call("POST", "/habits", createBody(uuid(), "Bad", Json{{c.key, c.value}}));
        EXPECT_EQ(created.status, 422);
        // rfind with position 0 looks at the start of the text alone, so this checks that the
        // message begins with the key's name.
        EXPECT_EQ(created.body["message"].get<std::string>().rfind(c.key, 0), 0u) << created.body;
        const Reply updated = call("PUT", "/habits/" + id, Json{{c.key, c.value}});
        EXPECT_EQ(updated.status, 422);
        EXPECT_EQ(updated.body["message"].get<std::string>().rfind(c.key, 0), 0u) << updated.body;
    }
    // Null clears a key such as the color, but the period must have a value, so null is refused
    // for it.
    EXPECT_EQ(call("PUT", "/habits/" + id, Json{{"period", nullptr}}).status, 422);
    // The one habit is "Stretch": none of the refused creates was stored.
    EXPECT_EQ(call("GET", "/habits").body["habits"].size(), 1u);
    // The version is unchanged, so none of the refused updates wrote anything.
    EXPECT_EQ(habit(id)["version"], 1);
}

TEST_F(HabitRoutesTest, UpdateWritesPresentKeysClearsNullsAndChecksTheVersion)
{
    const std::string id = habitId("Water", Json{{"habit_kind", "measurable"}, {"unit", "glasses"},
                                                 {"color", "#112233"}, {"period_target", 8}});
    // The weekdays are sent out of order and with 1 twice. They come back as 1, 3, 5, sorted and
    // without the repeat.
    const Reply updated = call("PUT", "/habits/" + id,
                               Json{{"title", "Drink water"}, {"color", nullptr},
                                    {"schedule_type", "weekdays"},
                                    {"scheduled_weekdays", Json::array({5, 1, 3, 1})},
                                    {"expected_version", 1}});
    ASSERT_EQ(updated.status, 200) << updated.body;
    EXPECT_EQ(updated.body["title"], "Drink water");
    EXPECT_TRUE(updated.body["color"].is_null());
    EXPECT_EQ(updated.body["unit"], "glasses") << "absent keys keep their value";
    EXPECT_EQ(updated.body["scheduled_weekdays"], Json::array({1, 3, 5}));
    // The version goes up by one for the whole request, not once for each key changed.
    EXPECT_EQ(updated.body["version"], 2);

    // The habit is at version 2, so an edit based on 1 is refused. The current record comes along
    // under "habit", which lets a client show or merge it without another request.
    const Reply stale = call("PUT", "/habits/" + id, Json{{"title", "Old"}, {"expected_version", 1}});
    EXPECT_EQ(stale.status, 409);
    EXPECT_EQ(stale.body["habit"]["title"], "Drink water");
    EXPECT_EQ(stale.body["habit"]["version"], 2);
    // Read back from the server to show that the refused title was not written.
    EXPECT_EQ(habit(id)["title"], "Drink water");
}

TEST_F(HabitRoutesTest, EveryHabitRouteAnswers404ForAnotherUsersOrAMissingHabit)
{
    const std::string bobs = habitId("Bob's", Json::object(), &m_bob);
    // An id that no record or reminder has, to fill the routes that need a second one.
    const std::string cid = uuid();
    struct Case {
        const char *method;
        std::string suffix;
        Json body;
    };
    // The bodies are well formed, so that a 404 comes from the habit in the path and a 422 can't
    // take its place.
    const Case cases[] = {
        {"GET", "", nullptr},
        {"PUT", "", Json{{"title", "Mine now"}}},
        {"DELETE", "", nullptr},
        {"POST", "/archive", nullptr},
        {"POST", "/unarchive", nullptr},
        {"POST", "/checkin", Json{{"value", nullptr}, {"note", nullptr}}},
        {"POST", "/skip", Json::object()},
        {"DELETE", "/skip", nullptr},
        {"DELETE", "/checkin", nullptr},
        {"DELETE", "/checkins/" + cid, nullptr},
        {"GET", "/checkins/records", nullptr},
        {"GET", "/checkins", nullptr},
        {"GET", "/reminders", nullptr},
        {"POST", "/reminders", Json{{"remind_at", "08:00"}}},
        {"DELETE", "/reminders/" + cid, nullptr},
    };
    // Sends each row with three ids: one of Bob's, one nobody has, and one that is no uuid. The
    // answer must be the same for all three, so that it doesn't reveal whether a habit exists for
    // someone else.
    for (const Case &c : cases)
        for (const std::string &id : {bobs, uuid(), std::string("not-a-uuid")}) {
            SCOPED_TRACE(std::string(c.method) + " " + id + c.suffix);
            EXPECT_EQ(call(c.method, "/habits/" + id + c.suffix, c.body).status, 404);
        }
    // Read as Bob. Title, version and today's value show that the update, archive and check-in
    // attempts left no trace.
    const Json kept = call("GET", "/habits/" + bobs, nullptr, &m_bob).body;
    EXPECT_EQ(kept["title"], "Bob's");
    EXPECT_EQ(kept["version"], 1);
    EXPECT_EQ(kept["today_value"], 0.0);
}

TEST_F(HabitRoutesTest, ArchiveUnarchiveAndDeleteWithItsRecords)
{
    const std::string id = habitId("Floss");
    // This check-in is the history that has to be gone once the habit is deleted and made again
    // below.
    ASSERT_EQ(checkIn(id).status, 201);
    const Reply archived = call("POST", "/habits/" + id + "/archive");
    ASSERT_EQ(archived.status, 200);
    EXPECT_TRUE(archived.body["archived_at"].is_string());
    EXPECT_EQ(archived.body["is_expected_today"], false);
    // The plain list, with no include_archived in the query, still holds the habit.
    EXPECT_EQ(call("GET", "/habits").body["habits"].size(), 1u) << "archived habits are listed";
    EXPECT_TRUE(call("POST", "/habits/" + id + "/unarchive").body["archived_at"].is_null());

    // Deleting also frees the id: the create further down answers 201 as for a new habit, not the
    // 200 of a replay.
    ASSERT_EQ(call("DELETE", "/habits/" + id).status, 204);
    EXPECT_EQ(call("GET", "/habits/" + id).status, 404);
    EXPECT_EQ(call("GET", "/habits").body["habits"], Json::array());
    // The same id made again starts with no history.
    ASSERT_EQ(call("POST", "/habits", createBody(id, "Floss")).status, 201);
    EXPECT_EQ(records(id), Json::array());
}

TEST_F(HabitRoutesTest, CheckInDatesAreCheckedAgainstTodayAndTheHabitsFirstDay)
{
    // The habit is made on the day that is also today, so 06-10 is the one date that can be
    // checked in. The days on either side are refused for different reasons.
    setClock("2024-06-10T12:00:00Z");
    const std::string id = habitId("Run", Json{{"habit_kind", "measurable"}, {"period_target", 5}});
    struct Case {
        Json value;
        Json date;
        int status;
        // Null where the text is not pinned and the status alone is checked.
        const char *message;
    };
    // A date that is not a proper calendar date gets 400, and a proper one outside the habit's
    // days gets 422 with its text. Amounts must be numbers above zero, so 0, -2 and the string "3"
    // are refused.
    const Case cases[] = {
        {nullptr, "2024-06-11", 422, "That day hasn't come yet"},
        {nullptr, "2024-06-09", 422, "That day is before this habit began"},
        {nullptr, "2024-6-10", 400, nullptr},
        {nullptr, "2024-02-30", 400, nullptr},
        {0, nullptr, 422, nullptr},
        {-2, nullptr, 422, nullptr},
        {"3", nullptr, 422, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.dump() + " " + c.date.dump());
        const Reply reply = checkIn(id, c.value, c.date);
        EXPECT_EQ(reply.status, c.status) << reply.body;
        if (c.message)
            EXPECT_EQ(reply.body["message"], c.message);
    }
    // A refused check-in must leave no record behind, which also means the next one starts from an
    // empty day.
    EXPECT_EQ(records(id), Json::array());
    const Reply ok = checkIn(id, 2.5, "2024-06-10");
    ASSERT_EQ(ok.status, 201) << ok.body;
    EXPECT_EQ(ok.body["checkin"]["local_date"], "2024-06-10");
    EXPECT_EQ(ok.body["checkin"]["value"], 2.5);
    EXPECT_TRUE(ok.body.contains("gamification"));
    EXPECT_EQ(ok.body["habit"]["today_value"], 2.5);
    // 2.5 is half of the target of 5.
    EXPECT_EQ(ok.body["habit"]["period_complete"], false);
}

TEST_F(HabitRoutesTest, AYesNoHabitTakesOneCheckInADayAMeasurableOneEvery)
{
    const std::string simple = habitId("Meditate");
    const Reply first = checkIn(simple);
    // The value was sent as null and counts as 1 for a yes/no habit.
    ASSERT_EQ(first.status, 201);
    const Reply second = checkIn(simple);
    // A repeated tap answers 200 with the first record instead of adding another, so a client may
    // send it twice and today's value stays at 1.
    EXPECT_EQ(second.status, 200);
    EXPECT_EQ(second.body["checkin"]["id"], first.body["checkin"]["id"]);
    EXPECT_EQ(records(simple).size(), 1u);
    EXPECT_EQ(second.body["habit"]["today_value"], 1.0);
    EXPECT_EQ(second.body["habit"]["is_expected_today"], false);

    const std::string measured = habitId("Pages", Json{{"habit_kind", "measurable"}, {"period_target", 10}});
    ASSERT_EQ(checkIn(measured, 4).status, 201);
    // A measurable habit adds up instead: 4 + 6 = 10, which just meets the target.
    const Reply more = checkIn(measured, 6);
    ASSERT_EQ(more.status, 201);
    EXPECT_EQ(more.body["habit"]["today_value"], 10.0);
    EXPECT_EQ(more.body["habit"]["period_complete"], true);
}

TEST_F(HabitRoutesTest, ASkipKeepsTheDaysValuesAndACheckInLiftsTheSkip)
{
    const std::string id = habitId("Steps", Json{{"habit_kind", "measurable"}, {"period_target", 8}});
    ASSERT_EQ(checkIn(id, 3).status, 201);
    const Reply skipped = call("POST", "/habits/" + id + "/skip", Json::object());
    ASSERT_EQ(skipped.status, 201) << skipped.body;
    // A skip is stored as a check-in record of its own with the skipped flag, beside the day's
    // values and not in place of them.
    EXPECT_EQ(skipped.body["checkin"]["skipped"], true);
    EXPECT_EQ(skipped.body["habit"]["today_skipped"], true);
    EXPECT_EQ(skipped.body["habit"]["today_value"], 3.0);
    // 3 is short of the target of 8, so it is the skip that ends today's expectation.
    EXPECT_EQ(skipped.body["habit"]["is_expected_today"], false);
    EXPECT_EQ(call("POST", "/habits/" + id + "/skip", Json::object()).body["checkin"]["id"],
              skipped.body["checkin"]["id"]) << "a second skip answers the first";

    // The skip's own record can be deleted alone.
    const std::string skipId = skipped.body["checkin"]["id"];
    // This route answers with the habit itself at the top level, while check-ins and skips wrap it
    // under "habit".
    const Reply unskipped = call("DELETE", "/habits/" + id + "/checkins/" + skipId);
    ASSERT_EQ(unskipped.status, 200);
    EXPECT_EQ(unskipped.body["today_skipped"], false);
    EXPECT_EQ(unskipped.body["today_value"], 3.0);

    // By its day alone (a skip queued offline has no record id yet): the values stay.
    ASSERT_EQ(call("POST", "/habits/" + id + "/skip", Json::object()).status, 201);
    // The date can't be read, so the request is refused and the skip stays for the next call to
    // remove. Without a date that call means today.
    EXPECT_EQ(call("DELETE", "/habits/" + id + "/skip?date=June").status, 400);
    const Reply byDay = call("DELETE", "/habits/" + id + "/skip");
    ASSERT_EQ(byDay.status, 200) << byDay.body;
    EXPECT_EQ(byDay.body["today_skipped"], false);
    EXPECT_EQ(byDay.body["today_value"], 3.0);
    // What remains is the check-in of 3; both skips are gone.
    EXPECT_EQ(records(id).size(), 1u);

    ASSERT_EQ(call("POST", "/habits/" + id + "/skip", Json::object()).status, 201);
    const Reply after = checkIn(id, 1);
    EXPECT_EQ(after.body["habit"]["today_skipped"], false);
    // 3 from before the skip plus 1 now. The skip's record is removed by the check-in, so two
    // records remain.
    EXPECT_EQ(after.body["habit"]["today_value"], 4.0);
    EXPECT_EQ(records(id).size(), 2u);
}

TEST_F(HabitRoutesTest, ClearingADayRemovesEveryRecordOfItAndOnlyThatDay)
{
    // The habit is made two days before the clock's later date, because a check-in for 06-11 is
    // refused if the habit began after it.
    setClock("2024-06-10T12:00:00Z");
    const std::string id = habitId("Push-ups", Json{{"habit_kind", "measurable"}, {"period_target", 20}});
    setClock("2024-06-12T12:00:00Z");
    ASSERT_EQ(checkIn(id, 5, "2024-06-11").status, 201);
    ASSERT_EQ(checkIn(id, 5, "2024-06-11").status, 201);
    ASSERT_EQ(checkIn(id, 7).status, 201);
    ASSERT_EQ(call("POST", "/habits/" + id + "/skip", Json::object()).status, 201);

    // A malformed date must be refused and not taken as absent, since an absent date clears today.
    EXPECT_EQ(call("DELETE", "/habits/" + id + "/checkin?date=2024-6-11").status, 400);
    // Both records of 06-11 go. The answer still describes today, with its 7, and today's check-in
    // and skip are the two records left.
    const Reply cleared = call("DELETE", "/habits/" + id + "/checkin?date=2024-06-11");
    ASSERT_EQ(cleared.status, 200) << cleared.body;
    EXPECT_EQ(cleared.body["today_value"], 7.0);
    EXPECT_EQ(records(id).size(), 2u);
    // Without a date the day cleared is today, and the skip goes along with the value.
    const Reply today = call("DELETE", "/habits/" + id + "/checkin");
    EXPECT_EQ(today.body["today_value"], 0.0);
    EXPECT_EQ(today.body["today_skipped"], false);
    EXPECT_EQ(records(id), Json::array());
    // The habit exists here and belongs to the caller, so this 404 is about the record.
    EXPECT_EQ(call("DELETE", "/habits/" + id + "/checkins/" + uuid()).status, 404);
}

TEST_F(HabitRoutesTest, RecordsComeNewestFirstAndDaysWithTheirTotals)
{
    setClock("2024-06-01T12:00:00Z");
    const std::string id = habitId("Swim", Json{{"habit_kind", "measurable"}, {"period_target", 3}});
    setClock("2024-06-05T12:00:00Z");
    // Entered out of date order and with 06-02 twice, so that sorting by date and sorting by time
    // of entry give different lists.
    ASSERT_EQ(checkIn(id, 1, "2024-06-02").status, 201);
    ASSERT_EQ(checkIn(id, 2, "2024-06-04").status, 201);
    ASSERT_EQ(checkIn(id, 2, "2024-06-02").status, 201);
    ASSERT_EQ(call("POST", "/habits/" + id + "/skip", Json{{"date", "2024-06-03"}}).status, 201);

    const Json all = records(id);
    ASSERT_EQ(all.size(), 4u);
    std::vector<std::string> dates;
    for (const Json &record : all)
        dates.push_back(record["local_date"]);
    // The day a record is for decides its place, not when it was sent: 06-04 comes first although
    // 06-02 and 06-03 were entered after it.
    EXPECT_EQ(dates, (std::vector<std::string>{"2024-06-04", "2024-06-03", "2024-06-02", "2024-06-02"}));
    EXPECT_EQ(all[2]["value"], 2.0) << "the later record of a day first";

    // Both ends of the range are included and the days come oldest first, the reverse of the
    // records. 06-04 has a check-in but lies outside.
    const Json days = call("GET", "/habits/" + id + "/checkins?from=2024-06-02&to=2024-06-03").body["days"];
    ASSERT_EQ(days.size(), 2u);
    // 1 + 2 = 3 meets the target, though neither check-in does so alone.
    EXPECT_EQ(days[0], (Json{{"day", "2024-06-02"}, {"total", 3.0}, {"complete", true}}));
    // A skipped day is listed, but with a total of 0 and not complete.
    EXPECT_EQ(days[1], (Json{{"day", "2024-06-03"}, {"total", 0.0}, {"complete", false}}));
    EXPECT_EQ(call("GET", "/habits/" + id + "/checkins/records?from=2024-06-04").body["checkins"].size(), 1u);
    EXPECT_EQ(call("GET", "/habits/" + id + "/checkins?from=junk").status, 400);
}

// A quit habit's clean days are its successes: every day from its creation up to today comes
// back, a slip over the limit as the one day not complete, and a range never reaches past either.
TEST_F(HabitRoutesTest, AQuitHabitsDaysIncludeItsCleanDays)
{
    setClock("2024-06-01T12:00:00Z");
    const std::string id = habitId("No sugar", Json{{"goal_direction", "at_most"}, {"period_target", 1}});
    setClock("2024-06-05T12:00:00Z");
    // 1 is exactly the limit and still a success; 2 on the next day is over it.
    ASSERT_EQ(checkIn(id, 1, "2024-06-02").status, 201);
    ASSERT_EQ(checkIn(id, 2, "2024-06-03").status, 201);

    struct Case {
        std::string query;
        std::vector<std::string> days;
    };
    // With no range the days run from creation to today. The second row asks for more on both
    // sides and is cut to the same five days, and the last one ends before creation and gives
    // none.
    const std::vector<Case> cases = {
        {"", {"2024-06-01", "2024-06-02", "2024-06-03", "2024-06-04", "2024-06-05"}},
        {"?from=2024-05-20&to=2024-06-30", {"2024-06-01", "2024-06-02", "2024-06-03", "2024-06-04", "2024-06-05"}},
        {"?from=2024-06-03&to=2024-06-04", {"2024-06-03", "2024-06-04"}},
        {"?to=2024-05-31", {}},
    };
    for (const Case &c : cases) {
        const Json days = call("GET", "/habits/" + id + "/checkins" + c.query).body["days"];
        std::vector<std::string> keys;
        for (const Json &day : days)
            keys.push_back(day["day"]);
        EXPECT_EQ(keys, c.days) << c.query;
        // 06-01, 06-04 and 06-05 have no record at all, yet must come back with total 0 and
        // complete. A list built from stored records alone would miss them.
        for (const Json &day : days) {
            const bool slipOver = day["day"] == "2024-06-03";
            EXPECT_EQ(day["complete"], !slipOver) << c.query << " " << day;
            EXPECT_EQ(day["total"], day["day"] == "2024-06-02" ? 1.0 : slipOver ? 2.0 : 0.0) << day;
        }
    }
}

// The client sends the day the tap was made on; the request reaching the server after its
// midnight still books that day, and today has moved on.
TEST_F(HabitRoutesTest, ATapAtMidnightLandsOnTheDayItWasMadeOn)
{
    // Set before the habit is made, so that its first day is counted in Berlin's dates.
    setZone("Europe/Berlin");
    setClock("2024-05-31T12:00:00Z");
    const std::string id = habitId("Journal");
    setClock("2024-06-01T22:00:05Z"); // 00:00:05 on 06-02 in Berlin
    // For the server this date is already yesterday. It is accepted because it is not before the
    // habit's first day.
    const Reply tap = checkIn(id, nullptr, "2024-06-01");
    ASSERT_EQ(tap.status, 201) << tap.body;
    EXPECT_EQ(tap.body["checkin"]["local_date"], "2024-06-01");
    // The value went to 06-01, so the new day is empty and the habit is expected again.
    EXPECT_EQ(tap.body["habit"]["today_value"], 0.0);
    EXPECT_EQ(tap.body["habit"]["is_expected_today"], true);
    EXPECT_EQ(tap.body["habit"]["current_streak"], 1) << "yesterday counts, today is still open";
}

// With the server in UTC, a user fourteen hours ahead already has tomorrow's date and one eleven
// hours behind still has yesterday's.
TEST_F(HabitRoutesTest, TodayIsTheUsersDateNotTheServers)
{
    // Both habits are made a month early, which keeps the rule about the first day out of the
    // checks below.
    setClock("2024-05-01T12:00:00Z");
    setZone("Pacific/Kiritimati");
    setZone("Pacific/Pago_Pago", &m_bob);
    const std::string ahead = habitId("Ahead");
    const std::string behind = habitId("Behind", Json::object(), &m_bob);
    setClock("2024-06-01T10:00:00Z");
    // 10:00Z is midnight at the start of 06-02 in Kiritimati, so a check-in without a date lands
    // one day ahead of UTC.
    const Reply early = checkIn(ahead);
    EXPECT_EQ(early.body["checkin"]["local_date"], "2024-06-02");
    // 06-01 is the date in UTC, but for Bob, eleven hours behind, it is 23:00 on 05-31 and the
    // date is still to come.
    const Reply late = call("POST", "/habits/" + behind + "/checkin",
                            Json{{"value", nullptr}, {"note", nullptr}, {"date", "2024-06-01"}}, &m_bob);
    EXPECT_EQ(late.status, 422);
    EXPECT_EQ(late.body["message"], "That day hasn't come yet");
    EXPECT_EQ(call("POST", "/habits/" + behind + "/checkin", Json{{"value", nullptr}}, &m_bob)
                  .body["checkin"]["local_date"],
              "2024-05-31");
}

TEST_F(HabitRoutesTest, StreaksFollowTheDaysCheckedIn)
{
    setClock("2024-06-01T12:00:00Z");
    const std::string id = habitId("Read");
    setClock("2024-06-05T12:00:00Z");
    // The days are booked after the fact, from the second day up to yesterday; the streak comes
    // from these dates and not from when the requests arrive.
    for (const char *date : {"2024-06-02", "2024-06-03", "2024-06-04"})
        ASSERT_EQ(checkIn(id, nullptr, date).status, 201);
    Json state = habit(id);
    // Three days up to yesterday, with 06-05 still open and breaking nothing.
    EXPECT_EQ(state["current_streak"], 3);
    EXPECT_EQ(state["longest_streak"], 3);
    EXPECT_TRUE(state["last_checkin_at"].is_string());
    // By 06-07 both 06-05 and 06-06 have passed without a check-in. The current streak falls to 0,
    // while the longest keeps the earlier run.
    setClock("2024-06-07T12:00:00Z");
    state = habit(id);
    EXPECT_EQ(state["current_streak"], 0);
    EXPECT_EQ(state["longest_streak"], 3);
}

TEST_F(HabitRoutesTest, RemindersAreKeptByTimeOncePerTime)
{
    const std::string id = habitId("Vitamins");
    struct Case {
        Json given;
        int status;
        // The time as stored and sent back, or null for a row that must be refused.
        const char *kept;
    };
    // Seconds are dropped: 07:30:15 is kept as 07:30:00, so the following 07:30 is the same time
    // and answers 200. Refused are an unpadded hour, times past the end of the day or the hour,
    // and values that are no text.
    const Case cases[] = {
        {"21:00", 201, "21:00:00"},  {"07:30:15", 201, "07:30:00"}, {"07:30", 200, "07:30:00"},
        {"7:30", 422, nullptr},      {"24:00", 422, nullptr},       {"08:60", 422, nullptr},
        {830, 422, nullptr},         {nullptr, 422, nullptr},
    };
    // Holds the id of the first 07:30 reminder. The rows run in order, so the repeat can be
    // compared with it and the deletion below can use it.
    std::string morning;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.given.dump());
        const Reply reply = call("POST", "/habits/" + id + "/reminders", Json{{"remind_at", c.given}});
        EXPECT_EQ(reply.status, c.status) << reply.body;
        if (c.kept) {
            EXPECT_EQ(reply.body["remind_at"], c.kept);
            EXPECT_EQ(reply.body["habit_id"], id);
            // Wrapped in a std::string so that the text is compared and not two pointers.
            if (std::string(c.kept) == "07:30:00") {
                if (morning.empty())
                    morning = reply.body["id"];
                EXPECT_EQ(reply.body["id"], morning) << "a repeated time answers the first";
            }
        } else {
            EXPECT_EQ(reply.body["message"].get<std::string>().rfind("remind_at", 0), 0u);
        }
    }
    const Json list = call("GET", "/habits/" + id + "/reminders").body;
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), 2u);
    // Sorted by time of day: 21:00 was added first but comes last.
    EXPECT_EQ(list[0]["remind_at"], "07:30:00");
    EXPECT_EQ(list[1]["remind_at"], "21:00:00");
    // The habit's record carries the same list in the same order as the route of its own.
    EXPECT_EQ(habit(id)["reminders"], list);

    ASSERT_EQ(call("DELETE", "/habits/" + id + "/reminders/" + morning).status, 204);
    // A second deletion finds nothing and says so with 404, and the other reminder stays.
    EXPECT_EQ(call("DELETE", "/habits/" + id + "/reminders/" + morning).status, 404);
    EXPECT_EQ(call("GET", "/habits/" + id + "/reminders").body.size(), 1u);
}

TEST_F(HabitRoutesTest, ReorderNumbersTheListedHabitsAndPassesOverOthers)
{
    const std::string a = habitId("A");
    const std::string b = habitId("B");
    const std::string c = habitId("C");
    const std::string bobs = habitId("Bob's", Json::object(), &m_bob);
    // Sends a missing id and one of Bob's between Ann's own. Both are passed over without failing
    // the request, yet they keep their places in the numbering.
    ASSERT_EQ(call("POST", "/habits/reorder", Json{{"habit_ids", Json::array({c, uuid(), bobs, a})}}).status, 204);
    const Json list = call("GET", "/habits").body["habits"];
    std::vector<std::pair<std::string, std::int64_t>> order;
    for (const Json &h : list)
        order.emplace_back(h["title"], h["sort_order"]);
    // The number is the position in the list sent: C is 0 and A is 3, with 1 and 2 used up by the
    // ids passed over. B was not listed and has 1, so it sorts between them.
    EXPECT_EQ(order, (std::vector<std::pair<std::string, std::int64_t>>{{"C", 0}, {"B", 1}, {"A", 3}}))
        << list;
    // Bob's habit stood at position 2 in the list and still has 0, so the request did not reach
    // it.
    EXPECT_EQ(call("GET", "/habits/" + bobs, nullptr, &m_bob).body["sort_order"], 0);

    // If a reorder raised the version, a client with an edit open would get a conflict for moving
    // a habit.
    const Reply edit = call("PUT", "/habits/" + a, Json{{"title", "A!"}, {"expected_version", 1}});
    EXPECT_EQ(edit.status, 200) << "a reorder is no edit: the version read before it still saves";
}

TEST_F(HabitRoutesTest, WritesReachTheChangeFeedAndSearch)
{
    const std::string id = habitId("Practise the violin");
    ASSERT_EQ(checkIn(id).status, 201);
    // since=0 asks for the changes from the beginning. The check-in must show up under a key of
    // its own, apart from the habit.
    const Json changes = call("GET", "/sync/changes?since=0").body["changes"];
    EXPECT_TRUE(changes.contains("habits")) << changes;
    EXPECT_TRUE(changes.contains("habit_checkins")) << changes;

    const Json results = call("GET", "/search?q=violin").body["results"];
    // Looks for the habit by its id instead of by position, so other results for the same word
    // don't matter.
    const auto found = std::find_if(results.begin(), results.end(),
                                    [&](const Json &r) { return r.value("id", std::string()) == id; });
    // ASSERT, because the next line reads through the iterator and must not run at the end of the
    // list.
    ASSERT_NE(found, results.end()) << results;
    EXPECT_EQ((*found)["entity_type"], "habit");
    ASSERT_EQ(call("DELETE", "/habits/" + id).status, 204);
    // The same query again after the deletion, to show that the habit leaves the search results as
    // well.
    const Json after = call("GET", "/search?q=violin").body["results"];
    EXPECT_TRUE(std::none_of(after.begin(), after.end(),
                             [&](const Json &r) { return r.value("id", std::string()) == id; }));
}

} // namespace
} // namespace server_tests::habits
