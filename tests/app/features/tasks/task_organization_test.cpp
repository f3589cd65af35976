/*
 * Drives the task organization notifier against a test server and compares the server's rows with
 * the active list on screen and, in one test, with the local cache. A test usually creates its
 * rows on the server and then calls loadActive, because shown reads the loaded list and a row
 * added later needs a refresh first. It then runs an operation and reads the outcome through
 * serverCopy and shown. Version numbers reveal how many writes a task received, so a missing or
 * surplus request shows up. Later tests cover stale versions, refused writes, offline work and
 * repair.
 */
#include "app/components/feedback/state/toast_notifier.h"
#include "app/features/tasks/state/task_organization.h"
#include "app/core/storage/list_units.h"
#include "tests/app/features/tasks/task_test_support.h"

namespace tasks_test {
namespace {

using models::DropTarget;
using tasks::TaskDropOutcome;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// Adds builders for projects, sections and areas, plus two views of a task: serverCopy asks the
// server, shown asks the list the app has loaded. Keeping the two apart is what lets a test see a
// change on screen that the server does not have yet.
class TaskOrganizationOnServer : public TasksOnServer {
protected:
    // The first load hands its list to the notifier once more on the next turn of the loop;
    // let that pass, so it cannot land on top of a change the test makes.
    void loadActive()
    {
        (void)activeTasks();
        testing_support::processEvents();
    }
    // Taken from the same window as the active list, so what it changes is visible through shown.
    tasks::TaskOrganization &organization()
    {
        return window().notifier(tasks::taskOrganizationProvider);
    }
    // The id is chosen here and sent along, so it can be returned without reading the server's
    // answer. The section and area builders work the same way.
    QString makeProject(const QString &name)
    {
        const QString id = newId();
        send("POST", "/projects", Json{{"id", text(id)}, {"name", text(name)}});
        return id;
    }
    QString makeSection(const QString &projectId, const QString &name)
    {
        const QString id = newId();
        send("POST", "/sections",
             Json{{"id", text(id)}, {"name", text(name)}, {"project_id", text(projectId)}});
        return id;
    }
    QString makeArea(const QString &name)
    {
        const QString id = newId();
        send("POST", "/areas", Json{{"id", text(id)}, {"name", text(name)}});
        return id;
    }
    // A missing row fails the test but does not stop it: the caller gets a default Task, and the
    // comparisons that follow may then fail as well.
    Task serverCopy(const QString &id)
    {
        const std::optional<Json> json = serverTask(id);
        EXPECT_TRUE(json) << id.toStdString();
        return json ? models::fromJson<Task>(*json) : Task{};
    }
    // Returns a copy, so the sort order and version are those of the moment of the call. Fetch it
    // again after an operation instead of keeping the old one.
    Task shown(const QString &id)
    {
        const std::optional<Task> t = activeTask(id);
        EXPECT_TRUE(t) << id.toStdString();
        return t.value_or(Task{});
    }
    // The active tasks with these ids, in the given order.
    QList<Task> shownList(const QStringList &ids)
    {
        QList<Task> list;
        for (const QString &id : ids)
            list.push_back(shown(id));
        return list;
    }
    // The sort is stable, so tasks with equal sort orders keep the order in which they were
    // passed. Pass them in an order other than the expected one, or a tie will look like a correct
    // result.
    static QStringList byServerOrder(const QList<Task> &tasks)
    {
        QList<Task> sorted = tasks;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Task &a, const Task &b) { return a.sortOrder < b.sortOrder; });
        QStringList ids;
        for (const Task &t : sorted)
            ids.push_back(t.id);
        return ids;
    }
    // Where the task is on the server and on screen must agree, version included.
    void expectShownMatchesServer(const QString &id)
    {
        const Task server = serverCopy(id);
        const Task local = shown(id);
        EXPECT_EQ(local.projectId, server.projectId) << id.toStdString();
        EXPECT_EQ(local.sectionId, server.sectionId) << id.toStdString();
        EXPECT_EQ(local.areaId, server.areaId) << id.toStdString();
        EXPECT_EQ(local.sortOrder, server.sortOrder) << id.toStdString();
        // The version counts as much as the place: a list left with an old version would have its
        // next versioned edit refused as stale.
        EXPECT_EQ(local.version, server.version) << id.toStdString();
    }
};

