// Project writes against a real server: creates and updates with their local copies, the
// conflict that shows the server's copy, deletes with their sub-projects, and reorders.

#include "tests/app/features/projects/projects_test_support.h"

#include "app/features/notes/notes_module.h"
#include "app/features/organize/state/move_destinations.h"
#include "app/features/tasks/tasks_module.h"

namespace {

using namespace projects_test;
using models::CreateProjectRequest;
using models::UpdateProjectRequest;

// A delete's local step reaches the tasks and notes through their modules' hooks.
class ProjectMutationsOnServer : public ProjectsOnServer {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, and the two modules are registered on top of it before
        // each test body runs.
        ProjectsOnServer::SetUp();
        tasks::registerModule();
        notes::registerModule();
    }
};

CreateProjectRequest projectNamed(const QString &name, std::optional<QString> areaId = {})
{
    CreateProjectRequest request;
    request.name = name;
    request.areaId = std::move(areaId);
    return request;
}

// Only the name is set. Fields left alone stay as they are on the project, which differs from
// giving color an empty string, as the offline test does to clear it.
UpdateProjectRequest projectRenamedTo(const QString &name)
{
    UpdateProjectRequest request;
    request.name = name;
    return request;
}

// Looks only at the projects directly under the area and does not go down into their sub-projects.
// An area id that is not in the list gives false.
bool areaShows(const QList<AreaWithProjects> &areas, const QString &areaId, const QString &projectId)
{
    for (const AreaWithProjects &area : areas)
        if (area.id == areaId)
            for (const models::ProjectWithSubprojects &project : area.projects)
                if (project.id == projectId)
                    return true;
    return false;
}

TEST_F(ProjectMutationsOnServer, CreateShowsTheServersProjectAndReloadsTheAreas)
{
    const QString area = makeArea("Work");
    loadAll();
    const Project made = runTask(projectMutations().createProject(projectNamed("Launch", area)));
    EXPECT_EQ(made.id, made.id.toLower());
    EXPECT_EQ(made.areaId, area);
    // An offline create shows a placeholder with sort order 999, so 0 here can only have come from
    // the server's answer.
    EXPECT_EQ(made.sortOrder, 0) << "the server's copy, not the placeholder";
    EXPECT_EQ(byId(projectList(), made.id), made);
    EXPECT_EQ(projectList().count(made), 1);
    // The area tree is held apart from the project list, so finding the project in the list does
    // not prove that the tree has it too.
    EXPECT_TRUE(areaShows(areas(), area, made.id));
}

TEST_F(ProjectMutationsOnServer, OfflineWritesKeepAndReturnTheLocalCopies)
{
    // The project has to be made and loaded while the server can be reached, so that the offline
    // update has a local copy with a version to work on.
    const QString kept = makeProject("Kept");
    loadAll();
    goOffline();

    // Without a connection the create does not fail: it returns the placeholder, and the same copy
    // stands in the list.
    const Project made = runTask(projectMutations().createProject(projectNamed("Offline")));
    EXPECT_EQ(made.version, 1);
    EXPECT_EQ(made.sortOrder, 999);
    EXPECT_EQ(made.viewMode, "list");
    EXPECT_EQ(made.defaultTab, "tasks");
    EXPECT_EQ(byId(projectList(), made.id), made);

    UpdateProjectRequest change = projectRenamedTo("Kept and renamed");
    // A colour set to an empty string ends up as no colour at all, not as an empty one, which is
    // what the check on local.color needs.
    change.color = QString();
    change.viewMode = QStringLiteral("board");
    change.archived = true;
    const Project local = runTask(projectMutations().updateProject(kept, change));
    EXPECT_EQ(local.name, "Kept and renamed");
    EXPECT_FALSE(local.color);
    EXPECT_EQ(local.viewMode, "board");
    EXPECT_TRUE(local.archivedAt);
    EXPECT_EQ(local.version, 1) << "the version stays until the server answers";
    EXPECT_EQ(byId(projectList(), kept), local);
    // The set of archived ids follows from the local copy alone, so it already holds the project
    // while the update is still queued.
    EXPECT_EQ(window().read(task_views::archivedProjectIdsProvider), QSet<QString>{kept});

    runTask(projectMutations().deleteProject(made.id));
    EXPECT_FALSE(byId(projectList(), made.id));
    // Create, update and delete each leave one operation. The delete does not cancel the queued
    // create of the same project, so both are replayed.
    EXPECT_EQ(m_queue->operations().size(), 3);
    goOnline();
    replayQueue();
    EXPECT_EQ(serverProject(kept)["name"], "Kept and renamed");
    // The project was at version 1 when it was changed, and one accepted update makes it 2. The
    // later replay does not turn the offline change into a conflict.
    EXPECT_EQ(serverProject(kept)["version"], 2) << "sent with the version it was made against";
}

