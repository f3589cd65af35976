/*
 * Pins the JSON form of the statistics and gamification replies, from whole reports down to their
 * nested counts. Replies are assembled from shared text pieces, sent through roundTrip, and
 * spot-checked on the typed record it returns. Failure cases start from a complete reply and
 * damage one part, so the reason for the failed read is known. Unlike the search result lists, the
 * nested lists tested here tolerate no bad entry: one unreadable element fails the reply around
 * it. The exception is xpAwardOf, which turns an unreadable award into an empty result and a log
 * line.
 */
#include "app/models/gamification.h"
#include "app/models/statistics.h"

#include "toolkit/log/log.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

using namespace models;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::keysOf;
using record_checks::roundTrip;

namespace {



// A bare member without braces: users put "{" before it and go on with a comma. It is a
// std::string so that + can join it to the literals around it.
const std::string kPeriod =
    R"("period": {"start": "2024-03-04T00:00:00.000Z", "end": "2024-03-11T00:00:00.000Z"})";

// A complete object, unlike kPeriod, so it can stand as a list element or be parsed alone.
const std::string kProjectFigures =
    R"({"project_id": "p1", "project_name": "Garden", "tasks_created": 4, "tasks_completed": 3,
        "completion_rate": 0.75, "notes_count": 2, "last_activity_date": null,
        "is_neglected": true, "days_since_activity": 15})";

// The two rates are on different scales: completion_rate is the fraction 310 / 400 = 0.775, while
// on_time_rate is 81.5. A reader of the record must not treat them alike.
const char *kYearly = R"({"year": 2024, "total_tasks_completed": 310, "total_tasks_created": 400,
  "total_notes_created": 52, "completion_rate": 0.775, "on_time_rate": 81.5,
  "best_month": "March", "best_day": "12 March: 14 tasks", "most_productive_hour": "9 AM",
  "most_productive_day": null, "longest_completion_streak": 21, "longest_login_streak": 40,
  "top_projects": [{"project_id": "p1", "project_name": "Garden", "tasks_completed": 60}],
  "total_active_days": 200, "total_ai_interactions": 75,
  "computed_at": "2025-01-01T03:00:00.000Z"})";

const char *kAchievement = R"({"key": "first_task", "name": "First step",
  "description": "Complete a task", "category": "tasks", "icon": "star", "earned": true,
  "earned_at": "2024-03-01T10:00:00.000Z"})";

TEST(StatisticsRecords, RepliesReadAndWriteBackKeyForKey)
{
    const auto stats = roundTrip<AnalyticsStats>(
        "{" + kPeriod + R"(, "tasks": {"created": 12, "completed": 9, "completion_rate": 0.75,
            "on_time_rate": 0.5, "avg_per_day": 1.3},
            "notes": {"created": 3, "updated": 7},
            "engagement": {"active_days": 5, "pages_viewed": 40, "ai_messages_sent": 2}})");
    EXPECT_EQ(stats.period.end, Timestamp::utc(2024, 3, 11));
    // Exact comparison works because the JSON text 1.3 and the C++ literal 1.3 give the same
    // double.
    EXPECT_EQ(stats.tasks.avgPerDay, 1.3);

    roundTrip<StreaksData>(
        R"({"daily_completion": {"current": 3, "longest": 10,
            "last_activity": "2024-03-10T18:00:00.000Z"},
            "best_day_date": "2024-02-02T00:00:00.000Z", "best_day_count": 14})");
    roundTrip<TaskHistoryData>(
        R"({"data": [{"date": "2024-03-10T00:00:00.000Z", "created": 2, "completed": 1}]})");
    // most_productive_hour is a number in this reply but text such as "9 AM" in the yearly
    // summary, so the two records cannot share a field type for the same key.
    const auto patterns = roundTrip<TimePatternsData>(
        "{" + kPeriod + R"(, "hourly": [{"hour": 9, "tasks_completed": 4, "tasks_created": 1}],
            "daily": [{"day_of_week": 0, "day_name": "Sunday", "tasks_completed": 2,
                       "tasks_created": 3}],
            "rhythm": [{"day_of_week": 6, "hour": 23, "tasks_completed": 1}],
            "most_productive_hour": 9, "most_productive_day": 1,
            "peak_productivity_window": "9-11 AM"})");
    EXPECT_EQ(patterns.daily.at(0).dayName, QStringLiteral("Sunday"));
    // The same project stands in both projects and neglected_projects. Each list carries full
    // objects, so the figures are read and written once per list.
    const auto projects = roundTrip<ProjectsAnalyticsData>(
        "{" + kPeriod + R"(, "projects": [)" + kProjectFigures + R"(], "top_by_completions": [],
            "neglected_projects": [)" + kProjectFigures + R"(], "total_projects": 1,
            "active_projects": 0})");
    EXPECT_TRUE(projects.neglectedProjects.at(0).isNeglected);
    roundTrip<AreasAnalyticsData>(
        "{" + kPeriod + R"(, "areas": [{"area_id": "a1", "area_name": "Home",
            "area_color": "#00ff00", "area_icon": null, "tasks_completed": 5, "tasks_created": 6,
            "projects_count": 2, "last_activity_date": "2024-03-09T12:00:00.000Z",
            "days_since_activity": 2}], "total_areas": 1})");
    const auto yearly = roundTrip<YearlySummaryData>(kYearly);
    EXPECT_EQ(yearly.mostProductiveHour, QStringLiteral("9 AM")) << "text, not a number";
    EXPECT_EQ(yearly.computedAt, Timestamp::utc(2025, 1, 1, 3));
}

