/*
 * Checks how goals, progress entries and the task list of a goal are read, written and printed,
 * and which bodies the goal requests produce. Reads start from constant JSON texts that the tests
 * parse and alter. The update request is tested through a table: a setter edits a fresh request,
 * and its JSON is compared with the expected text. There a field can be kept, set or cleared,
 * which decides whether its key is absent, carries a value or is null. A bad value fails the read
 * of a goal, but a bad task in a task list is merely dropped.
 */
#include "app/models/goal.h"
#include "app/models/goal_tasks.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

using namespace models;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::expectRequired;
using record_checks::expectRoundTrip;
using record_checks::keysOf;

namespace {

// Carries all twenty keys that the writer produces, with explicit nulls for unset ones, so the
// text can be compared with the written form key for key.
const char *kGoal = R"({"id": "g1", "user_id": "u1", "title": "Save for a bike",
  "description": "Road bike", "goal_type": "currency", "status": "active",
  "current_value": 350.5, "target_value": 1200.0, "unit": "EUR",
  "target_date": "2025-06-30T00:00:00.000Z", "start_date": "2025-01-01T00:00:00.000Z",
  "parent_goal_id": null, "color": "teal", "cover_image_url": "https://img.example/bike.png",
  "sort_order": 3, "completed_at": null, "archived_at": null, "version": 5,
  "created_at": "2025-01-01T09:00:00.000Z", "updated_at": "2025-03-01T10:30:00.000Z"})";

// Holds just the five keys that a goal cannot be read without, so the rest of the record has to
// come from defaults.
const char *kMinimalGoal = R"({"id": "g2", "user_id": "u1", "title": "Run a marathon",
  "created_at": "2025-01-01T00:00:00Z", "updated_at": "2025-01-01T00:00:00Z"})";

const char *kEntry = R"({"id": "e1", "goal_id": "g1", "user_id": "u1", "value": 50,
  "note": "birthday money", "recorded_at": "2025-02-14T18:00:00.000Z"})";

// Five keys are enough to read a task. The tests below build both good and bad tasks from this
// text.
const char *kLinkedTask = R"({"id": "t1", "title": "Compare prices",
  "created_at": "2025-01-02T10:00:00.000Z", "updated_at": "2025-01-02T10:00:00.000Z",
  "goal_id": "g1"})";


TEST(GoalRecord, ReadsTheServerFormAndWritesItBackKeyForKey)
{
    const Goal goal = expectRoundTrip<Goal>(Json::parse(kGoal));
    EXPECT_EQ(goal.currentValue, 350.5);
    EXPECT_EQ(goal.targetDate, Timestamp::utc(2025, 6, 30));
    EXPECT_EQ(toJson(goal).size(), 20u);
}

TEST(GoalRecord, AMinimalGoalTakesEveryDefault)
{
    const Goal g = readBoth<Goal>(Json::parse(kMinimalGoal));
    EXPECT_EQ(g.goalType, QStringLiteral("binary"));
    EXPECT_EQ(g.status, QStringLiteral("not_started"));
    EXPECT_EQ(g.sortOrder, 0);
    // The version starts at 1 and not at 0, unlike the sort order.
    EXPECT_EQ(g.version, 1);
    EXPECT_EQ(g.description, std::nullopt);
    EXPECT_EQ(g.currentValue, std::nullopt);
    EXPECT_EQ(g.targetValue, std::nullopt);
    EXPECT_EQ(g.targetDate, std::nullopt);
    EXPECT_EQ(g.parentGoalId, std::nullopt);
    EXPECT_EQ(g.completedAt, std::nullopt);
    EXPECT_EQ(g.archivedAt, std::nullopt);
    // Writing fills in what the input left out: five keys came in and twenty go out.
    const Json written = toJson(g);
    EXPECT_EQ(written.size(), 20u) << "nulls included";
    EXPECT_TRUE(written["cover_image_url"].is_null());
}