TEST_F(ProjectMutationsOnServer, AConflictLeavesTheServersCopyAndFails)
{
    const QString id = makeProject("Plan");
    loadAll();
    // This write goes straight to the server after the load, so the app still holds version 1
    // while the server is at 2. The update that follows is therefore made against an old version.
    send("PUT", "/projects/" + id, Json{{"name", "Changed elsewhere"}});

    const std::exception_ptr failure =
        failureOf(projectMutations().updateProject(id, projectRenamedTo("Mine")));
    ASSERT_TRUE(failure);
    EXPECT_EQ(statusOf(failure), 409);
    // Neither the attempted "Mine" nor the earlier "Plan" is left in the list. Taking the server's
    // version along with its name means that a further update starts from version 2.
    const std::optional<Project> shown = byId(projectList(), id);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name, "Changed elsewhere");
    EXPECT_EQ(shown->version, 2);
}

TEST_F(ProjectMutationsOnServer, ARefusalPutsBackOnlyTheProjectItChanged)
{
    const QString gone = makeProject("Gone");
    const QString other = makeProject("Other");
    loadAll();
    // Deleting on the server after the load leaves the project in the app's list, so the update
    // and the delete both get as far as a request and are answered with 404.
    send("DELETE", "/projects/" + gone);
    // The other project gets a name that exists only in the app. Reloading the list after a
    // refusal, in place of putting back the one project, would bring back "Other" and fail the
    // comparison below.
    QList<Project> list = projectList();
    for (Project &project : list)
        if (project.id == other)
            project.name = "Other (renamed here)";
    window().notifier(repositories::projectsProvider).setList(list);

    // Both passes work on the same list, the update first. The delete starts from what the first
    // pass put back, so a faulty restore there would show in either pass.
    for (const bool deleting : {false, true}) {
        const std::exception_ptr failure =
            deleting ? failureOf(projectMutations().deleteProject(gone))
                     : failureOf(projectMutations().updateProject(gone, projectRenamedTo("Lost")));
        ASSERT_TRUE(failure) << deleting;
        EXPECT_EQ(statusOf(failure), 404) << deleting;
        // The lists are compared in order, so after the refused delete the project has to be back
        // at its old place and not at the end.
        EXPECT_EQ(projectList(), list) << deleting;
    }
}

TEST_F(ProjectMutationsOnServer, AnUnloadedProjectIsFetchedFirstAndItsVersionSent)
{
    loadAll();
    // Made after the load, so the app's list does not have it and there is no local version to
    // send.
    const QString later = makeProject("Made elsewhere");
    send("PUT", "/projects/" + later, Json{{"name", "Twice"}}); // version 2
    const Project updated = runTask(projectMutations().updateProject(later, projectRenamedTo("Mine")));
    EXPECT_EQ(updated.name, "Mine");
    // The versions run 1 when made, 2 after "Twice" and 3 after "Mine". Sending 1 would have been
    // a conflict like the one tested above, so the update must have learned of version 2 first.
    EXPECT_EQ(updated.version, 3);
    EXPECT_FALSE(byId(projectList(), later)) << "nothing to replace until the list reloads";
}

TEST_F(ProjectMutationsOnServer, DeleteTakesItsSubProjectsMovesTheirTasksToTheInboxAndUnfilesTheirNotes)
{
    const QString parent = makeProject("Parent");
    const QString child = makeProject("Child", std::nullopt, parent);
    const QString other = makeProject("Other");
    const QString section = makeSection(parent, "Doing");
    // This task is also in a section of the deleted project, so the delete has to clear the
    // section id as well as the project id. The child's task has no section.
    const models::Task inParent = makeServerTask(
        "In parent", Json{{"project_id", text(parent)}, {"section_id", text(section)}});
    const models::Task inChild = makeServerTask("In child", Json{{"project_id", text(child)}});
    const models::Task inOther = makeServerTask("In other", Json{{"project_id", text(other)}});
    const Note noteInChild = makeServerNote("Child's", Json{{"project_id", text(child)}});
    const Note noteInOther = makeServerNote("Other's", Json{{"project_id", text(other)}});
    // Loaded only once everything exists: the delete's local step can change just the tasks, notes
    // and projects that the app already holds.
    loadAll();

    runTask(projectMutations().deleteProject(parent));
    EXPECT_EQ(idsOf(projectList()), QStringList{other});
    // The local copies and the server's tasks are checked separately, since the app makes the same
    // move itself and the two have to agree.
    for (const models::Task &moved : {inParent, inChild}) {
        EXPECT_FALSE(activeTask(moved.id)->projectId) << text(moved.title);
        EXPECT_FALSE(activeTask(moved.id)->sectionId) << text(moved.title);
        EXPECT_TRUE(serverTask(moved.id)->at("project_id").is_null()) << "as the server did";
    }
    // A task and a note of an unrelated project keep their project id, so the clean-up is limited
    // to the deleted project and its child.
    EXPECT_EQ(activeTask(inOther.id)->projectId, other);
    // The whole note is compared with the server's, not just its project id, so a local step that
    // changed other fields differently would be noticed.
    EXPECT_EQ(byId(noteList(), noteInChild.id), serverNote(noteInChild.id)) << "as the server did";
    EXPECT_FALSE(byId(noteList(), noteInChild.id)->projectId);
    EXPECT_EQ(byId(noteList(), noteInOther.id)->projectId, other);
}

