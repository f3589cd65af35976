// The statistics over HTTP in the user's own days: local days and hours through the clock
// changes, streaks, the busiest hour and day, the projects and areas, what never counts (another
// user's tasks, deleted and scratch-pad notes) and the refusals.
#include "tests/server/account_client.h"

#include <QDateTime>
#include <QUuid>
#include <gtest/gtest.h>

#include <string>

namespace server_tests::analytics {
namespace {

std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

// The trailing Z makes Qt read the text as UTC, so the result does not depend on the zone of the
// machine running the tests.
std::int64_t msOf(const char *iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch();
}

// Tests drive the server's clock and write tasks at chosen instants, then read the statistics
// back. The user lives in Berlin while the server process runs in UTC, so a day cut in the wrong
// zone shows up as a wrong count.
class AnalyticsRoutesTest : public SignedInServerTest {
protected:
    AnalyticsRoutesTest() : SignedInServerTest(true) {}

    testing_support::TestServer::Options serverOptions() const override
    {
        testing_support::TestServer::Options options = SignedInServerTest::serverOptions();
        // The tests need the /_test routes for the clock and the seeded history. The base options
        // are extended, not replaced, so whatever else the base sets up stays.
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1"));
        options.environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        return options;
    }

    void SetUp() override
    {
        SignedInServerTest::SetUp();
        // A failed ASSERT in the base SetUp leaves just that function, so this one has to stop by
        // itself before it uses Ann's account.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(get("PATCH", "/users/me", Json{{"timezone", "Europe/Berlin"}}).status, 200);
    }