TEST(StatisticsRecords, DefaultsOfTheOptionalParts)
{
    // Each piece is appended after daily and therefore brings its own leading comma. A null and an
    // empty list must both read as an empty rhythm.
    for (const char *rhythm : {"", R"(, "rhythm": null)", R"(, "rhythm": [])"}) {
        const auto p = readBoth<TimePatternsData>(Json::parse(
            "{" + kPeriod + R"(, "hourly": [], "daily": [])" + rhythm + "}"));
        EXPECT_TRUE(p.rhythm.isEmpty()) << rhythm;
        EXPECT_EQ(p.mostProductiveHour, std::nullopt);
        // Equality with the explicit empty list shows that the record keeps no trace of how the
        // empty rhythm was sent.
        EXPECT_EQ(p, readBoth<TimePatternsData>(Json::parse(
                         "{" + kPeriod + R"(, "hourly": [], "daily": [], "rhythm": []})")));
    }
    // Three defaults at once: the missing count becomes 0, while the null date and the missing
    // last_activity become empty optionals, so "no date" stays distinct from a value.
    const auto s = readBoth<StreaksData>(Json::parse(
        R"({"daily_completion": {"current": 0, "longest": 2}, "best_day_date": null})"));
    EXPECT_EQ(s.bestDayCount, 0);
    EXPECT_EQ(s.bestDayDate, std::nullopt);
    EXPECT_EQ(s.dailyCompletion.lastActivity, std::nullopt);
}

TEST(StatisticsRecords, YearlySummaryReadRules)
{
    Json object = Json::parse(kYearly);
    // Whole-number fields accept a JSON number with a fraction and cut it: 2024.0 gives 2024 and
    // 75.9 gives 75, not 76. Text is still refused, as the "2024" case below shows.
    object["year"] = 2024.0;
    object["total_ai_interactions"] = 75.9;
    const auto y = readBoth<YearlySummaryData>(object);
    EXPECT_EQ(y.year, 2024);
    EXPECT_EQ(y.totalAiInteractions, 75);

    // One way to damage the yearly sample. The flag is needed because a null value alone cannot
    // say whether the key is set to null or taken out.
    struct Change {
        const char *key;
        Json value; // null stands for the key removed when `remove` is set
        bool remove;
    };
    // Covers a null, a missing and an unparseable required value, wrong types, and a list element
    // without its required keys. best_month may be absent, yet the number 3 fails: optional does
    // not mean that another type is accepted.
    const Change failing[] = {
        {"completion_rate", nullptr, false}, {"computed_at", nullptr, true},
        {"computed_at", "yesterday", false}, {"year", "2024", false},
        {"top_projects", nullptr, true},     {"top_projects", Json::parse(R"([{"project_id": "p"}])"), false},
        {"on_time_rate", "high", false},     {"best_month", 3, false},
    };
    for (const Change &c : failing) {
        // Parsed anew for each change, so that the damage of one case does not carry over to the
        // next.
        Json bad = Json::parse(kYearly);
        if (c.remove)
            bad.erase(c.key);
        else
            bad[c.key] = c.value;
        EXPECT_FALSE(tryReadBoth<YearlySummaryData>(bad)) << c.key << " " << c.value.dump();
    }
    // The counterpart of the table above: these four texts may be left out altogether.
    for (const char *text : {"best_month", "best_day", "most_productive_hour", "most_productive_day"}) {
        Json missing = Json::parse(kYearly);
        missing.erase(text);
        EXPECT_TRUE(tryReadBoth<YearlySummaryData>(missing)) << text;
    }
}