// The project's own tasks come first, then the moved ones by their former sort order, b with 1
// before a with 5, although a is passed first. The whole project is renumbered in steps of 1000,
// so first and second change from 10 and 20 to 0 and 1000.
TEST_F(TaskOrganizationOnServer, MoveIntoAProjectRenumbersItAndPutsTheMovedTasksLast)
{
    const QString project = makeProject("Home");
    const Task first = makeServerTask("first", Json{{"project_id", text(project)}, {"sort_order", 10}});
    const Task second = makeServerTask("second", Json{{"project_id", text(project)}, {"sort_order", 20}});
    const Task a = makeServerTask("a", Json{{"sort_order", 5}});
    const Task b = makeServerTask("b", Json{{"sort_order", 1}});
    loadActive();

    runTask(organization().moveTasksToProject({shown(a.id), shown(b.id)}, project));

    const QStringList ids{first.id, second.id, b.id, a.id};
    QList<Task> onServer;
    for (const QString &id : ids)
        onServer.push_back(serverCopy(id));
    EXPECT_EQ(byServerOrder(onServer), ids);
    for (qsizetype i = 0; i < ids.size(); ++i) {
        // Needed beside the order check above, which would accept ties because the copies were
        // collected in the expected order.
        EXPECT_EQ(onServer[i].sortOrder, i * 1000);
        EXPECT_EQ(onServer[i].projectId, project);
        expectShownMatchesServer(ids[i]);
    }
}

// Just the parent is handed to the move; the child has to follow by itself, or it would stay
// behind in a project its parent has left.
TEST_F(TaskOrganizationOnServer, MoveToTheInboxTakesSubtasksAlong)
{
    const QString project = makeProject("Work");
    const QString section = makeSection(project, "Doing");
    const Task parent = makeServerTask(
        "parent", Json{{"project_id", text(project)}, {"section_id", text(section)}});
    const Task child = makeServerTask("child", Json{{"project_id", text(project)},
                                                    {"section_id", text(section)},
                                                    {"parent_id", text(parent.id)}});
    loadActive();

    runTask(organization().moveTasksToProject({shown(parent.id)}, std::nullopt));

    EXPECT_EQ(serverCopy(parent.id).projectId, std::nullopt);
    EXPECT_EQ(serverCopy(parent.id).sectionId, std::nullopt);
    EXPECT_EQ(serverCopy(child.id).projectId, std::nullopt);
    // One step up means that the child was written once by this move.
    EXPECT_EQ(serverCopy(child.id).version, child.version + 1);
    expectShownMatchesServer(parent.id);
    expectShownMatchesServer(child.id);

    // Moved together with its parent, a child is raised twice.
    const QString other = makeProject("Other");
    runTask(organization().moveTasksToProject({shown(parent.id), shown(child.id)}, other));
    // Counted from the version at creation: one write from the first move and two from this one,
    // once along with its parent and once in its own right.
    EXPECT_EQ(serverCopy(child.id).version, child.version + 3);
    expectShownMatchesServer(parent.id);
    expectShownMatchesServer(child.id);
}

// Three equal values leave the order undefined, so a reorder must also separate them. Moving c to
// index 0 gives c, a, b, and the values 7, 7, 7 become 7, 8, 9 in that order.
TEST_F(TaskOrganizationOnServer, ReorderMakesEqualOrdersDistinctAndTheOrderSurvivesARefetch)
{
    const Task a = makeServerTask("a", Json{{"sort_order", 7}});
    const Task b = makeServerTask("b", Json{{"sort_order", 7}});
    const Task c = makeServerTask("c", Json{{"sort_order", 7}});
    loadActive();

    runTask(organization().reorderWithinList(shown(c.id), 0, shownList({a.id, b.id, c.id})));

    EXPECT_EQ(serverCopy(c.id).sortOrder, 7);
    EXPECT_EQ(serverCopy(a.id).sortOrder, 8);
    EXPECT_EQ(serverCopy(b.id).sortOrder, 9);
    for (const QString &id : {a.id, b.id, c.id})
        expectShownMatchesServer(id);

    // The cached list holds the new order, so a restart shows it before the next read.
    const QList<Json> cached =
        runTask(window().read(storage::entityCacheProvider)->readList(QStringLiteral("task")));
    // Reading an id that is absent from the map yields 0, so a row missing in the cache fails the
    // comparisons below.
    std::map<std::string, qint64> cachedOrders;
    for (const Json &row : cached)
        cachedOrders[row["id"].get<std::string>()] = row["sort_order"].get<qint64>();
    EXPECT_EQ(cachedOrders[text(c.id)], 7);
    EXPECT_EQ(cachedOrders[text(a.id)], 8);
    EXPECT_EQ(cachedOrders[text(b.id)], 9);

    (void)runTask(active().refreshSilently());
    // The ids go in as a, b, c, so a tie left after the refetch would not pass for c, a, b.
    EXPECT_EQ(byServerOrder(shownList({a.id, b.id, c.id})), QStringList({c.id, a.id, b.id}));
}