    // Sends any method as Ann, not just GET; read() is the one that insists on a 200.
    Reply get(const std::string &method, const std::string &path, const Json &body = nullptr)
    {
        return callAs(m_ann, method, path, body);
    }
    Json read(const std::string &path)
    {
        const Reply reply = get("GET", path);
        EXPECT_EQ(reply.status, 200) << path << ": " << reply.body;
        return reply.body;
    }
    // The time stays in force for later requests until it is set again. The ASSERT ends this
    // helper but not the calling test.
    void setClock(const char *iso)
    {
        ASSERT_EQ(sendJson(*m_client, "POST", "/_test/clock", Json{{"now_ms", msOf(iso)}}).status, 200);
    }
    // A task made at the clock's now, completed at `completedAt` when given.
    std::string task(Json completedAt = nullptr, Json extra = Json::object(), const Account *as = nullptr)
    {
        Json body = extra;
        // Written after `extra` is copied, so id, title and completed_at win over keys of the same
        // name in it. A null completed_at makes an open task.
        body["id"] = uuid();
        body["title"] = "t";
        body["completed_at"] = std::move(completedAt);
        const Reply reply = callAs(as ? *as : m_ann, "POST", "/tasks", body);
        EXPECT_EQ(reply.status, 201) << reply.body;
        return body["id"];
    }
    // A task made and completed at one instant, the clock set there first.
    void doneAt(const char *iso)
    {
        // The clock goes first so that the creation time, which the request does not carry, falls
        // on the same instant as the completion.
        setClock(iso);
        task(iso);
    }
};

TEST_F(AnalyticsRoutesTest, DaysAndHoursAreTheUsersOwnAcrossTheClockChange)
{
    // Berlin moves to summer time at 02:00 on 29 March 2026: 21:30 UTC that night is 23:30 on
    // the 29th, 22:30 UTC is already 00:30 on the 30th.
    doneAt("2026-03-29T21:30:00Z");
    doneAt("2026-03-29T22:30:00Z");
    setClock("2026-03-30T10:00:00Z");
    // It is noon on the 30th in Berlin, so three days ending today are the 28th, 29th and 30th,
    // oldest first.
    const Json history = read("/analytics/history/tasks?days=3");
    ASSERT_EQ(history["data"].size(), 3u);
    EXPECT_EQ(history["data"][0]["date"], "2026-03-28T00:00:00+01:00");
    // Each date is a local midnight with the offset valid at that moment. On the 29th midnight
    // comes before the change at 02:00, so it still has +01:00; the 30th has +02:00.
    EXPECT_EQ(history["data"][1]["date"], "2026-03-29T00:00:00+01:00");
    EXPECT_EQ(history["data"][2]["date"], "2026-03-30T00:00:00+02:00");
    EXPECT_EQ(history["data"][1]["completed"], 1);
    EXPECT_EQ(history["data"][2]["completed"], 1);
    EXPECT_EQ(history["data"][0]["completed"], 0);

    const Json patterns = read("/analytics/time-patterns?range=week");
    // Local hours: 21:30 UTC counts in hour 23 and 22:30 UTC in hour 0. The daily list starts with
    // Sunday at index 0.
    EXPECT_EQ(patterns["hourly"][23]["tasks_completed"], 1);
    EXPECT_EQ(patterns["hourly"][0]["tasks_completed"], 1);
    EXPECT_EQ(patterns["daily"][0]["day_name"], "Sunday");
    EXPECT_EQ(patterns["daily"][0]["tasks_completed"], 1); // the 29th was a Sunday
    EXPECT_EQ(patterns["daily"][1]["tasks_completed"], 1);
    EXPECT_EQ(patterns["period"]["start"], "2026-03-24T00:00:00+01:00");

    // The week is seven local days with today: the 24th to the 30th, both completions in it.
    const Json stats = read("/analytics/stats?range=week");
    EXPECT_EQ(stats["tasks"]["completed"], 2);
    EXPECT_EQ(stats["engagement"]["active_days"], 2);
    // Divided by the seven days of the range, not by the two active ones.
    EXPECT_DOUBLE_EQ(stats["tasks"]["avg_per_day"].get<double>(), 2.0 / 7.0);
}

TEST_F(AnalyticsRoutesTest, AStreakEndingYesterdayCountsUntilADayIsMissed)
{
    // The 3rd and 4th are empty, so the runs are 1 to 2 May and 5 to 7 May. The second completion
    // on the 6th does not lengthen the run but makes that the best day.
    for (const char *at : {"2026-05-01T10:00:00Z", "2026-05-02T10:00:00Z", // a run of two
                           "2026-05-05T10:00:00Z", "2026-05-06T10:00:00Z", "2026-05-06T11:00:00Z",
                           "2026-05-07T21:00:00Z"}) // 23:00 in Berlin: still the 7th
        doneAt(at);
    // Nothing is done yet on the 8th; the run that ended on the 7th still counts as current, with
    // 3 days.
    setClock("2026-05-08T09:00:00Z");
    Json streaks = read("/analytics/streaks");
    EXPECT_EQ(streaks["daily_completion"]["current"], 3);
    EXPECT_EQ(streaks["daily_completion"]["longest"], 3);
    EXPECT_EQ(streaks["daily_completion"]["last_activity"], "2026-05-07T00:00:00+02:00");
    EXPECT_EQ(streaks["best_day_date"], "2026-05-06T00:00:00+02:00");
    EXPECT_EQ(streaks["best_day_count"], 2);

    // Completing today carries it on; the kept reply gives way to the change.
    task("2026-05-08T09:00:00Z");
    streaks = read("/analytics/streaks");
    EXPECT_EQ(streaks["daily_completion"]["current"], 4);
    EXPECT_EQ(streaks["daily_completion"]["longest"], 4);

    // The last completion was on the 8th and the 9th went by empty, so the current run is 0 on the
    // 10th.
    setClock("2026-05-10T09:00:00Z");
    EXPECT_EQ(read("/analytics/streaks")["daily_completion"]["current"], 0);
}

TEST_F(AnalyticsRoutesTest, TiesGoToTheEarliestAndThePeakNeedsTenCompletions)
{
    // One at 09:xx and one at 15:xx Berlin time (UTC+2), on a Monday and a Wednesday.
    doneAt("2026-06-03T13:10:00Z");
    // The earlier instant is stored second, so a tie settled by insertion order would give 15 and
    // Wednesday instead of 9 and Monday.
    doneAt("2026-06-01T07:10:00Z");
    setClock("2026-06-04T12:00:00Z");
    Json patterns = read("/analytics/time-patterns?range=week");
    EXPECT_EQ(patterns["most_productive_hour"], 9);
    EXPECT_EQ(patterns["most_productive_day"], 1);
    // Two completions are below the ten that the window needs.
    EXPECT_TRUE(patterns["peak_productivity_window"].is_null());
    // Cells without completions are left out, and the rest follow day and then hour.
    EXPECT_EQ(patterns["rhythm"], (Json::array({{{"day_of_week", 1}, {"hour", 9}, {"tasks_completed", 1}},
                                                {{"day_of_week", 3}, {"hour", 15}, {"tasks_completed", 1}}})));

    // Eight more late at night: the best three hours wrap past midnight.
    for (const char *at : {"2026-06-02T21:05:00Z", "2026-06-02T21:15:00Z", "2026-06-02T22:05:00Z",
                           "2026-06-02T22:15:00Z", "2026-06-02T23:05:00Z", "2026-06-02T23:15:00Z",
                           "2026-06-03T21:05:00Z", "2026-06-03T22:05:00Z"})
        doneAt(at);
    // doneAt left the clock at the last completion, so now is put back before reading.
    setClock("2026-06-04T12:00:00Z");
    patterns = read("/analytics/time-patterns?range=week");
    // In local time hour 23 has three of the new ones, hour 0 three and hour 1 two: eight of the
    // ten. The window is named by its first hour and the hour after its last.
    EXPECT_EQ(patterns["peak_productivity_window"], "11 PM\u20132 AM");
}

TEST_F(AnalyticsRoutesTest, AnEmptyAccountHasNothingToMeasure)
{
    const Json streaks = read("/analytics/streaks");
    EXPECT_EQ(streaks["daily_completion"], (Json{{"current", 0}, {"longest", 0}, {"last_activity", nullptr}}));
    EXPECT_EQ(streaks["best_day_count"], 0);
    EXPECT_TRUE(streaks["best_day_date"].is_null());
    EXPECT_EQ(read("/analytics/projects?range=all")["total_projects"], 0);
    EXPECT_EQ(read("/analytics/areas?range=all")["total_areas"], 0);
    const Json patterns = read("/analytics/time-patterns?range=year");
    EXPECT_TRUE(patterns["most_productive_hour"].is_null());
    EXPECT_TRUE(patterns["most_productive_day"].is_null());
    // All 24 hours and seven days are present even without data, so a reader can index them
    // without checking.
    EXPECT_EQ(patterns["hourly"].size(), 24u);
    EXPECT_EQ(patterns["daily"].size(), 7u);
    EXPECT_EQ(read("/analytics/history/tasks?days=7")["data"].size(), 7u);
}

TEST_F(AnalyticsRoutesTest, RefusesWhatItCannotRead)
{
    struct Case {
        const char *path;
        int status;
    };
    // The day count runs from 1 to 1826 inclusive. Range names are matched by case, and an empty
    // range is an error, not a default.
    for (const Case &c : {Case{"/analytics/history/tasks?days=0", 400}, Case{"/analytics/history/tasks?days=1827", 400},
                          Case{"/analytics/history/tasks?days=two", 400}, Case{"/analytics/stats?range=decade", 400},
                          Case{"/analytics/time-patterns?range=decade", 400}, Case{"/analytics/projects?range=", 400},
                          Case{"/analytics/areas?range=Week", 400}, Case{"/analytics/history/tasks?days=1", 200},
                          Case{"/analytics/history/tasks?days=1826", 200}})
        EXPECT_EQ(get("GET", c.path).status, c.status) << c.path;
    EXPECT_EQ(read("/analytics/history/tasks?days=1826")["data"].size(), 1826u);
    EXPECT_EQ(send(*m_client, "GET", "/analytics/streaks").status, 401);
}

TEST_F(AnalyticsRoutesTest, OnlyTheCallersTasksAndLiveNotesCount)
{
    // The clock is not set in this test, so the real time serves as the completion time.
    task(QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString(), Json::object(), &m_bob);
    const std::string kept = uuid(), gone = uuid();
    for (const std::string &id : {kept, gone})
        ASSERT_EQ(get("POST", "/notes", Json{{"id", id}, {"title", "n"}}).status, 201);
    // Any 2xx will do here; the reply's exact status is not what is tested.
    ASSERT_EQ(get("DELETE", "/notes/" + gone).status / 100, 2);
    ASSERT_EQ(get("GET", "/notes/scratch-pad").status, 200); // made on first read
    const Json stats = read("/analytics/stats?range=all");
    EXPECT_EQ(stats["tasks"]["created"], 0);
    EXPECT_EQ(stats["tasks"]["completed"], 0);
    EXPECT_EQ(stats["notes"]["created"], 1);
    EXPECT_EQ(read("/analytics/streaks")["daily_completion"]["longest"], 0);
    // Bob's task does exist and count for him, so the zeros above come from separating the users
    // and not from a task that was lost.
    EXPECT_EQ(callAs(m_bob, "GET", "/analytics/stats?range=all").body["tasks"]["completed"], 1);
}

TEST_F(AnalyticsRoutesTest, ProjectsAndAreasCountTheirTasksAndShowTheIdleOnes)
{
    setClock("2026-04-01T10:00:00Z");
    const std::string area = uuid(), busy = uuid(), idle = uuid(), archived = uuid();
    ASSERT_EQ(get("POST", "/areas", Json{{"id", area}, {"name", "Home"}, {"color", "#7A8560"}}).status, 201);
    ASSERT_EQ(get("POST", "/areas/journal").status / 100, 2); // the system's area is never listed
    for (const auto &[id, name] : {std::pair{busy, "Busy"}, std::pair{idle, "Idle"}, std::pair{archived, "Old"}})
        ASSERT_EQ(get("POST", "/projects", Json{{"id", id}, {"name", name}, {"area_id", area}}).status, 201);
    ASSERT_EQ(get("PUT", "/projects/" + archived, Json{{"archived", true}}).status, 200);
    // Created on 1 April and left open, this is the idle project's sole activity; the clock then
    // moves to the 20th.
    task(nullptr, Json{{"project_id", idle}});
    setClock("2026-04-20T10:00:00Z");
    // The project's tasks are sent without an area, so the area can count them only by way of the
    // project.
    task("2026-04-20T10:00:00Z", Json{{"project_id", busy}});
    task(nullptr, Json{{"project_id", busy}});
    task("2026-04-20T10:00:00Z", Json{{"area_id", area}});

    const Json projects = read("/analytics/projects?range=week");
    // Busy and Idle; the archived project is not counted.
    EXPECT_EQ(projects["total_projects"], 2);
    EXPECT_EQ(projects["active_projects"], 1);
    ASSERT_EQ(projects["top_by_completions"].size(), 1u);
    EXPECT_EQ(projects["top_by_completions"][0]["project_id"], busy);
    EXPECT_EQ(projects["top_by_completions"][0]["tasks_created"], 2);
    // One of the two tasks created was completed.
    EXPECT_EQ(projects["top_by_completions"][0]["completion_rate"], 0.5);
    EXPECT_EQ(projects["top_by_completions"][0]["last_activity_date"], "2026-04-20T00:00:00+02:00");
    ASSERT_EQ(projects["neglected_projects"].size(), 1u);
    EXPECT_EQ(projects["neglected_projects"][0]["project_id"], idle);
    // From 1 April to 20 April, counted to the day the idle task was made.
    EXPECT_EQ(projects["neglected_projects"][0]["days_since_activity"], 19);

    const Json areas = read("/analytics/areas?range=week");
    ASSERT_EQ(areas["total_areas"], 1);
    EXPECT_EQ(areas["areas"][0]["area_name"], "Home");
    EXPECT_EQ(areas["areas"][0]["area_color"], "#7A8560");
    EXPECT_TRUE(areas["areas"][0].contains("area_icon"));
    EXPECT_EQ(areas["areas"][0]["tasks_completed"], 2); // its own task and its project's
    // Two in Busy and one directly in the area. Idle's task was made before the week began, so it
    // is left out.
    EXPECT_EQ(areas["areas"][0]["tasks_created"], 3);
    EXPECT_EQ(areas["areas"][0]["projects_count"], 2);
}

TEST_F(AnalyticsRoutesTest, TheSeededPastCoversItsDaysAndTheWholeAccount)
{
    const Reply seeded = get("POST", "/_test/history",
                             Json{{"days", 90}, {"completions", 300}, {"projects", 4}, {"areas", 2}, {"seed", 7}});
    ASSERT_EQ(seeded.status, 201) << seeded.body;
    const Json history = read("/analytics/history/tasks?days=90");
    // Adding up the days must give the seeded total: a completion outside the 90 days, or one
    // counted on two of them, would change the sum.
    std::int64_t completed = 0;
    for (const Json &point : history["data"])
        completed += point["completed"].get<std::int64_t>();
    EXPECT_EQ(completed, 300);
    EXPECT_EQ(read("/analytics/stats?range=all")["tasks"]["completed"], 300);
    EXPECT_EQ(read("/analytics/projects?range=all")["total_projects"], 4);
    // The seeding route checks its own range too: zero days is refused.
    EXPECT_EQ(get("POST", "/_test/history", Json{{"days", 0}}).status, 400);
}

} // namespace
} // namespace server_tests::analytics
