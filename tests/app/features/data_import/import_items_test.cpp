// What the import sends: record ids that are the same on every run for one account, kind and
// outside id; batch keys that repeat for a retry and change with the run; and the item objects
// with every key written, checklist items right after their task.
#include "app/features/data_import/state/import_items.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using namespace data_import;
using models::ImportEntityType;
using toolkit::json::Json;

// Builds the ids, batch keys and item objects of an import from fixed input and compares them with
// exact values. One ImportIds stands for one account; the tests hand it to the item builders and
// then ask it for the ids they expect, so a reference such as area_id, project_id or parent_id
// must equal the id of the item it points to. Whole objects are compared through dump(), where a
// missing or extra key fails as much as a wrong value. The remaining checks look at single keys,
// or at whether a key is there.
TEST(ImportItems, ImportIdsDependOnTheAccountTheKindAndTheOutsideIdAlone)
{
    // Pinned: the server keeps these ids across runs and versions.
    EXPECT_EQ(resolveImportId(QStringLiteral("user-1")), QUuid(QStringLiteral("5ddbd595-704f-5827-ac01-5f04087b3a5d")));
    // The id is minted in two steps: the user id gives a UUID, and that UUID with the kind and the
    // outside id gives the record id. A change to the first step would therefore alter this value
    // as well.
    EXPECT_EQ(mintImportId(resolveImportId(QStringLiteral("user-1")), ImportEntityType::task, QStringLiteral("abc")),
              QStringLiteral("411b12cd-15d1-5302-abdb-79bb0a31675f"));

    // Two separate objects for one user must agree, which shows that an id is computed from its
    // inputs and does not depend on what one object has handed out before.
    ImportIds ids(QStringLiteral("user-1"));
    ImportIds again(QStringLiteral("user-1"));
    ImportIds other(QStringLiteral("user-2"));
    const QString id = ids.idOf(ImportEntityType::project, QStringLiteral("x"));
    EXPECT_EQ(again.idOf(ImportEntityType::project, QStringLiteral("x")), id);
    EXPECT_NE(other.idOf(ImportEntityType::project, QStringLiteral("x")), id);
    // The same outside id "x" under another kind must give another id, or a project and a section
    // could collide.
    EXPECT_NE(ids.idOf(ImportEntityType::section, QStringLiteral("x")), id);

    try {
        (void)resolveImportId(QString());
        // Reached only when the call returns; without it a missing exception would let the test
        // pass.
        ADD_FAILURE() << "an empty user id made an id";
    } catch (const std::invalid_argument &error) {
        // The text is compared too, which is why this is a try block and not EXPECT_THROW.
        EXPECT_STREQ(error.what(),
                     "userId: an import id cannot be minted without the account minting it, see resolveImportId");
    }
    // A tag has a name but no wire name: importEntityName answers for it while importWireName
    // refuses it.
    EXPECT_THROW((void)importWireName(ImportEntityType::tag), std::invalid_argument);
    EXPECT_EQ(importEntityName(ImportEntityType::tag), QStringLiteral("tag"));
}

TEST(ImportItems, ABatchKeyRepeatsForARetryAndChangesWithTheRun)
{
    const QStringList batch = {QStringLiteral("a"), QStringLiteral("bc")};
    const QString key = importBatchIdempotencyKey(QStringLiteral("run1"), ImportEntityType::task, batch);
    // The run and the kind stand in the key as plain text, and the last part is a hash over the
    // ids, each written with its length before it.
    EXPECT_EQ(key, QStringLiteral("imp-run1-task-45778481209eb86c")) << "over 1:a|2:bc";
    EXPECT_EQ(importBatchIdempotencyKey(QStringLiteral("run1"), ImportEntityType::task, batch), key);
    EXPECT_NE(importBatchIdempotencyKey(QStringLiteral("run2"), ImportEntityType::task, batch), key);
    // One id that looks like two joined ones: with its length it reads 6:a|2:bc and not 1:a|2:bc,
    // so the length keeps the two batches apart.
    EXPECT_NE(importBatchIdempotencyKey(QStringLiteral("run1"), ImportEntityType::task, {QStringLiteral("a|2:bc")}), key);
    EXPECT_NE(importBatchIdempotencyKey(QStringLiteral("run1"), ImportEntityType::note, batch), key);
}

