/*
 * Pins the task record, the bodies sent to create and update a task, and two day rules used when
 * tasks are shown. A full sample task is read, written back and damaged key by key; request
 * records are filled in by hand and compared with the exact body. Updates go through
 * taskUpdateBody, which takes the conversion from wall clock to UTC as an argument, and the day
 * rules take a function giving the local day, so these tests choose their own zone. Throughout,
 * dates without a time keep their calendar day, while timed ones are moved between zones.
 */
#include "app/models/task.h"
#include "app/models/task_changes.h"

#include "tests/app/models/record_checks.h"

#include <gtest/gtest.h>

using namespace models;
using record_checks::readBoth;
using record_checks::tryReadBoth;
using record_checks::keysOf;

namespace {

// All 34 keys of a task, four of them null. updated_at has six fraction digits, to test that
// microseconds survive. A key added to the record must be added here at the same place, or the
// comparisons of the key lists fail.
const char *kFullTask = R"({"id": "t1", "title": "Buy milk", "description": "2 litres",
  "description_delta": "[{\"insert\":\"2 litres\\n\"}]", "due_date": "2024-03-14T00:00:00.000Z",
  "has_due_time": false, "duration_minutes": 30, "start_date": "2024-03-13T08:00:00.000Z",
  "priority": "high", "area_id": "a1", "project_id": "p1", "section_id": "s1", "sort_order": 4,
  "created_at": "2024-03-01T10:00:00.000Z", "updated_at": "2024-03-02T11:00:00.123456Z",
  "completed_at": null, "reminder_offsets": [0, 15], "is_recurring": true,
  "recurrence_frequency": "weekly", "recurrence_interval": 2, "recurrence_schedule_type": "fixed",
  "recurrence_weekdays": [0, 4], "recurrence_month_day": null, "recurrence_month_week": -1,
  "recurrence_end_date": "2024-12-31T00:00:00.000Z", "recurrence_end_count": 10,
  "recurrence_completed_count": 3, "recurrence_skipped_count": 1,
  "original_due_date": "2024-03-07T00:00:00.000Z", "recurring_parent_id": null,
  "deadline": "2024-03-20T00:00:00.000Z", "parent_id": null, "goal_id": "g1", "version": 7})";


TEST(TaskRecord, ReadsTheServerFormAndWritesItBackKeyForKey)
{
    const Json server = Json::parse(kFullTask);
    const Task task = readBoth<Task>(server);
    EXPECT_EQ(task.priority, TaskPriority::high);
    EXPECT_EQ(task.recurrenceMonthWeek, -1);
    // The fraction .123456 is split into 123 milliseconds and 456 microseconds; this field holds
    // only the last three digits.
    EXPECT_EQ(task.updatedAt.fields().microsecond, 456);
    EXPECT_TRUE(task.updatedAt.isUtc());
    const Json written = toJson(task);
    // Checks the order of the keys, which the comparison of the values below need not notice.
    EXPECT_EQ(keysOf(written), keysOf(server));
    EXPECT_EQ(written, server);
    EXPECT_EQ(written.size(), 34u);
}

// The server's whole active list leaves a task's null keys out: the same task must come of it.
TEST(TaskRecord, ATaskWithoutItsNullKeysReadsTheSame)
{
    const Json full = Json::parse(kFullTask);
    Json lean = Json::object();
    for (const auto &[key, value] : full.items())
        if (!value.is_null())
            lean[key] = value;
    // Makes sure the loop really removed something (34 keys become 30); otherwise the comparison
    // below would prove nothing.
    ASSERT_LT(lean.size(), full.size());
    EXPECT_EQ(readBoth<Task>(lean), readBoth<Task>(full));
}

TEST(TaskRecord, DefaultsOfAMinimalTask)
{
    // Has the four required keys, plus a fractional sort_order that is cut to 3 and a null flag
    // that reads as false.
    const Task t = readBoth<Task>(Json::parse(
        R"({"id": "t", "title": "x", "created_at": "2024-01-01T00:00:00Z",
            "updated_at": "2024-01-01T00:00:00Z", "sort_order": 3.7, "has_due_time": null})"));
    EXPECT_EQ(t.priority, TaskPriority::none);
    EXPECT_TRUE(t.reminderOffsets.isEmpty());
    // Unlike the reminders, which default to an empty list, missing weekdays stay an empty
    // optional: "not given" and "no days" remain distinct.
    EXPECT_EQ(t.recurrenceWeekdays, std::nullopt);
    EXPECT_EQ(t.sortOrder, 3);
    // The version counts from 1, so a task sent without one does not get 0 like an ordinary
    // missing number.
    EXPECT_EQ(t.version, 1);
    EXPECT_FALSE(t.hasDueTime);
}

