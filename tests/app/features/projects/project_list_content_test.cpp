// What a project's and an area's list bodies show: groups and their slots, folded sections, the
// entrance places, selection and find, the completed block and the notes.

#include "app/features/projects/ui/project_list_content.h"
#include "app/features/task_lists/state/row_motion.h"

#include <gtest/gtest.h>

namespace project_list_content_test {

using namespace projects;
using task_lists::ItemKind;
using task_lists::ListItem;

// The id doubles as the title, and every other field keeps its default, so a task belongs to a
// group only through the list it is put in.
Task taskNamed(const QString &id)
{
    Task t;
    t.id = id;
    t.title = id;
    return t;
}

// Numbering starts at 0: prefix "f" with count 3 gives f0, f1 and f2, so "b5" in the tests below
// is the sixth task of its group.
QList<Task> tasksNamed(const QString &prefix, int count)
{
    QList<Task> out;
    for (int i = 0; i < count; ++i)
        out.append(taskNamed(prefix + QString::number(i)));
    return out;
}

Section sectionNamed(const QString &id, bool collapsed = false)
{
    Section s;
    s.id = id;
    s.name = id;
    s.isCollapsed = collapsed;
    return s;
}

// The items in short: "gap", "slot:...", "header:...", "task:<id>" and "note:<id>".
QStringList shape(const QList<ListItem> &items)
{
    QStringList out;
    // Items of kind space are left out, so the expected lists hold only slots, headers and rows. A
    // gap is reduced to a bare "gap", which makes all gaps look alike here.
    for (const ListItem &item : items) {
        if (item.kind == ItemKind::gap)
            out.append(QStringLiteral("gap"));
        else if (item.kind != ItemKind::space)
            out.append(item.key);
    }
    return out;
}

// The result points into the list passed in, so that list has to stay alive in a named variable
// while the row is used. It is null when no item carries the task, which is how the folded test
// proves that a row is absent.
const ListItem *rowOf(const QList<ListItem> &items, const QString &id)
{
    for (const ListItem &item : items)
        if (item.task && item.task->id == id)
            return &item;
    return nullptr;
}

ProjectListInputs inputs(QList<TaskGroup> groups)
{
    ProjectListInputs in;
    in.projectId = QStringLiteral("p");
    in.viewKey = QStringLiteral("project_p");
    in.groups = std::move(groups);
    return in;
}

TEST(ProjectListContent, GroupsHaveTheirSlotsOnlyWhereTasksAre)
{
    // No unsectioned tasks: nothing before the first header.
    const ListBody body =
        projectListContent(inputs({{std::nullopt, {}, 0}, {sectionNamed("s1"), {taskNamed("a"), taskNamed("b")}, 2}}));
    // The empty first group adds nothing, not even a gap. Two tasks in s1 give three gaps: before
    // a, between a and b, and after b.
    EXPECT_EQ(shape(body.items), (QStringList{"slot:section:s1", "gap", "task:a", "gap", "task:b", "gap"}));
    const ListItem *a = rowOf(body.items, "a");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->row.reorderable);
    EXPECT_EQ(a->row.context->projectId, "p");
    // The map is keyed by the address of the list that the row holds, so it is read while the body
    // still owns its rows.
    EXPECT_EQ(body.gapSections.value(a->row.list.get()), std::optional<QString>("s1"));
}