TEST(StatisticsRecords, RequiredCountsAndNestedRecordsFailTheReply)
{
    // Each text is complete except for the part its label names, so an unexpected success points
    // to that part. When a nested record is added to AnalyticsStats as required, these texts need
    // it too, or they would fail for the wrong reason.
    const std::pair<const char *, std::string> cases[] = {
        {"stats without engagement",
         "{" + kPeriod + R"(, "tasks": {"created": 1, "completed": 1, "completion_rate": 1,
             "on_time_rate": 1, "avg_per_day": 1}, "notes": {"created": 0, "updated": 0}})"},
        {"stats without period",
         R"({"tasks": {"created": 1, "completed": 1, "completion_rate": 1, "on_time_rate": 1,
             "avg_per_day": 1}, "notes": {"created": 0, "updated": 0},
             "engagement": {"active_days": 0, "pages_viewed": 0, "ai_messages_sent": 0}})"},
        {"period end null",
         R"({"period": {"start": "2024-03-04T00:00:00Z", "end": null}, "tasks": {"created": 1,
             "completed": 1, "completion_rate": 1, "on_time_rate": 1, "avg_per_day": 1},
             "notes": {"created": 0, "updated": 0},
             "engagement": {"active_days": 0, "pages_viewed": 0, "ai_messages_sent": 0}})"},
    };
    for (const auto &[what, text] : cases)
        EXPECT_FALSE(tryReadBoth<AnalyticsStats>(Json::parse(text))) << what;

    // best_day_count is valid here; the read fails because daily_completion, the nested streak
    // record, is missing.
    EXPECT_FALSE(tryReadBoth<StreaksData>(Json::parse(R"({"best_day_count": 2})")));
    // A streak needs both counts: a null longest is not taken as 0.
    EXPECT_FALSE(tryReadBoth<StreakInfo>(Json::parse(R"({"current": 1, "longest": null})")));
    EXPECT_FALSE(tryReadBoth<TimePatternsData>(Json::parse("{" + kPeriod + R"(, "daily": []})")))
        << "hourly is required";
    EXPECT_FALSE(tryReadBoth<TaskHistoryData>(Json::parse(R"({"data": [{"date": "2024-03-10",
        "created": 1}]})"))) << "one point without completed fails the series";
    Json project = Json::parse(kProjectFigures);
    // This flag is required, so null fails the record and is not read as false.
    project["is_neglected"] = nullptr;
    EXPECT_FALSE(tryReadBoth<ProjectAnalyticsSummary>(project));
}

TEST(StatisticsRecords, PrintedFormSpotCheck)
{
    const auto y = readBoth<YearlySummaryData>(Json::parse(kYearly));
    const QString printed = toString(y);
    // Only the beginning is compared; the checks below cover the nested list, a null and the end.
    // Rates print without padding, as 0.775 and 81.5.
    EXPECT_TRUE(printed.startsWith(QStringLiteral(
        "YearlySummaryData(year: 2024, totalTasksCompleted: 310, totalTasksCreated: 400, "
        "totalNotesCreated: 52, completionRate: 0.775, onTimeRate: 81.5, bestMonth: March, ")))
        << printed.toStdString();
    // A nested record prints in its own full form, type name included, inside the brackets of the
    // list.
    EXPECT_TRUE(printed.contains(QStringLiteral(
        ", topProjects: [TopProjectSummary(projectId: p1, projectName: Garden, tasksCompleted: 60)], ")));
    EXPECT_TRUE(printed.endsWith(QStringLiteral(", computedAt: 2025-01-01 03:00:00.000Z)")));
    EXPECT_TRUE(printed.contains(QStringLiteral(", mostProductiveDay: null, ")));
    TaskStats t;
    // The field is a floating-point number, so a whole value prints as 2.0 and the untouched rates
    // as 0.0, while the counts print without a decimal point.
    t.avgPerDay = 2;
    EXPECT_EQ(toString(t), QStringLiteral("TaskStats(created: 0, completed: 0, completionRate: 0.0, "
                                          "onTimeRate: 0.0, avgPerDay: 2.0)"));
}

