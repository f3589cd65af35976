// The one drop decision over every site kind and payload, and the pieces of a task drop that
// need no server.

#include "app/features/organize/state/drop_coordinator.h"
#include "toolkit/time/local_date.h"

#include <gtest/gtest.h>

namespace {

using models::Task;
using organize::BlockNode;
using organize::DateSite;
using organize::DragPayload;
using organize::DropAction;
using organize::DropCoordinator;
using organize::DropSite;
using organize::DropTarget;
using organize::PositionSite;
using organize::TargetSite;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// P and Q serve as project ids and S and S2 as section ids. The tests only compare them for
// equality, so what matters is that they differ from one another.
const QString P = QStringLiteral("p");
const QString Q = QStringLiteral("q");
const QString S = QStringLiteral("s");
const QString S2 = QStringLiteral("s2");
// Most slot cases run over this list. "b" is at index 1, so the slots touching it are 1 (above)
// and 2 (below), and slot 4, the length of the list, is the place after "d". Adding, removing or
// swapping ids here changes the expected index in several tests.
const QStringList kIds{"a", "b", "c", "d"};
const LocalDate kDay(2025, 3, 14);

// With neither project nor section the result is an inbox task. The area is not a parameter, so
// the tests that need one set areaId on the returned task.
Task task(const QString &id, std::optional<QString> project = std::nullopt,
          std::optional<QString> section = std::nullopt)
{
    Task t;
    t.id = id;
    t.title = id;
    t.projectId = project;
    t.sectionId = section;
    return t;
}

// Builds the two stored forms of a due date. An all-day one is the UTC midnight of the day, a
// timed one is a local instant at half past the hour: dueOn(t, kDay, true, 9) is 9:30 local time
// on kDay. The hour is ignored unless timed is true, and hasDueTime has to agree with the form, as
// it tells the two apart.
Task dueOn(Task t, const LocalDate &day, bool timed = false, int hour = 0)
{
    t.dueDate = timed ? Timestamp::local(day.year(), day.month(), day.day(), hour, 30)
                      : day.toUtcMidnight();
    t.hasDueTime = timed;
    return t;
}

DragPayload taskPayload(Task t)
{
    return DragPayload::ofTask(std::move(t));
}

// The id doubles as the name, since no expectation here looks at the name.
DragPayload sectionPayload(const QString &id, const QString &project)
{
    models::Section s;
    s.id = id;
    s.projectId = project;
    s.name = id;
    return DragPayload::ofSection(s);
}

// Takes the project as an optional because a note may have none. Such a note is used where the
// project plays no part, as on position and date sites.
DragPayload notePayload(const QString &id, std::optional<QString> project)
{
    models::Note n;
    n.id = id;
    n.projectId = project;
    return DragPayload::ofNote(n);
}

// Document "doc": block "x" holds "y", which holds "z".
DragPayload blockPayload()
{
    // The tree is built from the innermost node outwards, since each node is given its finished
    // children when it is initialized. Three levels let the block test tell a check of direct
    // children from one that goes down the whole subtree.
    BlockNode z{QStringLiteral("z"), {}};
    BlockNode y{QStringLiteral("y"), {z}};
    return DragPayload::ofBlock(QStringLiteral("doc"), BlockNode{QStringLiteral("x"), {y}});
}

// The list key is fixed to "today" because the expected Reorder carries nothing but the index. An
// id that is missing from ids stands for an item dragged in from outside the list.
DropSite position(qsizetype index, QStringList ids = kIds)
{
    return PositionSite{QStringLiteral("today"), index, std::move(ids)};
}

// Left at their defaults, the optional arguments describe a bare row or header that is dropped on
// as a whole. An index adds a slot, and listKey and ids say which list the slot belongs to; the
// slot cases below show that a reorder takes all three.
DropSite target(DropTarget t, std::optional<qsizetype> index = std::nullopt,
                std::optional<QString> listKey = std::nullopt,
                std::optional<QStringList> ids = std::nullopt)
{
    return TargetSite{std::move(t), index, std::move(listKey), std::move(ids)};
}

// An id of std::nullopt means the part of the project outside any section, which is a different
// place from the project's own row.
DropTarget section(const QString &project, std::optional<QString> id)
{
    return DropTarget::Section{project, std::move(id)};
}

DropTarget block(const QString &doc, const QString &id)
{
    return DropTarget::DocumentBlock{doc, id};
}

// The index is a slot counted with the dragged item still in the list, not its final index.
// Reorder{3} for "b" in a b c d therefore gives a c b d, where "b" ends at index 2.
DropAction reorder(qsizetype i)
{
    return {DropAction::Reorder{i}};
}
DropAction move(DropTarget t)
{
    return {DropAction::Move{std::move(t)}};
}
// Pairs a change of place with a slot there, for an item that was not in the list before and so
// has no slot of its own to discount.
DropAction moveInto(DropTarget t, qsizetype i)
{
    return {DropAction::MoveInto{std::move(t), i}};
}
DropAction setDue(const LocalDate &d)
{
    return {DropAction::SetDueDate{d}};
}

// One row of a decision table. An expected value of std::nullopt means that the drop is refused,
// which covers both a drop that would change nothing and one that is not allowed.
struct ResolveCase {
    const char *name;
    DragPayload payload;
    DropSite site;
    std::optional<DropAction> expected;
};

QString printed(const std::optional<DropAction> &a)
{
    return a ? organize::toString(*a) : QStringLiteral("none");
}

// Uses EXPECT rather than ASSERT so that one wrong row does not hide the ones after it. The case's
// name and both actions go into the message, as the line number is the same for every row.
void expectCases(const std::vector<ResolveCase> &cases)
{
    for (const ResolveCase &c : cases) {
        const std::optional<DropAction> got = DropCoordinator::resolveTaskDrop(c.payload, c.site);
        EXPECT_EQ(got, c.expected) << c.name << ": got " << printed(got).toStdString()
                                   << ", expected " << printed(c.expected).toStdString();
    }
}

TEST(ResolveTaskDrop, PositionSitesReorderOnlyWhenTheItemWouldMove)
{
    // "b" is at index 1, so slots 1 and 2 both leave the order as it is and resolve to nothing.
    // Slot 0 gives b a c d and slot 4 gives a c d b. "zz" is in no slot of the list, and a
    // position site names no place it could be moved to, so it is refused even at a valid index.
    const DragPayload b = taskPayload(task("b"));
    expectCases({
        {"own slot", b, position(1), std::nullopt},
        {"slot below", b, position(2), std::nullopt},
        {"two lower moves one down", b, position(3), reorder(3)},
        {"bottom slot", b, position(4), reorder(4)},
        {"slot above", b, position(0), reorder(0)},
        {"not in the list", taskPayload(task("zz")), position(0), std::nullopt},
        {"a note reorders the same way", notePayload("c", std::nullopt), position(0), reorder(0)},
        {"a section reorders the same way", sectionPayload("a", P), position(2), reorder(2)},
    });
}

// Due dates are compared by calendar day and not by instant: 9:30 local time on kDay differs from
// the UTC midnight of an all-day task, yet both already count as due on kDay. Without that,
// dropping a timed task on its own day would ask for a SetDueDate.
TEST(ResolveTaskDrop, DateSitesChangeTheDueDayOnlyOfTasks)
{
    expectCases({
        {"same due day", taskPayload(dueOn(task("a"), kDay)), DateSite{kDay}, std::nullopt},
        {"same day, timed", taskPayload(dueOn(task("a"), kDay, true, 9)), DateSite{kDay},
         std::nullopt},
        {"another day", taskPayload(dueOn(task("a"), kDay.addDays(1))), DateSite{kDay},
         setDue(kDay)},
        {"no due date", taskPayload(task("a")), DateSite{kDay}, setDue(kDay)},
        {"a note", notePayload("n", std::nullopt), DateSite{kDay}, std::nullopt},
        {"a section", sectionPayload("s", P), DateSite{kDay}, std::nullopt},
        {"a block", blockPayload(), DateSite{kDay}, std::nullopt},
    });
}

TEST(ResolveTaskDrop, TargetSitesWithoutSlotMoveUnlessAlreadyThere)
{
    // These two differ only in the section. Both are refused on P's row, because a project row
    // counts a task as already there whatever its section. To take inPS out of S the target has to
    // be section(P, std::nullopt), which does resolve to a move.
    const DragPayload inPS = taskPayload(task("a", P, S));
    const DragPayload inP = taskPayload(task("a", P));
    Task inArea = task("a");
    inArea.areaId = QStringLiteral("area1");
    expectCases({
        {"task of P on P's row", inPS, target(DropTarget::Project{P}), std::nullopt},
        {"unsectioned task of P on P's row", inP, target(DropTarget::Project{P}), std::nullopt},
        {"task of P on Q's row", inPS, target(DropTarget::Project{Q}),
         move(DropTarget::Project{Q})},
        {"its own section header", inPS, target(section(P, S)), std::nullopt},
        {"another section of P", inPS, target(section(P, S2)), move(section(P, S2))},
        {"out of any section", inPS, target(section(P, std::nullopt)),
         move(section(P, std::nullopt))},
        {"inbox task on the inbox", taskPayload(task("a")), target(DropTarget::Inbox{}),
         std::nullopt},
        {"task of P on the inbox", inPS, target(DropTarget::Inbox{}), move(DropTarget::Inbox{})},
        {"area task on its area", taskPayload(inArea), target(DropTarget::Area{"area1"}),
         std::nullopt},
        {"area task on another area", taskPayload(inArea), target(DropTarget::Area{"area2"}),
         move(DropTarget::Area{"area2"})},
        {"section payload on its project's row", sectionPayload("s", P),
         target(DropTarget::Project{P}), std::nullopt},
        {"section payload on another row", sectionPayload("s", P),
         target(DropTarget::Project{Q}), move(DropTarget::Project{Q})},
        {"note of P on Q", notePayload("n", P), target(DropTarget::Project{Q}),
         move(DropTarget::Project{Q})},
        {"note of P on P", notePayload("n", P), target(DropTarget::Project{P}), std::nullopt},
        {"a task never lands on a block", inPS, target(block("doc", "x")), std::nullopt},
    });
}

TEST(ResolveTaskDrop, TargetSitesWithSlotMoveIntoOrReorder)
{
    // The task's place is section(P, S), the same as most targets below. That makes the ids
    // decide: if they hold "b" the drop is a reorder within that list, and if they don't, as with
    // the single id "x", it is a MoveInto even though the section is the same. With no ids at all
    // the places are compared, so section(P, S) is refused and section(P, S2) accepted.
    const DragPayload b = taskPayload(task("b", P, S));
    const QString key = QStringLiteral("project_p");
    expectCases({
        {"from elsewhere moves in at the slot", taskPayload(task("zz", Q)),
         target(section(P, S), 2, key, kIds), moveInto(section(P, S), 2)},
        {"among the ids reorders", b, target(section(P, S), 0, key, kIds), reorder(0)},
        {"among the ids, own slot", b, target(section(P, S), 1, key, kIds), std::nullopt},
        {"among the ids, slot below", b, target(section(P, S), 2, key, kIds), std::nullopt},
        {"among the ids without a list key", b, target(section(P, S), 0, std::nullopt, kIds),
         std::nullopt},
        {"no ids, same place", b, target(section(P, S), 0), std::nullopt},
        {"no ids, task of P at P", b, target(DropTarget::Project{P}, 0), std::nullopt},
        {"no ids, another section", b, target(section(P, S2), 0), moveInto(section(P, S2), 0)},
        {"ids given but not holding it", b, target(section(P, S), 1, key, QStringList{"x"}),
         moveInto(section(P, S), 1)},
    });
}

// Moving a block under itself or anything below it would cut its subtree loose from the document,
// so "x", "y" and "z" are all refused as targets while the sibling "w" is accepted. The document
// id is compared too: a "w" in "other" is refused.
TEST(ResolveTaskDrop, BlocksStayInTheirDocumentAndNeverInsideThemselves)
{
    const DragPayload x = blockPayload();
    // "x" is at index 1 here, so slot 1 is its own and slot 0 a real reorder. The last case passes
    // a list with only "k" instead; as "x" is not in it, the same target and index become a
    // MoveInto.
    const QStringList siblings{"w", "x", "v"};
    expectCases({
        {"a position site is accepted", x, position(0, siblings), reorder(0)},
        {"own slot", x, position(1, siblings), std::nullopt},
        {"onto another block of its document", x, target(block("doc", "w")),
         move(block("doc", "w"))},
        {"onto itself", x, target(block("doc", "x")), std::nullopt},
        {"onto its child", x, target(block("doc", "y")), std::nullopt},
        {"onto its grandchild", x, target(block("doc", "z")), std::nullopt},
        {"into another document", x, target(block("other", "w")), std::nullopt},
        {"onto a project", x, target(DropTarget::Project{P}), std::nullopt},
        {"onto the inbox", x, target(DropTarget::Inbox{}), std::nullopt},
        {"at a slot among siblings", x, target(block("doc", "w"), 0, QStringLiteral("doc"),
                                               siblings),
         reorder(0)},
        {"at a slot of another parent", x, target(block("doc", "w"), 0, QStringLiteral("w"),
                                                  QStringList{"k"}),
         moveInto(block("doc", "w"), 0)},
    });
}

// The sidebar's tree: a project goes into another area's row or slot, or out to "No area" (the
// inbox), and reorders among its own area's projects as before.
TEST(ResolveTaskDrop, ProjectsMoveBetweenAreasAndOutOfThem)
{
    const DropTarget work = DropTarget::Area{QStringLiteral("work")};
    const DropTarget home = DropTarget::Area{QStringLiteral("home")};
    // The second argument is the area the project is in, and std::nullopt means none. Its id "b"
    // is in kIds, which stands for the projects of "work", but not in homes, so the same rule on
    // ids as for tasks separates a reorder from a move: slot 3 in "work" reorders, slot 1 in
    // "home" moves in.
    const DragPayload inWork = DragPayload::ofProject(QStringLiteral("b"), QStringLiteral("work"));
    const DragPayload loose = DragPayload::ofProject(QStringLiteral("b"), std::nullopt);
    const QStringList homes{"x", "y"};
    expectCases({
        {"onto another area's row", inWork, target(home), move(home)},
        {"onto its own area's row", inWork, target(work), std::nullopt},
        {"among another area's projects", inWork, target(home, 1, QStringLiteral("area:home"), homes), moveInto(home, 1)},
        {"among its own, two lower", inWork, target(work, 3, QStringLiteral("area:work"), kIds), reorder(3)},
        {"among its own, next to itself", inWork, target(work, 2, QStringLiteral("area:work"), kIds), std::nullopt},
        {"out to No area", inWork, target(DropTarget::Inbox{}), move(DropTarget::Inbox{})},
        {"from No area into an area", loose, target(home, 0, QStringLiteral("area:home"), homes), moveInto(home, 0)},
        {"from No area onto an area's row", loose, target(home), move(home)},
        {"No area onto No area", loose, target(DropTarget::Inbox{}), std::nullopt},
        {"never onto a project", inWork, target(DropTarget::Project{P}), std::nullopt},
        {"never a day", inWork, DateSite{kDay}, std::nullopt},
        {"never a list slot", inWork, position(0), std::nullopt},
    });
}

TEST(TargetDropZoneAccepts, RefusesSectionsAndWhatResolvesToNothing)
{
    // One row for all the payload kinds, so only the payload decides. The section of P is the
    // telling case: resolveTaskDrop answers Move for it on Q's row, but the zone still refuses it,
    // so this check is stricter than the resolver.
    const DropSite qRow = target(DropTarget::Project{Q});
    EXPECT_TRUE(organize::targetDropZoneAccepts(taskPayload(task("a", P)), qRow));
    EXPECT_FALSE(organize::targetDropZoneAccepts(taskPayload(task("a", Q)), qRow));
    EXPECT_FALSE(organize::targetDropZoneAccepts(sectionPayload("s", P), qRow));
    EXPECT_TRUE(organize::targetDropZoneAccepts(notePayload("n", P), qRow));
    // A zone without a site accepts nothing, even a task that could move elsewhere.
    EXPECT_FALSE(organize::targetDropZoneAccepts(taskPayload(task("a", P)), std::nullopt));
    EXPECT_TRUE(organize::targetDropZoneAccepts(taskPayload(task("a")), DropSite(DateSite{kDay})));
}

// The most specific place wins: a task in a project reports a Section target, with a null id when
// it has no section, then comes the area, and the inbox is what remains. Notes and sections report
// the Project itself. For the block only the item id is checked.
TEST(DragPayloadOrigin, IsWhereTheItemLivesNow)
{
    Task inArea = task("a");
    inArea.areaId = QStringLiteral("area1");
    EXPECT_EQ(taskPayload(task("a", P, S)).origin(), DropTarget(section(P, S)));
    EXPECT_EQ(taskPayload(task("a", P)).origin(), DropTarget(section(P, std::nullopt)));
    EXPECT_EQ(taskPayload(inArea).origin(), DropTarget(DropTarget::Area{"area1"}));
    EXPECT_EQ(taskPayload(task("a")).origin(), DropTarget(DropTarget::Inbox{}));
    EXPECT_EQ(sectionPayload("s", P).origin(), DropTarget(DropTarget::Project{P}));
    EXPECT_EQ(notePayload("n", P).origin(), DropTarget(DropTarget::Project{P}));
    EXPECT_EQ(blockPayload().itemId(), QStringLiteral("x"));
}

QStringList idsOf(const QList<Task> &list)
{
    QStringList ids;
    for (const Task &t : list)
        ids.push_back(t.id);
    return ids;
}

// The list that equals the target is left out, and the others come back in their shown order
// without "b": c b d becomes c d, while the list with only "e" returns unchanged. The target is
// recognized by what it holds, as targetList is built separately from the first shown list.
TEST(ListsToRepair, SkipsTheTargetAndDropsTheDraggedTask)
{
    const QList<Task> targetList{task("a"), task("b")};
    const QList<QList<Task>> shown{
        {task("a"), task("b")},             // the target itself
        {task("c"), task("b"), task("d")},  // holds the dragged task
        {task("e")},
    };
    const QList<QList<Task>> repairs = organize::listsToRepair(shown, targetList, "b");
    // Stops the test on a wrong count, since indexing a shorter list below would be out of range.
    ASSERT_EQ(repairs.size(), 2);
    EXPECT_EQ(idsOf(repairs[0]), QStringList({"c", "d"}));
    EXPECT_EQ(idsOf(repairs[1]), QStringList({"e"}));
}

// A list's row slots: outside a section a slot reorders within the list, inside one it moves a
// task from elsewhere into the section at that slot; its own place and sections are refused.
TEST(PositionDropChange, SlotsReorderOrMoveIntoTheSectionAndRefuseTheOwnPlace)
{
    const QString list = QStringLiteral("project_p");
    const DragPayload b = taskPayload(task("b", P));
    // The second argument is the section the slots belong to, and std::nullopt means outside any
    // section. Slots 1 and 2 are the two sides of "b" and give no change.
    EXPECT_EQ(organize::positionDropChange(b, std::nullopt, 1, kIds, list), std::nullopt);
    EXPECT_EQ(organize::positionDropChange(b, std::nullopt, 2, kIds, list), std::nullopt);
    EXPECT_EQ(organize::positionDropChange(b, std::nullopt, 4, kIds, list),
              DropAction{DropAction::Reorder{4}});
    EXPECT_EQ(organize::positionDropChange(sectionPayload("s", P), std::nullopt, 0, kIds, list),
              std::nullopt);

    const DropTarget section = DropTarget::Section{P, S};
    // "x" is not among kIds, so it enters the section at slot 1. The extra parentheses keep the
    // comma inside the braces from being read as a separator of macro arguments.
    EXPECT_EQ(organize::positionDropChange(taskPayload(task("x", Q)), section, 1, kIds, list),
              (DropAction{DropAction::MoveInto{section, 1}}));
    // This task has no sectionId, yet it is handled as one of the section's own because kIds holds
    // "b": the slot below it is refused and slot 0 is a reorder, not a MoveInto.
    EXPECT_EQ(organize::positionDropChange(b, section, 2, kIds, list), std::nullopt);
    EXPECT_EQ(organize::positionDropChange(b, section, 0, kIds, list),
              DropAction{DropAction::Reorder{0}});
}

} // namespace
