/*
 * Runs a filled-in sample task through the functions that turn it into requests and turn requests
 * back into tasks, without a server. Updates are checked by comparing whole tasks; creation and
 * duplication are checked field by field. The present is a fixed time passed in as an argument, so
 * the stamps can be compared exactly. The sample is built anew wherever it is used, so no case
 * sees the changes of another.
 */
#include "app/features/tasks/state/task_requests.h"
#include "app/models/task_changes.h"

#include <gtest/gtest.h>

namespace {

using models::CreateTaskRequest;
using models::Task;
using models::TaskPriority;
using models::UpdateTaskRequest;
using toolkit::time::Timestamp;

// Sort order 4000 and version 7 differ from what a created task starts with, 0 and 1, so a test
// can tell a copied field from a reset one. The completion time stays unset.
Task sampleTask()
{
    Task t;
    t.id = "t1";
    t.title = "Write report";
    t.description = "draft";
    t.descriptionDelta = "[{\"insert\":\"draft\\n\"}]";
    t.dueDate = Timestamp::utc(2026, 3, 14, 9);
    t.hasDueTime = true;
    t.durationMinutes = 30;
    t.startDate = Timestamp::utc(2026, 3, 13);
    t.priority = TaskPriority::high;
    t.areaId = "a1";
    t.projectId = "p1";
    t.sectionId = "s1";
    t.sortOrder = 4000;
    t.createdAt = Timestamp::utc(2026, 1, 1);
    t.updatedAt = Timestamp::utc(2026, 1, 2);
    t.reminderOffsets = {15};
    t.isRecurring = true;
    t.deadline = Timestamp::utc(2026, 3, 20);
    t.parentId = "parent";
    t.goalId = "g1";
    t.version = 7;
    return t;
}

const Timestamp kNow = Timestamp::utc(2026, 2, 1, 12);

// One row of the table: `request` fills an empty update, and `expected` makes the same change by
// hand on a fresh sample. As whole tasks are compared, a change nobody asked for fails the row
// too.
struct ApplyCase {
    const char *name;
    std::function<void(UpdateTaskRequest &)> request;
    std::function<void(Task &)> expected; // the changes to the sample task besides update time
};

// A field absent from the request keeps its value and one set to `cleared` ends up empty, with no
// knock-on effects. Clearing the due date leaves hasDueTime true and the duration at 30; moving to
// project p2 leaves section s1 in place.
TEST(ApplyUpdate, OptimisticCopyOfEachKindOfChange)
{
    const std::vector<ApplyCase> cases{
        {"nothing", [](auto &) {}, [](auto &) {}},
        {"values",
         [](auto &r) {
             r.title = "New";
             r.priority = TaskPriority::low;
             r.sortOrder = 5;
             r.reminderOffsets = QList<qint64>{0, 60};
             r.goalId = "g2";
         },
         [](auto &t) {
             t.title = "New";
             t.priority = TaskPriority::low;
             t.sortOrder = 5;
             t.reminderOffsets = {0, 60};
             t.goalId = "g2";
         }},
        {"clearDueDateKeepsTimeFlagAndDuration", [](auto &r) { r.dueDate = models::cleared; },
         [](auto &t) { t.dueDate.reset(); }},
        {"clearDurationAlone", [](auto &r) { r.durationMinutes = models::cleared; },
         [](auto &t) { t.durationMinutes.reset(); }},
        {"newProjectKeepsLocalSection", [](auto &r) { r.projectId = "p2"; },
         [](auto &t) { t.projectId = "p2"; }},
        {"clearWinsOverValue",
         [](auto &r) {
             // The area is first given a value and then cleared, so the later assignment has to
             // replace the earlier one and leave nothing of a9.
             r.areaId = "a9";
             r.areaId = models::cleared;
             r.description = models::cleared;
             r.descriptionDelta = models::cleared;
             r.deadline = models::cleared;
             r.goalId = models::cleared;
         },
         [](auto &t) {
             t.areaId.reset();
             t.description.reset();
             t.descriptionDelta.reset();
             t.deadline.reset();
             t.goalId.reset();
         }},
        {"dateOnly",
         [](auto &r) {
             r.dueDate = Timestamp::utc(2026, 4, 1);
             r.hasDueTime = false;
         },
         [](auto &t) {
             t.dueDate = Timestamp::utc(2026, 4, 1);
             t.hasDueTime = false;
         }},
    };
    for (const ApplyCase &c : cases) {
        UpdateTaskRequest request;
        c.request(request);
        Task expected = sampleTask();
        c.expected(expected);
        // The update time moves even for the request that changes nothing, from 2 January to 1
        // February at 12:00.
        expected.updatedAt = kNow;
        const Task applied = tasks::applyUpdate(request, sampleTask(), kNow);
        EXPECT_EQ(applied, expected) << c.name;
        EXPECT_EQ(applied.version, 7) << c.name << ": the server sets the version";
    }
}

TEST(TaskFromCreateRequest, TakesTheRequestFieldsAndStartsAtVersionOne)
{
    // Passing false keeps the title and the parent as they are, which the checks below rely on.
    // The rule is added so that the check of isRecurring has something to hold back.
    CreateTaskRequest r = tasks::duplicateOf(sampleTask(), false);
    r.recurrence = models::SetRecurrenceRequest{};
    r.tagNames = QList<QString>{"home"};
    const Task t = tasks::taskFromCreateRequest(r, "new-id", kNow);
    EXPECT_EQ(t.id, "new-id");
    EXPECT_EQ(t.title, "Write report");
    EXPECT_EQ(t.parentId, "parent");
    EXPECT_EQ(t.projectId, "p1");
    EXPECT_EQ(t.sectionId, "s1");
    EXPECT_EQ(t.dueDate, sampleTask().dueDate);
    EXPECT_EQ(t.reminderOffsets, QList<qint64>{15});
    // The sample's 4000 does not come along.
    EXPECT_EQ(t.sortOrder, 0);
    EXPECT_EQ(t.createdAt, kNow);
    EXPECT_EQ(t.updatedAt, kNow);
    EXPECT_EQ(t.version, 1);
    EXPECT_FALSE(t.isRecurring) << "the repeat rule is the server's to apply";
    EXPECT_FALSE(t.completedAt);
}

TEST(DuplicateOf, CopyAndRestoreDifferInTitleAndParent)
{
    // The sample repeats and has an id and a parent, so these empty fields show that the copy
    // leaves them out rather than that there was nothing to take.
    const CreateTaskRequest copy = tasks::duplicateOf(sampleTask());
    EXPECT_EQ(copy.title, "Write report (copy)");
    EXPECT_EQ(copy.parentId, std::nullopt);
    EXPECT_EQ(copy.id, std::nullopt);
    EXPECT_EQ(copy.recurrence, std::nullopt);
    EXPECT_EQ(copy.completedAt, std::nullopt);
    EXPECT_EQ(copy.tagNames, std::nullopt);
    EXPECT_EQ(copy.descriptionDelta, sampleTask().descriptionDelta);
    EXPECT_EQ(copy.deadline, sampleTask().deadline);

    const CreateTaskRequest restore = tasks::duplicateOf(sampleTask(), false, QList<QString>{"x"});
    EXPECT_EQ(restore.title, "Write report");
    EXPECT_EQ(restore.parentId, "parent");
    EXPECT_EQ(restore.tagNames, QList<QString>{"x"});
    // The fourth argument replaces the sample's own parent, even though false alone would keep
    // "parent".
    EXPECT_EQ(tasks::duplicateOf(sampleTask(), false, std::nullopt, QString("other")).parentId,
              "other");
}

} // namespace