TEST_F(ProjectMutationsOnServer, ReorderSetsPositionsAndTheNextRenameIsNoConflict)
{
    const QString area = makeArea("Work");
    const QString a = makeProject("A", area);
    const QString b = makeProject("B", area);
    const QString c = makeProject("C", area);
    loadAll();

    // Each project's position is its index in the id list: c gets 0, a gets 1 and b gets 2.
    runTask(projectMutations().reorderProjects({c, a, b}, area, std::nullopt));
    EXPECT_EQ(byId(projectList(), c)->sortOrder, 0);
    EXPECT_EQ(byId(projectList(), a)->sortOrder, 1);
    EXPECT_EQ(byId(projectList(), b)->sortOrder, 2);
    EXPECT_EQ(serverProject(c)["sort_order"], 0);
    // Updates are checked against the version. If the reorder had left the app's version behind
    // the server's, this rename would fail with 409 instead of returning the new name.
    const Project renamed = runTask(projectMutations().updateProject(a, projectRenamedTo("A2")));
    EXPECT_EQ(renamed.name, "A2");

    // Refused (no such area): the sort orders it set go back and the tree is the server's.
    QList<AreaWithProjects> tree = areas();
    // Turning the projects round in the app alone makes the tree differ from the server's. Putting
    // back a saved tree would restore this reversed order, so the check at the end needs a real
    // reload.
    std::reverse(tree.first().projects.begin(), tree.first().projects.end()); // a local move
    window().notifier(storage::areasWithProjectsProvider).setList(tree);
    // The refused order would give b 0, a 1 and c 2. Since a has 1 either way, it is b back at 2
    // and c back at 0 that prove the restore.
    const std::exception_ptr failure =
        failureOf(projectMutations().reorderProjects({b, a, c}, newId(), std::nullopt));
    ASSERT_TRUE(failure);
    EXPECT_EQ(statusOf(failure), 404);
    EXPECT_EQ(byId(projectList(), c)->sortOrder, 0);
    EXPECT_EQ(byId(projectList(), a)->sortOrder, 1);
    EXPECT_EQ(byId(projectList(), b)->sortOrder, 2);
    QStringList shownOrder;
    // Kept in a named variable because the loop walks a list inside it: a temporary returned by
    // areas() could be gone before the first step.
    const QList<AreaWithProjects> reloaded = areas();
    for (const models::ProjectWithSubprojects &project : reloaded.first().projects)
        shownOrder.append(project.id);
    EXPECT_EQ(shownOrder, (QStringList{c, a, b}));
}

TEST_F(ProjectMutationsOnServer, ProjectViewsFollowTheList)
{
    const QString area = makeArea("Work");
    const QString second = makeProject("Second", area);
    const QString first = makeProject("First", area);
    const QString sub = makeProject("Sub", std::nullopt, first);
    const QString standalone = makeProject("Alone");
    const QString archived = makeProject("Old", area);
    // Second was made before First, so this order makes sure that the view sorts by position and
    // not by creation: First gets 0, Second 1 and Old 2.
    send("POST", "/projects/reorder", Json{{"area_id", text(area)},
                                          {"project_ids", {text(first), text(second), text(archived)}}});
    send("PUT", "/projects/" + archived, Json{{"archived", true}});
    send("PUT", "/projects/" + first, Json{{"view_mode", "board"}});
    // The direct writes above bypass the app's state, so the load has to come after the last of
    // them.
    loadAll();
    // A sub-project that carries the area id shows with its parent (sort order 0 among its
    // siblings, so between "First" and "Second").
    QList<Project> list = projectList();
    for (Project &project : list)
        if (project.id == sub)
            project.areaId = area;
    window().notifier(repositories::projectsProvider).setList(list);

    // Old has the same area but is archived, so it is missing here and appears only in the
    // archived views below.
    EXPECT_EQ(idsOf(window().read(projects::projectsByAreaProvider(area))),
              (QStringList{first, sub, second}));
    EXPECT_EQ(idsOf(window().read(organize::standaloneProjectsProvider)), QStringList{standalone});
    EXPECT_EQ(idsOf(window().read(projects::archivedProjectsProvider)), QStringList{archived});
    EXPECT_EQ(window().read(task_views::archivedProjectIdsProvider), QSet<QString>{archived});
    EXPECT_EQ(window().read(projects::projectViewModeProvider(first)), "board");
    EXPECT_EQ(window().read(projects::projectViewModeProvider(second)), "list");
    // An id that belongs to no project falls back to "list" instead of failing.
    EXPECT_EQ(window().read(projects::projectViewModeProvider(newId())), "list");
}

} // namespace