TEST(TaskRecord, RequiredFieldsMissingNullOrMistypedFailTheRead)
{
    for (const char *key : {"id", "title", "created_at", "updated_at"}) {
        // The four fields all arrive as text, so null, a number and a list are each wrong for
        // every one of them.
        for (const Json &bad : {Json(nullptr), Json(42), Json::array()}) {
            Json object = Json::parse(kFullTask);
            object[key] = bad;
            QString error;
            EXPECT_FALSE(tryReadBoth<Task>(object, &error)) << key;
            // The error has to begin with the record name and a dot, so that a log line shows
            // which record could not be read.
            EXPECT_TRUE(error.startsWith(QStringLiteral("Task."))) << error.toStdString();
        }
        Json object = Json::parse(kFullTask);
        object.erase(key);
        EXPECT_FALSE(tryReadBoth<Task>(object)) << key << " missing";
    }
}

TEST(TaskRecord, UnknownEnumTextsFailTheTask)
{
    // An unknown word is an error and is not replaced by a default, even for priority, which reads
    // as none when the key is missing.
    for (const char *key : {"priority", "recurrence_frequency", "recurrence_schedule_type"}) {
        Json object = Json::parse(kFullTask);
        object[key] = "sometimes";
        EXPECT_FALSE(tryReadBoth<Task>(object)) << key;
    }
}

TEST(TaskRecord, EqualityHashAndPrintedForm)
{
    const Task a = readBoth<Task>(Json::parse(kFullTask));
    Task b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashRecord(a), hashRecord(b));
    b.reminderOffsets = QList<qint64>{0, 15};
    EXPECT_EQ(a, b) << "separate lists with the same numbers";
    // The same two numbers in another order make a different task, because the lists are compared
    // by position.
    b.reminderOffsets = {15, 0};
    EXPECT_NE(a, b);
    const QString printed = toString(a);
    EXPECT_TRUE(printed.startsWith(QStringLiteral("Task(id: t1, title: Buy milk, description: 2 litres,")));
    EXPECT_TRUE(printed.contains(QStringLiteral(", dueDate: 2024-03-14 00:00:00.000Z, ")));
    // Enum values print with their type name in front, unlike the JSON form, which has just
    // "high".
    EXPECT_TRUE(printed.contains(QStringLiteral(", priority: TaskPriority.high, ")));
    EXPECT_TRUE(printed.contains(QStringLiteral(", reminderOffsets: [0, 15], ")));
    EXPECT_TRUE(printed.contains(QStringLiteral(", completedAt: null, ")));
    EXPECT_TRUE(printed.endsWith(QStringLiteral(", goalId: g1, version: 7)")));
}

TEST(CreateTaskRequest, BodyKeysAndConversions)
{
    CreateTaskRequest r;
    r.id = QStringLiteral("n1");
    r.title = QStringLiteral("Call Ann");
    // A deadline is a day without a time. 15:30 local on 20 March is written as midnight UTC of 20
    // March: the time is dropped and the date is not shifted by the zone.
    r.deadline = Timestamp::local(2024, 3, 20, 15, 30);
    r.importSource = QStringLiteral("never sent");
    const Json body = toJson(r);
    // Every key is written even when unset, with null or a default as its value. completed_at,
    // tag_names and the import source are missing from this list: the first two appear only when
    // set, as shown below, and the last is not sent although it has a value.
    EXPECT_EQ(keysOf(body),
              (std::vector<std::string>{"id", "title", "description", "description_delta",
                                        "due_date", "has_due_time", "duration_minutes",
                                        "start_date", "priority", "area_id", "project_id",
                                        "section_id", "reminder_offsets", "deadline", "parent_id",
                                        "goal_id", "recurrence"}));
    EXPECT_EQ(body["deadline"], "2024-03-20T00:00:00.000Z");
    EXPECT_TRUE(body["recurrence"].is_null());
    EXPECT_EQ(body["priority"], "none");

    r.completedAt = Timestamp::utc(2024, 3, 1, 12);
    r.tagNames = QList<QString>{QStringLiteral("home")};
    // Monthly, every 1 month, relative schedule. The days and the end are left unset to show which
    // of the recurrence keys are still written.
    r.recurrence = SetRecurrenceRequest{RecurrenceFrequency::monthly, 1, RecurrenceScheduleType::relative};
    const Json full = toJson(r);
    EXPECT_EQ(keysOf(full).back(), "tag_names");
    EXPECT_EQ(full["completed_at"], "2024-03-01T12:00:00.000Z");
    EXPECT_EQ(keysOf(full["recurrence"]),
              (std::vector<std::string>{"frequency", "interval", "schedule_type", "weekdays",
                                        "month_day", "end_date", "end_count"}))
        << "month_week only when set";
}