TEST(ImportItems, ContainersAndNotesWriteEveryKey)
{
    ImportIds ids(QStringLiteral("user-1"));
    const QString area = ids.idOf(ImportEntityType::area, QStringLiteral("ar"));
    const QString project = ids.idOf(ImportEntityType::project, QStringLiteral("pr"));
    // Values the import does not have are written as null and not left out.
    EXPECT_EQ(areaBatchItem({QStringLiteral("Home"), QStringLiteral("ar")}, ids).object.dump(),
              Json({{"id", area.toStdString()}, {"name", "Home"}, {"color", nullptr}, {"icon", nullptr}, {"external_id", "ar"}})
                  .dump());
    // The trailing true, which the plan sets for a list shown as a board, leaves no key in the
    // object.
    const BatchItem inFolder = projectBatchItem({QStringLiteral("Work"), QStringLiteral("pr"), QStringLiteral("ar"), true}, ids);
    EXPECT_EQ(inFolder.externalId, QStringLiteral("pr"));
    EXPECT_EQ(inFolder.object.dump(), Json({{"id", project.toStdString()},
                                            {"name", "Work"},
                                            {"color", nullptr},
                                            {"area_id", area.toStdString()},
                                            {"parent_project_id", nullptr},
                                            {"external_id", "pr"}})
                                          .dump());
    EXPECT_TRUE(projectBatchItem({QStringLiteral("Loose"), QStringLiteral("p2"), std::nullopt, false}, ids).object["area_id"].is_null());
    EXPECT_EQ(sectionBatchItem({QStringLiteral("Doing"), QStringLiteral("pr"), QStringLiteral("se")}, ids).object["project_id"],
              project.toStdString());
    // The builder itself turns \r\n into \n, whatever the caller passes in.
    const Json note = noteBatchItem({QStringLiteral("Idea"), QStringLiteral("a\r\nb"), QStringLiteral("no"), std::nullopt}, ids).object;
    EXPECT_EQ(note.dump(), Json({{"id", ids.idOf(ImportEntityType::note, QStringLiteral("no")).toStdString()},
                                 {"title", "Idea"},
                                 {"content", "a\nb"},
                                 {"content_delta", nullptr},
                                 {"area_id", nullptr},
                                 {"project_id", nullptr},
                                 {"is_pinned", false},
                                 {"google_event_id", nullptr},
                                 {"external_id", "no"}})
                               .dump());
}