TEST(GoalRecord, NumbersAndDateOnlyTargets)
{
    Json object = Json::parse(kMinimalGoal);
    object["current_value"] = 3;
    // Integer fields accept a fraction and cut it off: 2.9 gives 2 and 6.5 gives 6, so nothing is
    // rounded up.
    object["sort_order"] = 2.9;
    object["version"] = 6.5;
    // A date without time or zone is taken as midnight in the local zone. That is why the written
    // text below has no trailing Z, unlike the UTC dates in the full goal.
    object["target_date"] = "2025-06-30";
    const Goal g = readBoth<Goal>(object);
    EXPECT_EQ(g.currentValue, 3.0);
    EXPECT_EQ(g.sortOrder, 2);
    EXPECT_EQ(g.version, 6);
    EXPECT_EQ(g.targetDate, Timestamp::local(2025, 6, 30));
    EXPECT_EQ(toJson(g)["target_date"], "2025-06-30T00:00:00.000")
        << "written back as the full local timestamp of that midnight";
    EXPECT_TRUE(toString(g).contains(QStringLiteral(", currentValue: 3.0, ")));
}

TEST(GoalRecord, RequiredAndMistypedValuesFailTheRead)
{
    expectRequired<Goal>(Json::parse(kGoal), {"id", "user_id", "title", "created_at", "updated_at"});
    // The second strings are JSON texts and are parsed before use, so a text value carries its own
    // quotes: "3" in quotes is a string where a number is needed. 1e300 is a valid JSON number,
    // but it lies far beyond the range of the built-in integer types, so it is refused and not cut
    // off like 6.5 above.
    const std::vector<std::pair<const char *, const char *>> mistyped = {
        {"goal_type", "5"},          {"status", "true"},          {"current_value", R"("3")"},
        {"target_value", "[]"},      {"target_date", R"("soon")"}, {"completed_at", "0"},
        {"sort_order", R"("1")"},    {"version", "1e300"}};
    for (const auto &[key, value] : mistyped) {
        Json object = Json::parse(kGoal);
        object[key] = Json::parse(value);
        EXPECT_FALSE(tryReadBoth<Goal>(object)) << key << " = " << value;
    }
}

TEST(GoalRecord, CompletionIsTheTimestampNotTheStatus)
{
    // completedAt alone decides. The goal counts as completed while its status still says active,
    // and changing the status to abandoned does not undo that.
    Goal g = readBoth<Goal>(Json::parse(kGoal));
    EXPECT_EQ(g.status, QStringLiteral("active"));
    EXPECT_FALSE(goalIsCompleted(g));
    g.completedAt = Timestamp::utc(2025, 3, 2, 8);
    EXPECT_TRUE(goalIsCompleted(g));
    g.status = QStringLiteral("abandoned");
    EXPECT_TRUE(goalIsCompleted(g));
}

TEST(GoalRecord, EqualityHashAndPrintedForm)
{
    const Goal a = readBoth<Goal>(Json::parse(kGoal));
    Goal b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashRecord(a), hashRecord(b));
    // One optional field that goes from 1200.0 to nullopt is enough to make two goals unequal.
    b.targetValue = std::nullopt;
    EXPECT_NE(a, b);
    const QString printed = toString(a);
    EXPECT_TRUE(printed.startsWith(QStringLiteral(
        "Goal(id: g1, userId: u1, title: Save for a bike, description: Road bike, "
        "goalType: currency, status: active, currentValue: 350.5, targetValue: 1200.0, unit: EUR, "
        "targetDate: 2025-06-30 00:00:00.000Z, ")))
        << printed.toStdString();
    // Together with the prefix above this pins both ends of the text; the fields between them are
    // not compared here.
    EXPECT_TRUE(printed.endsWith(QStringLiteral(
        "version: 5, createdAt: 2025-01-01 09:00:00.000Z, updatedAt: 2025-03-01 10:30:00.000Z)")));
}