// Index 1 is the gap right below a, which is where a already stands. Unchanged versions on both
// tasks show that no write reached the server.
TEST_F(TaskOrganizationOnServer, DropAtItsOwnPlaceSendsNothing)
{
    const Task a = makeServerTask("a", Json{{"sort_order", 1}});
    const Task b = makeServerTask("b", Json{{"sort_order", 2}});
    loadActive();
    const TaskDropOutcome outcome{TaskDropOutcome::Reorder{1}};
    runTask(organization().applyTaskDrop(outcome, shown(a.id), shownList({a.id, b.id})));
    EXPECT_EQ(serverCopy(a.id).version, a.version);
    EXPECT_EQ(serverCopy(b.id).version, b.version);
}

// A section of another project: the task ends in that project and that section, on the server
// and on screen, whether dropped on the section or at a position inside it.
TEST_F(TaskOrganizationOnServer, DropOnAnotherProjectsSectionMovesTheTaskIntoThatProject)
{
    const QString from = makeProject("From");
    const QString to = makeProject("To");
    const QString section = makeSection(to, "Next");
    const DropTarget target{DropTarget::Section{to, section}};
    loadActive();
    TaskDropOutcome onSection;
    onSection.kind = TaskDropOutcome::Move{target};
    TaskDropOutcome atPosition;
    atPosition.kind = TaskDropOutcome::MoveAtPosition{target, 0};
    // Both kinds of drop must end in the same place. Each round needs a task of its own, because
    // the one before has already left the first project.
    for (const TaskDropOutcome &outcome : {onSection, atPosition}) {
        const Task moving = makeServerTask("moving", Json{{"project_id", text(from)}});
        (void)runTask(active().refreshSilently());
        // Names the kind of drop in a failure message, since both rounds run the same checks.
        SCOPED_TRACE(outcome.kind.index());
        runTask(organization().applyTaskDrop(outcome, shown(moving.id), {}));
        const Task server = serverCopy(moving.id);
        EXPECT_EQ(server.projectId, to);
        EXPECT_EQ(server.sectionId, section);
        expectShownMatchesServer(moving.id);
    }
}

// Project and section match the target in part: the project stays, the section is new, and the
// position is counted in the list of x and y passed to the drop. Index 0 therefore puts the task
// above x.
TEST_F(TaskOrganizationOnServer, DropIntoASectionOfItsOwnProjectPutsItAtThePosition)
{
    const QString project = makeProject("P");
    const QString section = makeSection(project, "S");
    const Task x = makeServerTask("x", Json{{"project_id", text(project)},
                                            {"section_id", text(section)}, {"sort_order", 100}});
    const Task y = makeServerTask("y", Json{{"project_id", text(project)},
                                            {"section_id", text(section)}, {"sort_order", 200}});
    const Task dropped = makeServerTask("dropped", Json{{"project_id", text(project)}, {"sort_order", 5}});
    loadActive();

    const TaskDropOutcome outcome{
        TaskDropOutcome::MoveAtPosition{DropTarget{DropTarget::Section{project, section}}, 0}};
    runTask(organization().applyTaskDrop(outcome, shown(dropped.id), shownList({x.id, y.id})));

    EXPECT_EQ(serverCopy(dropped.id).sectionId, section);
    // The dropped task is passed last, so it comes out first just when its sort order is really
    // below the others.
    EXPECT_EQ(byServerOrder({serverCopy(x.id), serverCopy(y.id), serverCopy(dropped.id)}),
              QStringList({dropped.id, x.id, y.id}));
    for (const QString &id : {x.id, y.id, dropped.id})
        expectShownMatchesServer(id);
}