TEST(ImportItems, ATaskAndItsChecklistItems)
{
    ImportIds ids(QStringLiteral("user-1"));
    ImportTaskItem task;
    task.title = QStringLiteral("Plan");
    task.externalId = QStringLiteral("t1");
    // A due date at midnight with hasDueTime left unset: due_date still carries a full time, and
    // has_due_time false is what marks it as a date alone.
    task.dueAt = QDateTime(QDate(2024, 3, 5), QTime(0, 0), QTimeZone::utc());
    task.priority = QStringLiteral("high");
    task.reminderOffsets = {0, 15};
    task.projectExternalId = QStringLiteral("pr");
    task.parentExternalId = QStringLiteral("parent");
    task.tags = {QStringLiteral("q1")};
    ImportRecurrence rule;
    rule.frequency = QStringLiteral("monthly");
    // Weekdays count from Monday as 0, so 4 with month week -1 is the last Friday of the month.
    rule.weekdays = QList<int>{4};
    rule.monthWeek = -1;
    task.recurrence = rule;
    task.checklistItems = {{QStringLiteral("milk"), QStringLiteral("i1")}, {QStringLiteral("eggs"), QStringLiteral("i2")}};

    const QList<BatchItem> items = taskBatchItems(task, ids);
    ASSERT_EQ(items.size(), 3);
    // The project "pr" and the task "parent" are never built here; their ids come from the outside
    // ids alone, so the order in which items are made does not matter for references.
    const QString taskId = ids.idOf(ImportEntityType::task, QStringLiteral("t1"));
    const QString project = ids.idOf(ImportEntityType::project, QStringLiteral("pr"));
    // An open task has no completed_at key at all, unlike the other unset fields, which are null.
    // The rule's interval of 1 and its "fixed" schedule_type appear although the test sets
    // neither.
    EXPECT_EQ(items[0].object.dump(),
              Json({{"id", taskId.toStdString()},
                    {"title", "Plan"},
                    {"description", nullptr},
                    {"description_delta", nullptr},
                    {"due_date", "2024-03-05T00:00:00.000Z"},
                    {"has_due_time", false},
                    {"duration_minutes", nullptr},
                    {"start_date", nullptr},
                    {"priority", "high"},
                    {"area_id", nullptr},
                    {"project_id", project.toStdString()},
                    {"section_id", nullptr},
                    {"reminder_offsets", {0, 15}},
                    {"deadline", nullptr},
                    {"parent_id", ids.idOf(ImportEntityType::task, QStringLiteral("parent")).toStdString()},
                    {"goal_id", nullptr},
                    {"recurrence",
                     {{"frequency", "monthly"},
                      {"interval", 1},
                      {"schedule_type", "fixed"},
                      {"weekdays", {4}},
                      {"month_day", nullptr},
                      {"month_week", -1},
                      {"end_date", nullptr},
                      {"end_count", nullptr}}},
                    {"tag_names", {"q1"}},
                    {"external_id", "t1"}})
                  .dump());
    // Item 0 is the task itself, so item i belongs to checklist entry i - 1.
    for (int i = 1; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Json &item = items[i].object;
        EXPECT_EQ(items[i].externalId, task.checklistItems[i - 1].externalId);
        EXPECT_EQ(item["parent_id"], taskId.toStdString()) << "right after its task, under it";
        EXPECT_EQ(item["title"], task.checklistItems[i - 1].text.toStdString());
        EXPECT_EQ(item["has_due_time"], false);
        // The task's offsets {0, 15}, its repeat rule and its tag are not passed down to its
        // checklist items.
        EXPECT_EQ(item["reminder_offsets"], Json::array());
        EXPECT_TRUE(item["recurrence"].is_null());
        EXPECT_FALSE(item.contains("completed_at"));
        EXPECT_FALSE(item.contains("tag_names"));
    }

    // Completed: its time, never a repeat rule; no tags, no "tag_names"; a timed task's time.
    ImportTaskItem done = task;
    // The copy keeps the monthly rule, so the null recurrence below shows that completion drops
    // it.
    done.checklistItems.clear();
    done.tags.clear();
    done.completedAt = QDateTime(QDate(2024, 3, 1), QTime(10, 0), QTimeZone::utc());
    done.dueAt = QDateTime(QDate(2024, 3, 4), QTime(9, 30), QTimeZone::utc());
    done.hasDueTime = true;
    done.durationMinutes = 90;
    // Held by value, because the returned list is a temporary and a reference into it would dangle
    // after this statement.
    const Json completed = taskBatchItems(done, ids).front().object;
    EXPECT_EQ(completed["completed_at"], "2024-03-01T10:00:00.000Z");
    EXPECT_TRUE(completed["recurrence"].is_null());
    EXPECT_FALSE(completed.contains("tag_names"));
    EXPECT_EQ(completed["has_due_time"], true);
    EXPECT_EQ(completed["due_date"], "2024-03-04T09:30:00.000Z");
    EXPECT_EQ(completed["duration_minutes"], 90);
}

} // namespace