TEST(ProjectListContent, AFoldedSectionShowsItsHeaderButCountsInThePlacesBelow)
{
    const ListBody body = projectListContent(inputs({{std::nullopt, tasksNamed("u", 2), 2},
                                                     {sectionNamed("s1", true), tasksNamed("f", 3), 3},
                                                     {sectionNamed("s2"), tasksNamed("b", 8), 8}}));
    EXPECT_FALSE(rowOf(body.items, "f0")) << "folded: header only";
    EXPECT_TRUE(shape(body.items).contains(sectionHeaderSlot("s1")));
    EXPECT_EQ(rowOf(body.items, "b0")->row.position, 5) << "2 unsectioned + 3 folded above";

    // Rows 11 and 12 of a list both wait the longest, 250 ms.
    const int eleventh = rowOf(body.items, "b5")->row.position;
    // Places count from 0 and skip headers: b0 is at 2 + 3 = 5, so b5 is at 10 and b6 at 11, the
    // eleventh and twelfth rows.
    const int twelfth = rowOf(body.items, "b6")->row.position;
    EXPECT_EQ(eleventh, 10);
    EXPECT_EQ(twelfth, 11);
    for (const int place : {eleventh, twelfth}) {
        // A new motion for each place starts its clock at 0. The clock runs in microseconds, so
        // 249'000 is 1 ms before the 250 ms wait ends and 300'000 is 50 ms after it.
        task_lists::RowMotion motion;
        motion.enter(0, place, true);
        EXPECT_EQ(motion.entrance.progress(249'000), 0) << place;
        EXPECT_GT(motion.entrance.progress(300'000), 0) << place;
    }
}

TEST(ProjectListContent, SelectingAndFindingChangeWhatCanBeDraggedAndDropped)
{
    ProjectListInputs selecting = inputs({{std::nullopt, tasksNamed("u", 2), 2}});
    selecting.selecting = true;
    selecting.selected = {"u1"};
    const ListBody chosen = projectListContent(selecting);
    EXPECT_EQ(shape(chosen.items), (QStringList{"task:u0", "task:u1"})) << "no slots while selecting";
    // u0 is the row that is not selected: selection mode takes dragging away from it as well.
    EXPECT_FALSE(rowOf(chosen.items, "u0")->row.reorderable);
    EXPECT_FALSE(rowOf(chosen.items, "u0")->row.draggable);
    EXPECT_TRUE(rowOf(chosen.items, "u1")->row.selected);

    ProjectListInputs finding = inputs({{std::nullopt, tasksNamed("u", 2), 2}});
    finding.find.active = true;
    const ListBody found = projectListContent(finding);
    // Two tasks would normally have three gaps. Find keeps only the leading one, so the gaps
    // between and after the rows are gone.
    EXPECT_EQ(shape(found.items), (QStringList{"gap", "task:u0", "task:u1"})) << "the slot above the first stays";
    EXPECT_FALSE(rowOf(found.items, "u0")->row.draggable);
}

TEST(ProjectListContent, TheCompletedBlockAndTheNotesTab)
{
    ProjectListInputs in = inputs({{std::nullopt, tasksNamed("u", 1), 1}});
    in.showCompleted = true;
    EXPECT_FALSE(shape(projectListContent(in).items).contains("header:completed"))
        << "no header without completed tasks";
    in.completed = {taskNamed("done")};
    const ListBody body = projectListContent(in);
    const ListItem *done = rowOf(body.items, "done");
    ASSERT_TRUE(done);
    EXPECT_TRUE(done->row.completedRow);
    // Completed rows go on counting after the open ones: u0 has place 0, so this one has 1.
    EXPECT_EQ(done->row.position, 1);
    // The three entries skipped are the gap, u0 and the gap after it.
    EXPECT_EQ(shape(body.items).mid(3), (QStringList{"header:completed", "task:done"}));

    ProjectListInputs notes = inputs({{std::nullopt, tasksNamed("u", 1), 1}});
    // The group with its task stays in the inputs, so the expected list also shows that the notes
    // tab leaves task rows out.
    notes.notesTab = true;
    EXPECT_EQ(shape(projectListContent(notes).items), (QStringList{kNotesHeaderSlot, kAddNoteSlot}));
    Note n;
    n.id = QStringLiteral("n1");
    notes.notes = {n};
    // The add slot stays last, with the notes between it and the header.
    EXPECT_EQ(shape(projectListContent(notes).items), (QStringList{kNotesHeaderSlot, "note:n1", kAddNoteSlot}));
}

TEST(AreaListContent, ProjectsThenTasksOrTheEmptyTextThenCompleted)
{
    AreaListInputs in;
    in.areaId = QStringLiteral("a");
    in.viewKey = QStringLiteral("area_a");
    in.projectIds = {"p1"};
    const ListBody empty = areaListContent(in);
    // The tasks header is there even without tasks, and the empty text takes the place of the
    // rows.
    EXPECT_EQ(shape(empty.items), (QStringList{kProjectsHeaderSlot, projectRowSlot("p1"), "header:tasks",
                                               kAreaEmptyTasksSlot}));
    EXPECT_EQ(areaEmptyTasksText(true), "No tasks filed directly in this area. Check its projects above.");
    EXPECT_EQ(areaEmptyTasksText(false), "No tasks in this area yet.");

    in.shown = tasksNamed("t", 2);
    in.showCompleted = true;
    in.completed = {taskNamed("done")};
    const ListBody body = areaListContent(in);
    // The two entries skipped are the projects header and the row of p1.
    EXPECT_EQ(shape(body.items).mid(2), (QStringList{"header:tasks", "task:t0", "task:t1", "header:completed",
                                                     "task:done"}))
        << "no slots between an area's rows";
    // Dragging and reordering are separate flags: an area's row can be picked up, but has no gaps
    // beside it to be dropped into.
    EXPECT_TRUE(rowOf(body.items, "t0")->row.draggable);
    EXPECT_FALSE(rowOf(body.items, "t0")->row.reorderable);
    EXPECT_EQ(rowOf(body.items, "t0")->row.context->areaId, "a");
    // Project rows take no place in the count: t0 and t1 have 0 and 1, so the completed row has 2
    // in spite of p1 above them.
    EXPECT_EQ(rowOf(body.items, "done")->row.position, 2);
}

} // namespace project_list_content_test