TEST(GoalProgressEntryRecord, ReadWriteAndRequiredValue)
{
    const Json server = Json::parse(kEntry);
    const GoalProgressEntry e = readBoth<GoalProgressEntry>(server);
    // The key is user_id, but the field and the printed form say usrId. The key comparison below
    // shows that writing goes back to user_id.
    EXPECT_EQ(e.usrId, QStringLiteral("u1"));
    EXPECT_EQ(e.value, 50.0);
    const Json written = toJson(e);
    EXPECT_EQ(keysOf(written), keysOf(server));
    EXPECT_EQ(written["recorded_at"], "2025-02-14T18:00:00.000Z");
    EXPECT_EQ(toString(e),
              QStringLiteral("GoalProgressEntry(id: e1, goalId: g1, usrId: u1, value: 50.0, "
                             "note: birthday money, recordedAt: 2025-02-14 18:00:00.000Z)"));

    // The note may be missing altogether and then reads as nullopt.
    Json noNote = server;
    noNote.erase("note");
    EXPECT_EQ(readBoth<GoalProgressEntry>(noNote).note, std::nullopt);
    expectRequired<GoalProgressEntry>(server, {"id", "goal_id", "user_id", "recorded_at"});
    // The value has no default, because an entry without one is refused. A number in quotes is
    // refused as well and not converted.
    Json noValue = server;
    noValue.erase("value");
    EXPECT_FALSE(tryReadBoth<GoalProgressEntry>(noValue));
    Json textValue = server;
    textValue["value"] = "50";
    EXPECT_FALSE(tryReadBoth<GoalProgressEntry>(textValue));
}

TEST(GoalRequests, CreateWritesEveryKeyWithDatesAtLocalMidnight)
{
    CreateGoalRequest r;
    r.id = QStringLiteral("g9");
    r.title = QStringLiteral("Read 20 books");
    r.goalType = QStringLiteral("numeric");
    r.targetValue = 20;
    // The time of day is dropped on writing: 17:45 on 30 June becomes midnight of 30 June.
    r.targetDate = Timestamp::local(2025, 6, 30, 17, 45);
    // Converting to local time before cutting off the hours would be wrong here: in a zone east of
    // UTC, 23:30 can already be 2 January. The written text takes the day as it stands and gives
    // it without a Z.
    r.startDate = Timestamp::utc(2025, 1, 1, 23, 30); // its own calendar day, 1 January
    const Json body = toJson(r);
    EXPECT_EQ(keysOf(body),
              (std::vector<std::string>{"id", "title", "description", "goal_type", "status",
                                        "current_value", "target_value", "unit", "target_date",
                                        "start_date", "parent_goal_id", "color",
                                        "cover_image_url"}));
    EXPECT_EQ(body["target_date"], "2025-06-30T00:00:00.000");
    EXPECT_EQ(body["start_date"], "2025-01-01T00:00:00.000");
    // The status was not set above, so this is the request's own default, the same one a goal gets
    // on reading.
    EXPECT_EQ(body["status"], "not_started");
    EXPECT_EQ(body["target_value"], 20.0);
    EXPECT_TRUE(body["current_value"].is_null());
    EXPECT_TRUE(body["description"].is_null());

    // Unset dates skip the cut to midnight and are written as null. The unset id is written as
    // null too, so this body keeps its full set of keys whatever is filled in.
    CreateGoalRequest noDates;
    noDates.title = QStringLiteral("x");
    const Json plain = toJson(noDates);
    EXPECT_TRUE(plain["id"].is_null());
    EXPECT_TRUE(plain["target_date"].is_null());
    EXPECT_TRUE(plain["start_date"].is_null());
}

// One row of the update table: set edits a fresh request, and body is the JSON text that the
// request must then produce.
struct GoalUpdateCase {
    // Also becomes part of the test name, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char *name;
    std::function<void(UpdateGoalRequest &)> set;
    // Parsed before the comparison, so line breaks and spaces in the raw strings do not matter.
    const char *body;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const GoalUpdateCase &c, std::ostream *os)
{
    *os << c.name;
}

// Needs no members, because the test gets its data from GetParam().
class GoalUpdateBody : public ::testing::TestWithParam<GoalUpdateCase> {};