// One row of the update table: a finished request and the exact body expected from it, keys in
// order.
struct UpdateCase {
    const char *name;
    UpdateTaskRequest request;
    const char *body;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const UpdateCase &c, std::ostream *os)
{
    *os << c.name;
}

// Lets a table row build its request in place: the function starts from an empty request, so what
// a row does not set counts as untouched. The std::function signature also gives the type to the
// "auto &r" of the lambdas.
UpdateTaskRequest make(const std::function<void(UpdateTaskRequest &)> &set)
{
    UpdateTaskRequest r;
    set(r);
    return r;
}

class TaskUpdateBody : public ::testing::TestWithParam<UpdateCase> {};

// The user's zone here is UTC+2: 09:00 on the wall clock is 07:00Z.
Timestamp toUtcPlus2(const Timestamp &wall)
{
    // Reads the wall-clock fields as if they were UTC and then takes off two hours. Only the
    // fields are used, so the result does not depend on the zone of the machine running the test.
    const auto f = wall.fields();
    return Timestamp::utc(f.year, f.month, f.day, f.hour, f.minute, f.second).addSeconds(-7200);
}

TEST_P(TaskUpdateBody, WritesTheKeysInOrder)
{
    const Json body = taskUpdateBody(GetParam().request, toUtcPlus2);
    EXPECT_EQ(body, Json::parse(GetParam().body)) << body.dump();
    // Compares the keys once more as lists, so that a body with the right values in the wrong
    // order fails too.
    EXPECT_EQ(keysOf(body), keysOf(Json::parse(GetParam().body))) << body.dump();
}

// The table holds the rules that tie fields together. Clearing the due date also resets the time
// flag and, unless a new one is given, the duration. Setting or clearing the project resets the
// section unless one is given with it. Fields nobody touched leave no key behind, so an empty
// request gives an empty body.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskUpdateBody,
    ::testing::Values(
        UpdateCase{"nothing", {}, "{}"},
        UpdateCase{"clearDueDate",
                   make([](auto &r) { r.dueDate = cleared; }),
                   R"({"due_date": null, "has_due_time": false, "duration_minutes": null})"},
        UpdateCase{"clearDueDateKeepsANewDuration",
                   make([](auto &r) { r.dueDate = cleared; r.durationMinutes = 45; }),
                   R"({"due_date": null, "has_due_time": false, "duration_minutes": 45})"},
        UpdateCase{"dateOnly",
                   make([](auto &r) {
                       // A date-only value bypasses the zone conversion and is written as midnight
                       // UTC of the same day. Converted at UTC+2 it would become 22:00 on 13
                       // March, the wrong day.
                       r.dueDate = Timestamp::local(2024, 3, 14);
                       r.hasDueTime = false;
                   }),
                   R"({"due_date": "2024-03-14T00:00:00.000Z", "has_due_time": false})"},
        UpdateCase{"timed",
                   make([](auto &r) {
                       // With a time the value is an instant and does go through the conversion:
                       // 09:00 becomes 07:00Z.
                       r.dueDate = Timestamp::local(2024, 3, 14, 9, 0);
                       r.hasDueTime = true;
                   }),
                   R"({"due_date": "2024-03-14T07:00:00.000Z", "has_due_time": true})"},
        UpdateCase{"dateWithoutFlagCountsAsTimedAndSaysSo",
                   make([](auto &r) { r.dueDate = Timestamp::local(2024, 3, 14, 9, 0); }),
                   R"({"due_date": "2024-03-14T07:00:00.000Z", "has_due_time": true})"},
        UpdateCase{"flagWithoutDateWritesNothing",
                   make([](auto &r) { r.hasDueTime = true; }), "{}"},
        UpdateCase{"projectLeavesItsSection",
                   make([](auto &r) { r.projectId = QStringLiteral("p2"); }),
                   R"({"project_id": "p2", "section_id": null})"},
        UpdateCase{"projectAndSection",
                   make([](auto &r) {
                       // Both are set, so the new section is kept; the project alone would have
                       // sent a null section.
                       r.projectId = QStringLiteral("p2");
                       r.sectionId = QStringLiteral("s9");
                   }),
                   R"({"project_id": "p2", "section_id": "s9"})"},
        UpdateCase{"clearSectionAlone", make([](auto &r) { r.sectionId = cleared; }),
                   R"({"section_id": null})"},
        UpdateCase{"clearProject",
                   make([](auto &r) { r.projectId = QStringLiteral("p"); r.projectId = cleared; }),
                   R"({"project_id": null, "section_id": null})"},
        UpdateCase{"clearWinsOverValue",
                   make([](auto &r) {
                       r.goalId = QStringLiteral("g1");
                       // The clear comes after the value, so null is sent for this field and
                       // likewise for the description below.
                       r.goalId = cleared;
                       r.description = QStringLiteral("d");
                       r.description = cleared;
                   }),
                   R"({"description": null, "goal_id": null})"},
        UpdateCase{"everythingElse",
                   make([](auto &r) {
                       r.title = QStringLiteral("T");
                       r.priority = TaskPriority::low;
                       r.areaId = QStringLiteral("a");
                       r.sortOrder = 5;
                       r.reminderOffsets = QList<qint64>{10};
                       // Written as midnight UTC of 1 April: the 23:00 is dropped, as in the
                       // create request.
                       r.deadline = Timestamp::local(2024, 4, 1, 23, 0);
                       r.expectedVersion = 3;
                   }),
                   R"({"title": "T", "priority": "low", "area_id": "a", "sort_order": 5,
                       "reminder_offsets": [10], "deadline": "2024-04-01T00:00:00.000Z",
                       "expected_version": 3})"}),
    [](const auto &info) { return std::string(info.param.name); });