namespace {

using namespace projects_test;

// Adds nothing to the base set-up, since the checks below read only areas, projects and sections.
class LocalStepsOnServer : public ProjectsOnServer {};

// Each write shows its change before the server has answered (the task runs up to its request).
TEST_F(LocalStepsOnServer, EveryWriteShowsItsChangeAtOnce)
{
    const QString area = makeArea("Home");
    const QString project = makeProject("P", area);
    const QString other = makeProject("Q", area);
    const QString section = makeSection(project, "S");
    loadAll();
    // One write with its check: start makes the call, and shown reads the app's state afresh each
    // time, so it can be asked both before and after the answer.
    struct Case {
        const char *name;
        std::function<QCoro::Task<>()> start;
        std::function<bool()> shown;
    };
    auto &areaWrites = areaMutations();
    auto &projectWrites = projectMutations();
    auto &sectionWrites = sectionMutations();
    // The lambdas are coroutines that reach their captures through the closure, so the closures
    // must outlive the running tasks, and this array keeps them until the test ends. The cases
    // also share one server and run in this order: the delete comes last because the reorder still
    // needs the project it removes.
    const Case cases[] = {
        {"area rename",
         [&]() -> QCoro::Task<> {
             models::UpdateAreaRequest r;
             r.name = QStringLiteral("Home 2");
             // The request is a local of the coroutine, so it stays alive while the write is
             // suspended and waiting for its answer.
             QCoro::Task<std::optional<models::Area>> t = areaWrites.updateArea(area, r);
             (void)co_await std::move(t);
         },
         [&] { return byId(window().read(storage::areasWithProjectsProvider).value(), area)->name
                      == "Home 2"; }},
        {"project colour cleared",
         [&]() -> QCoro::Task<> {
             models::UpdateProjectRequest r;
             r.color = QString();
             QCoro::Task<Project> t = projectWrites.updateProject(project, r);
             (void)co_await std::move(t);
         },
         [&] {
             return !byId(*window().read(repositories::projectsProvider).valueOrNull(), project)
                         ->color;
         }},
        {"project reorder",
         [&]() -> QCoro::Task<> {
             QCoro::Task<> t = projectWrites.reorderProjects({other, project}, area, std::nullopt);
             co_await std::move(t);
         },
         [&] {
             // Q was made after P, and its 0 comes from standing first in the id list given to the
             // reorder.
             return byId(*window().read(repositories::projectsProvider).valueOrNull(), other)
                        ->sortOrder
                 == 0;
         }},
        {"section collapsed",
         [&]() -> QCoro::Task<> {
             QCoro::Task<> t = sectionWrites.toggleSectionCollapsed(section);
             co_await std::move(t);
         },
         [&] {
             return byId(*window().read(storage::sectionsProvider).valueOrNull(), section)
                 ->isCollapsed;
         }},
        {"project delete",
         [&]() -> QCoro::Task<> {
             QCoro::Task<> t = projectWrites.deleteProject(other);
             co_await std::move(t);
         },
         [&] { return !byId(*window().read(repositories::projectsProvider).valueOrNull(), other); }},
    };
    for (const Case &c : cases) {
        // A QCoro task starts at once and returns at its first real suspension. No event loop has
        // run between this call and the next check, so a change seen there comes from the local
        // step and not from the answer.
        QCoro::Task<> running = c.start();
        EXPECT_TRUE(c.shown()) << c.name << ": before the answer";
        // Finishing the write here keeps its answer from arriving in the middle of the next case.
        // The second check then makes sure that the answer did not undo what was shown.
        runTask(std::move(running));
        EXPECT_TRUE(c.shown()) << c.name << ": after the answer";
    }
}

} // namespace