TEST_P(GoalUpdateBody, SetFieldsInOrderThenClears)
{
    // In a new request the fields count as kept, so without any edit the body is an empty object,
    // as the first case shows.
    UpdateGoalRequest r;
    GetParam().set(r);
    const Json body = toJson(r);
    const Json expected = Json::parse(GetParam().body);
    EXPECT_EQ(body, expected) << body.dump();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoalUpdateBody,
    ::testing::Values(
        GoalUpdateCase{"nothing", [](auto &) {}, "{}"},
        GoalUpdateCase{"titleAndClearUnit",
                       [](auto &r) {
                           r.title = QStringLiteral("T");
                           // Clearing differs from leaving a field alone: the key travels as null
                           // instead of being absent.
                           r.unit = cleared;
                       },
                       R"({"title": "T", "unit": null})"},
        GoalUpdateCase{"clearWinsOverAValue",
                       [](auto &r) {
                           // The later assignment replaces the earlier one, so EUR leaves no trace
                           // in the body. The expected text lists description before unit although
                           // unit is set first, as the writer and not the caller decides the
                           // order.
                           r.unit = QStringLiteral("EUR");
                           r.unit = cleared;
                           r.description = QStringLiteral("d");
                           r.description = cleared;
                       },
                       R"({"description": null, "unit": null})"},
        GoalUpdateCase{"targetDateAtMidnight",
                       [](auto &r) { r.targetDate = Timestamp::local(2025, 6, 30, 17, 45); },
                       R"({"target_date": "2025-06-30T00:00:00.000"})"},
        GoalUpdateCase{"clearTargetDateWithVersion",
                       [](auto &r) {
                           // The version is a plain value and the date a clear, so the expected
                           // text puts expected_version first and the null after it.
                           r.targetDate = cleared;
                           r.expectedVersion = 5;
                       },
                       R"({"expected_version": 5, "target_date": null})"},
        GoalUpdateCase{"setFieldsInTableOrder",
                       [](auto &r) {
                           // The fields are assigned back to front: the expected body starts with
                           // title, which is set last, and ends with expected_version, which is
                           // set first.
                           r.expectedVersion = 2;
                           r.coverImageUrl = QStringLiteral("u");
                           r.targetValue = 10;
                           r.status = QStringLiteral("on_hold");
                           r.goalType = QStringLiteral("numeric");
                           r.title = QStringLiteral("T");
                       },
                       R"({"title": "T", "goal_type": "numeric", "status": "on_hold",
                           "target_value": 10.0, "cover_image_url": "u", "expected_version": 2})"},
        GoalUpdateCase{"valuesNoChangeSetsAreNotWritten",
                       [](auto &r) {
                           // These five fields can hold a value in the request, yet the body
                           // leaves the values out, so a request that sets nothing else turns into
                           // an empty object. Clearing is another matter: the next case clears
                           // four of them, and those nulls are written.
                           r.color = QStringLiteral("red");
                           r.currentValue = 4;
                           r.startDate = Timestamp::local(2025, 1, 1);
                           r.parentGoalId = QStringLiteral("g0");
                           r.sortOrder = 3;
                       },
                       "{}"},
        // Every clear the user makes reaches the server, including those of fields whose
        // values this change does not send.
        GoalUpdateCase{"everyClearTravels",
                       [](auto &r) {
                           // Nine fields can be cleared here, and the body has nine nulls. The
                           // list must stay in step with the writer: a clearable field that it
                           // skips would keep its stored value without any error.
                           r.coverImageUrl = cleared;
                           r.color = cleared;
                           r.parentGoalId = cleared;
                           r.startDate = cleared;
                           r.targetDate = cleared;
                           r.unit = cleared;
                           r.targetValue = cleared;
                           r.currentValue = cleared;
                           r.description = cleared;
                       },
                       R"({"description": null, "current_value": null, "target_value": null,
                           "unit": null, "target_date": null, "start_date": null,
                           "parent_goal_id": null, "color": null, "cover_image_url": null})"},
        GoalUpdateCase{"clearTargetValueWinsOverATarget",
                       [](auto &r) {
                           // Numbers follow the same rule as text: the clear replaces the 100, and
                           // the key is written once, as null.
                           r.targetValue = 100;
                           r.targetValue = cleared;
                       },
                       R"({"target_value": null})"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GoalRequests, ThePrintedFormShowsWhatEachFieldDoes)
{
    UpdateGoalRequest r;
    r.title = QStringLiteral("T");
    r.unit = cleared;
    r.color = QStringLiteral("red");
    // The printed form names the state of a field: kept when untouched, cleared, or the value
    // itself. sortOrder and expectedVersion have no such states and print null when unset. The
    // colour shows as red although the update body would not carry it.
    EXPECT_TRUE(toString(r).endsWith(QStringLiteral(
        ", unit: cleared, targetDate: kept, startDate: kept, parentGoalId: kept, color: red, "
        "coverImageUrl: kept, sortOrder: null, expectedVersion: null)")));
}