// The plain JSON form needs no zone conversion here and writes the set fields only. parentId is
// the exception: it has a value but gets no key, so a change of parent does not travel in this
// form.
TEST(UpdateTaskRequest, JsonFormHoldsOnlyTheSetFields)
{
    UpdateTaskRequest r;
    r.title = QStringLiteral("T");
    r.parentId = QStringLiteral("never written");
    r.expectedVersion = 2;
    EXPECT_EQ(toJson(r), Json::parse(R"({"title": "T", "expected_version": 2})"));
}

TEST(TaskDays, DueDayAndShownCompletedTasks)
{
    // A zone west of UTC: local days of UTC instants before 05:00 fall on the day before.
    const LocalDateOf westOfUtc = [](const Timestamp &t) {
        // Moves the instant back five hours and takes the date, so the result does not depend on
        // the zone of the machine running the test.
        return LocalDate::of(t.toUtc().addSeconds(-5 * 3600));
    };
    Task dateOnly;
    dateOnly.dueDate = Timestamp::utc(2024, 3, 14);
    // Midnight UTC of 14 March is 19:00 on 13 March in this zone. The task has no due time, so its
    // day must still be the 14th.
    EXPECT_EQ(taskDueDay(dateOnly, westOfUtc), LocalDate(2024, 3, 14));
    Task timed = dateOnly;
    timed.hasDueTime = true;
    // The same instant with a due time is a real moment, and its local day is therefore the 13th.
    EXPECT_EQ(taskDueDay(timed, westOfUtc), LocalDate(2024, 3, 13));

    // Completes the task at 12:00 UTC, which is 07:00 in the test zone, so the local day is the
    // number passed in.
    const auto completedOn = [](int day) {
        Task t;
        t.id = QString::number(day);
        t.completedAt = Timestamp::utc(2024, 5, day, 12);
        return t;
    };
    Task open;
    open.id = QStringLiteral("open");
    // The completed tasks run from the newest day to the oldest, with an open task in between to
    // show how one without a completion time is treated.
    const QList<Task> loaded = {completedOn(5), completedOn(4), open, completedOn(3)};
    QStringList shown;
    // With true, the task of day 3, the oldest completed day loaded, is held back; the others, the
    // open one included, keep their order. With false, all four are shown.
    for (const Task &t : shownCompletedTasks(loaded, true, westOfUtc))
        shown << t.id;
    EXPECT_EQ(shown, (QStringList{"5", "4", "open"}));
    EXPECT_EQ(shownCompletedTasks(loaded, false, westOfUtc).size(), 4);
}

} // namespace
