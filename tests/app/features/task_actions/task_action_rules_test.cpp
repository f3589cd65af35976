// The words of bulk outcomes, the task menu's options by the task's state, the rename rule and
// the places the location chips show.

#include "app/features/task_actions/state/bulk_messages.h"
#include "app/features/task_actions/state/move_targets.h"
#include "app/features/task_actions/state/task_item_actions.h"
#include "app/features/task_actions/state/task_location.h"
#include "app/features/task_actions/ui/task_menu_items.h"
#include "app/models/task_changes.h"

#include <gtest/gtest.h>

namespace {

using models::Task;
using task_actions::PlaceKind;
using task_actions::TaskMenuSlot;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// The second number decides the wording: full success drops the "of" part, so 3 of 3 reads "3
// tasks deleted", and the noun follows the total rather than the number done, so 1 of 2 still
// gives "notes".
TEST(BulkMessages, TextsAndPlural)
{
    using namespace task_actions;
    struct Row {
        QString got;
        QString want;
    };
    // For partialFailureMessage the first number counts the failures and the second the total.
    // When they are equal nothing succeeded, and the text becomes that of a complete failure: (1,
    // 2) reads "1 of 2 tasks could not be moved", while (1, 1) reads "Could not move the task".
    // The verb is placed straight before "the tasks", so a phrase such as "set the priority on"
    // has to bring its own preposition.
    const QList<Row> rows = {
        {bulkResultMessage(3, 3, "deleted"), "3 tasks deleted"},
        {bulkResultMessage(2, 3, "completed"), "2 of 3 tasks completed"},
        {bulkResultMessage(1, 1, "completed"), "1 task completed"},
        {bulkResultMessage(1, 2, "deleted", "note"), "1 of 2 notes deleted"},
        {bulkFailureMessage("delete", 1), "Could not delete the task. Try again."},
        {bulkFailureMessage("move", 4), "Could not move the tasks. Try again."},
        {partialFailureMessage(1, 2, "move", "moved"), "1 of 2 tasks could not be moved. Try again."},
        {partialFailureMessage(1, 1, "move", "moved"), "Could not move the task. Try again."},
        {partialFailureMessage(2, 2, "set the priority on", "changed"),
         "Could not set the priority on the tasks. Try again."},
    };
    // EXPECT rather than ASSERT, so one wrong text does not hide the rows after it.
    for (const Row &row : rows)
        EXPECT_EQ(row.got, row.want);
}

// A due value of nullopt gives a task with no due day. Set timed together with a due value that
// carries a clock time, since the flag is not derived from it. The rename test depends on the
// exact title set here.
Task taskDue(std::optional<Timestamp> due, bool timed = false)
{
    Task t;
    t.id = QStringLiteral("t1");
    t.title = QStringLiteral("Water plants");
    t.dueDate = due;
    t.hasDueTime = timed;
    return t;
}

// Keeps the order of the options, so comparing the result checks the position of each option as
// well as its presence.
QStringList keysOf(const QList<overlay::MenuOption> &options)
{
    QStringList out;
    for (const overlay::MenuOption &o : options)
        out << o.key;
    return out;
}

TEST(TaskMenuItems, OptionsFollowTheTaskState)
{
    // The menu builder takes today as an argument, so these results do not depend on the day the
    // test runs.
    const LocalDate today(2026, 1, 15);
    // One slot can yield several options: schedule becomes today, tomorrow and someday, and
    // completion becomes either complete or reopen. Attachments and versionHistory are left to the
    // last case.
    const task_actions::TaskMenuSlots row{TaskMenuSlot::completion, TaskMenuSlot::schedule,
                                          TaskMenuSlot::priority,   TaskMenuSlot::rename,
                                          TaskMenuSlot::move,       TaskMenuSlot::duplicate,
                                          TaskMenuSlot::copyLink,   TaskMenuSlot::select,
                                          TaskMenuSlot::skip,       TaskMenuSlot::deleteTask};
    // Also repeating and due today, to show that completion outranks both: the menu has neither
    // Skip nor schedule options.
    Task completed = taskDue(Timestamp::utc(2026, 1, 15));
    completed.completedAt = Timestamp::utc(2026, 1, 15, 9);
    completed.isRecurring = true;
    // Due on the 20th, which is neither today (the 15th) nor tomorrow, so no schedule option drops
    // out.
    Task repeating = taskDue(Timestamp::utc(2026, 1, 20));
    repeating.isRecurring = true;
    struct Case {
        const char *name;
        Task task;
        task_actions::TaskMenuSlots offered;
        QStringList keys;
    };
    // An open task is not offered the day it already has, and Someday needs a due day to remove.
    // With today the 15th, a task due on the 16th at 9:30 loses Tomorrow and keeps Today and
    // Someday. The last case names deleteTask first yet expects "delete" last: the builder sets
    // the order, not the caller.
    const QList<Case> cases = {
        {"a completed task: reopen and no schedule, priority, rename or skip", completed, row,
         {"reopen", "move", "duplicate", "copy_link", "select", "delete"}},
        {"due today: no Today", taskDue(Timestamp::utc(2026, 1, 15)), row,
         {"complete", "tomorrow", "someday", "priority", "rename", "move", "duplicate", "copy_link",
          "select", "delete"}},
        {"due tomorrow, timed: no Tomorrow", taskDue(Timestamp::local(2026, 1, 16, 9, 30), true), row,
         {"complete", "today", "someday", "priority", "rename", "move", "duplicate", "copy_link",
          "select", "delete"}},
        {"no due day: Today and Tomorrow, no Someday", taskDue(std::nullopt), row,
         {"complete", "today", "tomorrow", "priority", "rename", "move", "duplicate", "copy_link",
          "select", "delete"}},
        {"repeating: Skip before Delete", repeating, row,
         {"complete", "today", "tomorrow", "someday", "priority", "rename", "move", "duplicate",
          "copy_link", "select", "skip", "delete"}},
        {"only the slots given; the detail's menu", taskDue(std::nullopt),
         {TaskMenuSlot::deleteTask, TaskMenuSlot::versionHistory, TaskMenuSlot::move,
          TaskMenuSlot::attachments},
         {"move", "attachments", "version_history", "delete"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<overlay::MenuOption> options = task_actions::taskContextMenuItems(c.task, c.offered, today);
        EXPECT_EQ(keysOf(options), c.keys);
        // ASSERT leaves the test here, because back() on an empty list is undefined.
        ASSERT_FALSE(options.isEmpty());
        // The flag is compared with the last expected key, so a row that ends in something other
        // than "delete" would expect a plain last option.
        EXPECT_EQ(options.back().destructive, c.keys.back() == "delete");
    }
    // The repeating task has the longest menu of the cases: complete, today, tomorrow and someday
    // take indexes 0 to 3, which puts priority at 4. A change to the schedule options shifts that
    // index.
    const auto labels = task_actions::taskContextMenuItems(repeating, row, today);
    EXPECT_EQ(labels[4].label, QString::fromUtf8("Priority…"));
    EXPECT_EQ(labels.back().label, "Delete task");
    EXPECT_EQ(labels[labels.size() - 2].label, "Skip this occurrence");
}

// The typed title is trimmed before it is judged, and an empty optional means there is nothing to
// send.
TEST(RenameRule, BlankOrUnchangedSendsNothing)
{
    const Task task = taskDue(std::nullopt);
    EXPECT_FALSE(task_actions::renameRequest(task, "   "));
    // Trimmed, this equals the current title, so outer spaces alone do not count as a rename.
    EXPECT_FALSE(task_actions::renameRequest(task, " Water plants "));
    const auto request = task_actions::renameRequest(task, "  Water the plants ");
    // Must hold before the request is dereferenced below.
    ASSERT_TRUE(request);
    EXPECT_EQ(request->title, QStringLiteral("Water the plants"));
    EXPECT_FALSE(request->priority.has_value()) << "only the title";
}

// Without a color the model keeps its default, and archived is expressed only by archivedAt having
// a value.
models::Project project(const char *id, const char *name, const char *color = nullptr, bool archived = false)
{
    models::Project p;
    p.id = QString::fromLatin1(id);
    p.name = QString::fromUtf8(name);
    if (color)
        p.color = QString::fromLatin1(color);
    if (archived)
        p.archivedAt = Timestamp::utc(2025, 1, 1);
    return p;
}

// The area starts without projects; a test that needs some appends them itself.
models::AreaWithProjects area(const char *id, const char *name, const char *color = nullptr)
{
    models::AreaWithProjects a;
    a.id = QString::fromLatin1(id);
    a.name = QString::fromLatin1(name);
    if (color)
        a.color = QString::fromLatin1(color);
    return a;
}

// The two lookups treat a project that is not loaded differently: detailPlace reports it as
// unknown, while rowChipPlace falls back to the area and then to Inbox.
TEST(TaskLocation, DetailAndRowChipPlaces)
{
    const QList<models::Project> projects{project("p1", "Website", "#112233"),
                                          project("old", "Old site", nullptr, true)};
    const QList<models::AreaWithProjects> areas{area("a1", "Work", "#445566")};
    struct Case {
        const char *name;
        std::optional<QString> projectId;
        std::optional<QString> areaId;
        QString detail;
        PlaceKind detailKind;
        QString chip;
    };
    // A loaded project wins over the area, so "p1" with "a1" gives Website in both places. With
    // project "gone" and area "a1" the detail says "Unknown project" but the chip says "Work";
    // without the area the chip says "Inbox". Only the detail adds "(Archived)" to the name.
    const QList<Case> cases = {
        {"nowhere", {}, {}, "Inbox", PlaceKind::inbox, "Inbox"},
        {"a loaded area", {}, "a1", "Work", PlaceKind::area, "Work"},
        {"an area not loaded", {}, "gone", "Inbox", PlaceKind::inbox, "Inbox"},
        {"a loaded project", "p1", "a1", "Website", PlaceKind::project, "Website"},
        {"an archived project", "old", {}, "Old site (Archived)", PlaceKind::archivedProject, "Old site"},
        {"a project not loaded, even with an area", "gone", "a1", "Unknown project",
         PlaceKind::unknownProject, "Work"},
        {"a project not loaded and no area", "gone", {}, "Unknown project", PlaceKind::unknownProject,
         "Inbox"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Task task = taskDue(std::nullopt);
        task.projectId = c.projectId;
        task.areaId = c.areaId;
        const task_actions::TaskPlace detail = task_actions::detailPlace(task, projects, areas);
        EXPECT_EQ(detail.name, c.detail);
        EXPECT_EQ(detail.kind, c.detailKind);
        EXPECT_EQ(task_actions::rowChipPlace(c.projectId, c.areaId, projects, areas).name, c.chip);
    }
    // The chip also carries a route built from the project's id and its color parsed from
    // "#112233".
    const auto website = task_actions::rowChipPlace(QStringLiteral("p1"), {}, projects, areas);
    EXPECT_EQ(website.route, "/projects/p1");
    EXPECT_EQ(website.color, QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(task_actions::rowChipPlace({}, {}, projects, areas).route, "/tasks/inbox");
}

// A match needs a scope equal to the task's own place. The last field of the scope stands for the
// inbox, which matches a task with neither project nor area.
TEST(TaskLocation, TheListsOwnPlaceHidesTheChip)
{
    Task inProject = taskDue(std::nullopt);
    inProject.projectId = QStringLiteral("p1");
    Task unfiled = taskDue(std::nullopt);
    using Scope = task_actions::PlaceScope;
    EXPECT_TRUE(task_actions::isListsOwnPlace(inProject, Scope{QStringLiteral("p1"), {}, false}));
    EXPECT_FALSE(task_actions::isListsOwnPlace(inProject, Scope{QStringLiteral("p2"), {}, false}));
    EXPECT_TRUE(task_actions::isListsOwnPlace(unfiled, Scope{{}, {}, true}));
    EXPECT_FALSE(task_actions::isListsOwnPlace(unfiled, std::nullopt)) << "no scope: always shown";
}

TEST(MoveTargets, CountsAndTheOtherHeading)
{
    models::AreaWithProjects work = area("a1", "Work");
    models::ProjectWithSubprojects website;
    website.id = QStringLiteral("web");
    website.name = QStringLiteral("Website");
    work.projects.push_back(website);
    const QList<models::Project> standalone{project("solo", "Taxes"), project("side", "Garden")};
    // Keyed by project id. Ids without an entry count as 0, which is why "solo" is missing here
    // and shows as "Taxes 0".
    const models::CountsByKey counts{{{"web", 3}, {"side", 1}}};

    // An empty query keeps every entry, and 5 is the count shown beside Inbox.
    const QList<task_actions::MoveEntry> all =
        task_actions::buildMoveOptions({}, {work}, standalone, 5, counts);
    QStringList shown;
    // Headings and options share one list, so headings get a "# " mark to keep both visible in a
    // single comparison.
    for (const task_actions::MoveEntry &e : all)
        shown << (e.isHeading() ? "# " + e.heading : e.option.label + " " + QString::number(e.count));
    // Work shows 0 although its project has 3: an area's number is not the sum of its projects.
    // Standalone projects follow under their own heading.
    EXPECT_EQ(shown, (QStringList{"Inbox 5", "Work 0", "Website 3", "# Other", "Taxes 0", "Garden 1"}));

    // Neither Taxes nor Garden matches "work", and the heading goes away with its group.
    const auto filtered = task_actions::buildMoveOptions("work", {work}, standalone, 5, counts);
    for (const task_actions::MoveEntry &e : filtered)
        EXPECT_FALSE(e.isHeading()) << "no standalone project matches: no heading";
    // Inbox is filtered like the rest, so a query without matches leaves nothing at all.
    EXPECT_TRUE(task_actions::buildMoveOptions("zzz", {work}, standalone, 5, counts).isEmpty());
}

} // namespace