TEST(GamificationRecords, ProgressReadsAndWritesBack)
{
    // The explicit std::string is needed because kAchievement is a char pointer, and two plain
    // char pointers cannot be joined with +. The figures agree with each other: 1200 in total less
    // the 1000 of the level leaves 200 of progress.
    const std::string progress =
        std::string(R"({"total_xp": 1200, "level": 8, "level_name": "Legend",
          "xp_for_current_level": 1000, "xp_for_next_level": null, "xp_progress_in_level": 200,
          "achievements": [)") + kAchievement + R"(],
          "stats": {"current_streak": 4, "tasks_completed": 300, "on_time_rate": 0.9,
                    "achievements_earned": 1, "achievements_total": 18}})";
    const auto p = roundTrip<GamificationProgress>(progress);
    // A null here is a valid state that reads as an empty optional, not as 0 points to go.
    EXPECT_EQ(p.xpForNextLevel, std::nullopt) << "top level";
    EXPECT_EQ(p.achievements.at(0).earnedAt, Timestamp::utc(2024, 3, 1, 10));
    EXPECT_EQ(p.stats.achievementsTotal, 18);

    Json bad = Json::parse(progress);
    bad["stats"].erase("on_time_rate");
    EXPECT_FALSE(tryReadBoth<GamificationProgress>(bad));
    // Parsed again to undo the first damage; otherwise the next check would pass because of the
    // missing on_time_rate alone.
    bad = Json::parse(progress);
    // One unreadable achievement fails the whole progress record, since the list does not drop it.
    bad["achievements"][0]["earned"] = nullptr;
    EXPECT_FALSE(tryReadBoth<GamificationProgress>(bad));

    // earned_at may be missing, which leaves the optional empty; the other keys are all given.
    const auto unearned = readBoth<Achievement>(Json::parse(
        R"({"key": "k", "name": "n", "description": "d", "category": "c", "icon": "crown",
            "earned": false})"));
    EXPECT_EQ(unearned.earnedAt, std::nullopt);
}

TEST(GamificationRecords, AwardOfACompletionReply)
{
    // Kept as a string because it is used twice: alone as an XpAwardResult, and below as the
    // gamification member of a task reply.
    const std::string award =
        std::string(R"({"xp_earned": 10, "total_xp": 510, "level": 3, "level_name": "Doer",
          "leveled_up": true, "new_achievements": [)") + kAchievement + "]}";
    roundTrip<XpAwardResult>(award);

    // Replies that carry no award object: the key is absent, null, text or a list, or the reply
    // itself is not an object. xpAwardOf must give an empty result for each without failing.
    const char *noAward[] = {R"({"id": "t1"})", R"({"id": "t1", "gamification": null})",
                             R"({"id": "t1", "gamification": "none"})",
                             R"({"id": "t1", "gamification": [1]})", R"([])"};
    for (const char *reply : noAward)
        EXPECT_EQ(xpAwardOf(Json::parse(reply)), std::nullopt) << reply;

    const auto got = xpAwardOf(Json::parse(R"({"id": "t1", "gamification": )" + award + "}"));
    // The lines below dereference got, so the test has to stop if it is empty.
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->leveledUp);
    ASSERT_EQ(got->newAchievements.size(), 1);
    EXPECT_EQ(got->newAchievements[0].key, QStringLiteral("first_task"));

    // The task is already completed: an unreadable award is logged and dropped, not an error.
    toolkit::log::Capture log;
    // This differs from the replies above in that gamification is an object, but total_xp and the
    // rest are missing. The capture must already exist when the call is made, or the logged line
    // would not be found below.
    EXPECT_EQ(xpAwardOf(Json::parse(R"({"gamification": {"xp_earned": 10}})")), std::nullopt);
    EXPECT_TRUE(log.contains(QStringLiteral("[XpAwardResult] Dropping unreadable award: ")));
}

} // namespace
