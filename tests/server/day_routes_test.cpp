// The calendar's day reads over HTTP: completions per local day of a year in the user's stored
// zone with the year's checks, and what was made or completed on a local day at the client's
// offset, in time order with mention links as handles, with the date and offset checks.
#include "tests/server/account_client.h"

#include <QDateTime>
#include <QUuid>
#include <gtest/gtest.h>

#include <string>

namespace server_tests::days {
namespace {

std::string uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
}

class DayRoutesTest : public SignedInServerTest {
protected:
    testing_support::TestServer::Options serverOptions() const override
    {
        // Starts from the base fixture's options so that its settings stay in force. With the
        // server process in UTC, a local day can come only from the stored zone or the request's
        // offset, not from the machine's zone.
        testing_support::TestServer::Options options = SignedInServerTest::serverOptions();
        options.environment.insert(QStringLiteral("VARNOSET_SERVER_TEST_ROUTES"), QStringLiteral("1"));
        options.environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        return options;
    }

    Reply call(const std::string &method, const std::string &path, const Json &body = nullptr)
    {
        return callAs(m_ann, method, path, body);
    }
    // The trailing Z makes Qt read the text as UTC, and the server gets it as milliseconds since
    // 1970. A failed ASSERT leaves only this helper, so the calling test goes on.
    void setClock(const char *isoUtc)
    {
        const std::int64_t ms = QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate).toMSecsSinceEpoch();
        ASSERT_EQ(sendJson(*m_client, "POST", "/_test/clock", Json{{"now_ms", ms}}).status, 200);
    }
    // A null completedAt creates an open task. The returned id is the one sent, so a test can look
    // for it in later replies.
    std::string task(const std::string &title, Json completedAt = nullptr)
    {
        const std::string id = uuid();
        const Reply reply = call("POST", "/tasks", Json{{"id", id}, {"title", title}, {"completed_at", completedAt}});
        EXPECT_EQ(reply.status, 201) << reply.body;
        return id;
    }
};

TEST_F(DayRoutesTest, CompletionsCountOnTheLocalDayOfTheStoredZone)
{
    ASSERT_EQ(call("PATCH", "/users/me", Json{{"timezone", "Asia/Tokyo"}}).status, 200);
    // 23:30 in Tokyo on 5 March is 14:30 UTC; 00:30 on 1 January 2025 is still 2024 in UTC.
    task("late", "2024-03-05T14:30:00Z");
    task("also late", "2024-03-05T14:40:00Z");
    // Tokyo is nine hours ahead, so 15:30 UTC on 31 December is 00:30 on 1 January and belongs to
    // 2025.
    task("new year", "2024-12-31T15:30:00Z");
    task("open");
    const Reply counts = call("GET", "/tasks/completion-counts?year=2024");
    ASSERT_EQ(counts.status, 200) << counts.body;
    // The whole body is compared, so the open task, the new year task and days without completions
    // must all be absent.
    EXPECT_EQ(counts.body, (Json{{"counts", {{"2024-03-05", 2}}}}));
    EXPECT_EQ(call("GET", "/tasks/completion-counts?year=2025").body, (Json{{"counts", {{"2025-01-01", 1}}}}));
}

TEST_F(DayRoutesTest, CompletionCountsRefuseABadYear)
{
    // The list covers a missing and an empty year, a fraction, a word, and whole numbers just
    // outside the range, 1969 and 10000.
    for (const char *query : {"", "?year=", "?year=2024.5", "?year=abc", "?year=1969", "?year=10000"})
        EXPECT_EQ(call("GET", std::string("/tasks/completion-counts") + query).status, 400) << query;
}

TEST_F(DayRoutesTest, EntitiesOfALocalDayInTimeOrder)
{
    // The clock is moved before the creations because their time comes from the server, not from
    // the request.
    setClock("2026-03-05T20:00:00Z");
    const std::string area = uuid();
    ASSERT_EQ(call("POST", "/areas", Json{{"id", area}, {"name", "Home"}, {"color", nullptr}, {"icon", nullptr}}).status, 201);
    setClock("2026-03-05T21:00:00Z");
    const std::string mentioned = task("Call [@Ann](person:p1)");
    // Created at 21:00 but completed at 22:00, so this one task yields two entries: its creation
    // and its completion.
    const std::string done = task("earlier", "2026-03-05T22:00:00Z");
    // 02:00 UTC is 07:30 at +05:30, still on the local 6 March that began at 18:30 UTC the evening
    // before.
    setClock("2026-03-06T02:00:00Z");
    task("next day at +05:30");

    // At +05:30 the local 6 March runs from 18:30 UTC on 5 March.
    const Reply day = call("GET", "/dates/2026-03-06/entities?tz_offset_minutes=330&tz_offset_hours=5");
    ASSERT_EQ(day.status, 200) << day.body;
    EXPECT_EQ(day.body["date"], "2026-03-06");
    // Four things were made, one area and three tasks, and the one completion is the fifth entry.
    EXPECT_EQ(day.body["total"], 5);
    std::vector<std::string> read;
    for (const Json &entity : day.body["entities"])
        read.push_back(entity["entity_type"].get<std::string>() + " " + entity["title"].get<std::string>());
    EXPECT_EQ(read, (std::vector<std::string>{"area Home", "task Call @Ann", "task earlier",
                                              "task_completed earlier", "task next day at +05:30"}));
    // A completion entry carries the id of its task, and its created_at holds the time of
    // completion.
    EXPECT_EQ(day.body["entities"][3]["entity_id"], done);
    EXPECT_EQ(day.body["entities"][3]["created_at"], "2026-03-05T22:00:00.000Z");
    EXPECT_EQ(day.body["entities"][1]["entity_id"], mentioned);

    // In UTC only the last task was made on 6 March.
    EXPECT_EQ(call("GET", "/dates/2026-03-06/entities").body["total"], 1);
}

TEST_F(DayRoutesTest, EntitiesRefuseABadDateOrOffset)
{
    // 30 February has the right form but is no real date. An offset of 841 minutes is one more
    // than 14 hours, refused in both directions, and a fraction of a minute is refused too.
    for (const char *path : {"/dates/2026-02-30/entities", "/dates/today/entities",
                             "/dates/2026-03-06/entities?tz_offset_minutes=841",
                             "/dates/2026-03-06/entities?tz_offset_minutes=-841",
                             "/dates/2026-03-06/entities?tz_offset_minutes=1.5"})
        EXPECT_EQ(call("GET", path).status, 400) << path;
    // Exactly 14 hours is still accepted, so the limit itself is inside the range.
    EXPECT_EQ(call("GET", "/dates/2026-03-06/entities?tz_offset_minutes=-840").status, 200);
}

} // namespace
} // namespace server_tests::days