TEST(GoalRequests, ProgressWritesBothKeys)
{
    // A note that was not given is still written, as null.
    EXPECT_EQ(toJson(GoalProgressRequest{25}), Json::parse(R"({"value": 25.0, "note": null})"));
    EXPECT_EQ(toJson(GoalProgressRequest{1.5, QStringLiteral("n")}),
              Json::parse(R"({"value": 1.5, "note": "n"})"));
}

TEST(GoalTasksResponseRecord, TasksAndProgress)
{
    Json reply = Json::object();
    reply["tasks"] = Json::array({Json::parse(kLinkedTask)});
    // A count with a fraction is cut off like the integers of a goal, so 1.9 completed tasks read
    // as 1 and are written back as 1.
    reply["progress"] = Json::parse(R"({"completed": 1.9, "total": 4})");
    const GoalTasksResponse r = readBoth<GoalTasksResponse>(reply);
    // Guards the access to the first element in the next line.
    ASSERT_EQ(r.tasks.size(), 1);
    EXPECT_EQ(r.tasks[0].goalId, QStringLiteral("g1"));
    EXPECT_EQ(r.progress.completed, 1);
    EXPECT_EQ(r.progress.total, 4);
    const Json written = toJson(r);
    EXPECT_EQ(keysOf(written), (std::vector<std::string>{"tasks", "progress"}));
    EXPECT_EQ(written["progress"], Json::parse(R"({"completed": 1, "total": 4})"));
    // The task came in with five keys and goes out with 34, since writing spells out unset fields
    // as well.
    EXPECT_EQ(written["tasks"][0].size(), 34u);
    // The written form is what must survive a round trip, as the reply itself held 1.9 and cannot
    // come back unchanged.
    EXPECT_EQ(readBoth<GoalTasksResponse>(Json::parse(encode(r))), r);

    // An absent task list reads as empty, and an empty progress object gives two zero counts.
    const auto noTasks = readBoth<GoalTasksResponse>(Json::parse(R"({"progress": {}})"));
    EXPECT_TRUE(noTasks.tasks.isEmpty());
    EXPECT_EQ(noTasks.progress.completed, 0);
    EXPECT_EQ(noTasks.progress.total, 0);
    // The progress object itself is required, and an array in its place is refused even when it is
    // empty.
    EXPECT_FALSE(tryReadBoth<GoalTasksResponse>(Json::parse(R"({"tasks": []})")));
    EXPECT_FALSE(tryReadBoth<GoalTasksResponse>(Json::parse(R"({"progress": []})")));
}

TEST(GoalTasksResponseRecord, AnUnreadableTaskDoesNotHideTheOthers)
{
    Json reply = Json::object();
    Json badPriority = Json::parse(kLinkedTask);
    badPriority["id"] = "t2";
    badPriority["priority"] = "urgent";
    // The second task has a priority that is not accepted and the third lacks its title and dates.
    // Both are left out of the result while the read as a whole succeeds.
    reply["tasks"] = Json::array({Json::parse(kLinkedTask), badPriority, Json::parse(R"({"id": "t3"})")});
    reply["progress"] = Json::parse(R"({"completed": 0, "total": 3})");
    QString error;
    const auto r = tryReadBoth<GoalTasksResponse>(reply, &error);
    ASSERT_TRUE(r) << error.toStdString();
    ASSERT_EQ(r->tasks.size(), 1);
    EXPECT_EQ(r->tasks[0].id, QStringLiteral("t1"));
    // The total can therefore differ from the length of the list, here 3 against 1, and must not
    // be worked out from it.
    EXPECT_EQ(r->progress.total, 3) << "the counts stay the server's";
}

} // namespace