// A task sits either in an area or in a project, so a move to an area has to clear both the
// project and the section on the server and on screen.
TEST_F(TaskOrganizationOnServer, MoveToAnAreaLeavesProjectAndSection)
{
    const QString project = makeProject("P");
    const QString section = makeSection(project, "S");
    const QString area = makeArea("Life");
    const Task t = makeServerTask("t", Json{{"project_id", text(project)}, {"section_id", text(section)}});
    loadActive();

    const TaskDropOutcome outcome{TaskDropOutcome::Move{DropTarget{DropTarget::Area{area}}}};
    runTask(organization().applyTaskDrop(outcome, shown(t.id), {}));

    const Task server = serverCopy(t.id);
    EXPECT_EQ(server.areaId, area);
    EXPECT_EQ(server.projectId, std::nullopt);
    EXPECT_EQ(server.sectionId, std::nullopt);
    expectShownMatchesServer(t.id);
}

// The move is based on the version loaded before the rename, so the server refuses it. The list
// then takes over the server's copy, which brings in the new title and leaves the section unset,
// and the caller still receives the failure.
TEST_F(TaskOrganizationOnServer, StaleSectionMoveShowsTheServersCopyAndFails)
{
    const QString project = makeProject("P");
    const QString section = makeSection(project, "S");
    const Task t = makeServerTask("t", Json{{"project_id", text(project)}});
    loadActive();
    // Sent straight to the server after loading, so the list does not learn of it and keeps the
    // older version.
    send("PUT", "/tasks/" + t.id, Json{{"title", "renamed elsewhere"}});

    EXPECT_TRUE(failureOf(organization().moveToSection(shown(t.id), section)));
    EXPECT_EQ(shown(t.id).title, QStringLiteral("renamed elsewhere"));
    EXPECT_EQ(shown(t.id).sectionId, std::nullopt);
}

// A refused reorder undoes only itself: a task changed or added meanwhile keeps its change.
TEST_F(TaskOrganizationOnServer, RefusedReorderRollsBackOnlyItsOwnChange)
{
    const Task a = makeServerTask("a", Json{{"sort_order", 1}});
    const Task b = makeServerTask("b", Json{{"sort_order", 2}});
    loadActive();
    // An id the server refuses, so the whole reorder fails.
    Task bogus;
    bogus.id = QStringLiteral("not-a-uuid");
    bogus.title = QStringLiteral("bogus");
    bogus.sortOrder = 3;
    // Put into the local list alone; the server has no such row.
    active().append(bogus);
    // The values 3, 2, 1 are sorted and handed out along this order: bogus gets 1, b keeps 2 and a
    // gets 3.
    const QList<Task> reordered{shown(bogus.id), shown(b.id), shown(a.id)};

    // The coroutine runs up to its first suspension as soon as it is called, so the list already
    // shows the new order when this line returns. It is held instead of awaited to leave room for
    // edits while the request is pending.
    QCoro::Task<> running = organization().applyMoves(reordered);
    EXPECT_EQ(shown(a.id).sortOrder, 3); // shown before the server answers
    Task renamed = shown(b.id);
    renamed.title = QStringLiteral("renamed meanwhile");
    // This edit and the append below come after the optimistic change. Restoring a snapshot of the
    // whole list on failure would wipe out both of them.
    active().replaceTask(renamed);
    Task added;
    added.id = newId();
    added.title = QStringLiteral("added meanwhile");
    active().append(added);

    // The task can be moved but not copied, hence the move; waiting here lets the refusal arrive
    // and the rollback run.
    EXPECT_TRUE(failureOf(std::move(running)));
    EXPECT_EQ(shown(a.id).sortOrder, 1);
    EXPECT_EQ(shown(b.id).title, QStringLiteral("renamed meanwhile"));
    EXPECT_TRUE(activeTask(added.id));
    // The valid tasks in the refused request were not written either: the reorder succeeds or
    // fails as a whole.
    EXPECT_EQ(serverCopy(a.id).sortOrder, 1);
}

// Being offline is not a failure: the call ends normally, the screen keeps the new order and the
// change waits in the queue. serverCopy can still reach the server meanwhile, and it shows a at
// its old value 1 until the replay.
TEST_F(TaskOrganizationOnServer, OfflineReorderKeepsTheNewOrderAndReplaysIt)
{
    const Task a = makeServerTask("a", Json{{"sort_order", 1}});
    const Task b = makeServerTask("b", Json{{"sort_order", 2}});
    loadActive();
    goOffline();
    runTask(organization().reorderWithinList(shown(b.id), 0, shownList({a.id, b.id})));
    EXPECT_EQ(byServerOrder(shownList({a.id, b.id})), QStringList({b.id, a.id}));
    EXPECT_EQ(serverCopy(a.id).sortOrder, 1);

    goOnline();
    replayQueue();
    EXPECT_EQ(byServerOrder({serverCopy(a.id), serverCopy(b.id)}), QStringList({b.id, a.id}));
}

// A list needs repair when its sort orders do not strictly increase. 4, 4 becomes 4, 5, while 1, 2
// is left alone and keeps its version.
TEST_F(TaskOrganizationOnServer, RepairReordersOnlyBrokenListsAndTriesThemAll)
{
    const Task a = makeServerTask("a", Json{{"sort_order", 4}});
    const Task b = makeServerTask("b", Json{{"sort_order", 4}});
    const Task c = makeServerTask("c", Json{{"sort_order", 1}});
    const Task d = makeServerTask("d", Json{{"sort_order", 2}});
    loadActive();
    Task bogus;
    bogus.id = QStringLiteral("not-a-uuid");
    bogus.sortOrder = 0;
    active().append(bogus);

    // The list that must fail comes first, so the repaired values of a and b prove that the work
    // goes on after a failure. Holding the same task twice gives it the orders 0, 0, which makes
    // it count as broken.
    const QList<QList<Task>> lists{{shown(bogus.id), shown(bogus.id)},
                                   shownList({a.id, b.id}), shownList({c.id, d.id})};
    // The failure is returned as a value and not thrown, so the call completes even though one
    // list was refused.
    const std::optional<std::exception_ptr> failure =
        runTask(organization().repairSortOrders(lists));
    // Two conditions, because the optional could be set and still hold a null pointer.
    EXPECT_TRUE(failure && *failure);
    EXPECT_EQ(serverCopy(a.id).sortOrder, 4);
    EXPECT_EQ(serverCopy(b.id).sortOrder, 5);
    EXPECT_EQ(serverCopy(c.id).version, c.version); // already increasing: left alone
}

// The new day lies 20 days ahead and the deadline one day ahead, so the task stays due by its
// deadline and the user is told so in a toast.
TEST_F(TaskOrganizationOnServer, DropOnADayKeepsTheTimeAndTellsAboutTheDeadline)
{
    // Taken from the app's clock, so that the word tomorrow in the toast is measured from the same
    // day.
    const LocalDate today = toolkit::time::LocalDate::of(toolkit::time::clock().now().toLocal());
    const LocalDate later = today.addDays(20);
    const Timestamp dueAt = Timestamp::local(today.year(), today.month(), today.day(), 9, 30);
    const Task timed = makeServerTask(
        "timed", Json{{"due_date", text(dueAt.toUtc().toIso8601())}, {"has_due_time", true},
                      {"deadline", text(today.addDays(1).toKey())}});
    loadActive();

    const TaskDropOutcome outcome{TaskDropOutcome::DateChange{later}};
    runTask(organization().applyTaskDrop(outcome, shown(timed.id), {}));

    const Task server = serverCopy(timed.id);
    ASSERT_TRUE(server.dueDate);
    EXPECT_TRUE(server.hasDueTime);
    // Compared in local time, since the value travels as UTC. A clock change within the 20 days
    // may shift the UTC hour, but 9:30 local has to stay.
    EXPECT_EQ(server.dueDate->toLocal().fields().hour, 9);
    EXPECT_EQ(server.dueDate->toLocal().fields().minute, 30);
    EXPECT_EQ(toolkit::time::LocalDate::of(server.dueDate->toLocal()), later);
    const auto &toast = window().notifier(feedback::currentToastProvider).current();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message(), QStringLiteral("Still due by its deadline tomorrow."));
}

} // namespace
} // namespace tasks_test
