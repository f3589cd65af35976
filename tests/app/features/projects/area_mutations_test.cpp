// Area writes against a real server: what the areas list shows at once, after the server's
// answer, while offline and after a refusal; and what an area delete leaves of its contents.

#include "tests/app/features/projects/projects_test_support.h"

#include "app/features/notes/notes_module.h"
#include "app/features/tasks/tasks_module.h"

#include <QRegularExpression>

namespace {

using namespace projects_test;
using models::CreateAreaRequest;
using models::UpdateAreaRequest;

// A delete's local step reaches the tasks and notes through their modules' hooks.
class AreaMutationsOnServer : public ProjectsOnServer {
protected:
    // Both modules are registered before a test body runs. Without their hooks an area delete
    // would leave the tasks and notes in the client untouched, and the detaching tests would fail.
    void SetUp() override
    {
        ProjectsOnServer::SetUp();
        tasks::registerModule();
        notes::registerModule();
    }
};

// Without a second argument the colour stays unset in the request, which differs from sending an
// empty one.
CreateAreaRequest areaNamed(const QString &name, std::optional<QString> color = std::nullopt)
{
    CreateAreaRequest request;
    request.name = name;
    request.color = std::move(color);
    return request;
}

// Sets the name alone, so a test that wants to change more adds it to the returned request.
UpdateAreaRequest areaRenamedTo(const QString &name)
{
    UpdateAreaRequest request;
    request.name = name;
    return request;
}

// Accepts a lower-case version 4 UUID and nothing around it: the third group starts with 4 and the
// fourth with 8, 9, a or b. For example 00000000-0000-4000-8000-000000000001 passes, and the same
// id with a 1 in place of that 4 does not. The expression is static, so it is compiled once.
bool isClientId(const QString &id)
{
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    return form.match(id).hasMatch();
}

TEST_F(AreaMutationsOnServer, WritesSettleWithTheServersList)
{
    const QString home = makeArea("Home");
    const QString work = makeArea("Work");
    loadAll();

    const std::optional<models::Area> made =
        runTask(areaMutations().createArea(areaNamed("Garden", QStringLiteral("#336699"))));
    ASSERT_TRUE(made);
    EXPECT_TRUE(isClientId(made->id)) << text(made->id);
    EXPECT_EQ(made->color, "#336699");
    EXPECT_TRUE(byId(areas(), made->id)) << "the reload brought the server's list";
    EXPECT_TRUE(window().read(storage::areasWithProjectsProvider).isData());

    UpdateAreaRequest recolour = areaRenamedTo("House");
    recolour.color = QString(); // clears
    const std::optional<models::Area> updated =
        runTask(areaMutations().updateArea(home, recolour));
    ASSERT_TRUE(updated);
    EXPECT_EQ(byId(areas(), home)->name, "House");
    EXPECT_FALSE(byId(areas(), home)->color);

    // The new order names all three areas and puts the newest first. The client's list is checked
    // in full, then the server's first row, which shows that the order was stored and not just
    // displayed.
    runTask(areaMutations().reorderAreas({made->id, work, home}));
    EXPECT_EQ(idsOf(areas()), (QStringList{made->id, work, home}));
    EXPECT_EQ(send("GET", "/areas/with-projects")[0]["id"], text(made->id));

    runTask(areaMutations().deleteArea(work));
    EXPECT_EQ(idsOf(areas()), (QStringList{made->id, home}));
    EXPECT_EQ(send("GET", "/areas/with-projects").size(), 2u);
}

TEST_F(AreaMutationsOnServer, OfflineWritesKeepTheirLocalChangeAndReturnNothing)
{
    const QString home = makeArea("Home");
    const QString work = makeArea("Work");
    loadAll();
    goOffline();

    // Offline, the create hands back an empty optional instead of throwing: there is no answer
    // from the server to return, yet the area is already in the list.
    EXPECT_FALSE(runTask(areaMutations().createArea(areaNamed("Garden"))));
    const QList<AreaWithProjects> afterCreate = areas();
    ASSERT_EQ(afterCreate.size(), 3);
    EXPECT_EQ(afterCreate.last().name, "Garden");
    // These values were filled in on the client, since the server has not seen the area yet.
    EXPECT_EQ(afterCreate.last().sortOrder, 999);
    EXPECT_EQ(afterCreate.last().defaultTab, "tasks");
    EXPECT_TRUE(afterCreate.last().projects.isEmpty());

    EXPECT_FALSE(runTask(areaMutations().updateArea(home, areaRenamedTo("House"))));
    EXPECT_EQ(byId(areas(), home)->name, "House");

    runTask(areaMutations().reorderAreas({work, home}));
    // Only the first two places are compared, because "Garden" is also in the list and was not
    // named in the reorder.
    EXPECT_EQ(idsOf(areas()).mid(0, 2), (QStringList{work, home}));

    runTask(areaMutations().deleteArea(work));
    EXPECT_FALSE(byId(areas(), work));
    // One operation each for the create, the update, the reorder and the delete. None is merged
    // with or dropped for another, even though "Work" is reordered and then deleted.
    EXPECT_EQ(m_queue->operations().size(), 4);

    goOnline();
    replayQueue();
    EXPECT_TRUE(m_queue->operations().isEmpty());
    // Replaying the four writes leaves two areas: "Home" under its new name and the one created
    // offline. "Work" is gone, so the delete arrived as well.
    const Json tree = send("GET", "/areas/with-projects");
    ASSERT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree[0]["name"], "House");
    EXPECT_EQ(tree[1]["name"], "Garden");
}

TEST_F(AreaMutationsOnServer, ARefusalPutsBackOnlyWhatItsWriteChanged)
{
    const QString home = makeArea("Home");
    const QString work = makeArea("Work");
    loadAll();
    send("DELETE", "/areas/" + home); // behind the client's back

    // The write is kept as a function and not as a task. A QCoro task starts running when its
    // function is called, so ready-made tasks would all set off while the table is being built,
    // before the list is prepared for their turn.
    struct Case {
        const char *name;
        std::function<QCoro::Task<>()> write;
        int status;
    };
    projects::AreaMutations &mutations = areaMutations();
    // The coroutine lambdas reach their captures through the closure object, not through the
    // coroutine's own frame. The closures live in this table until the loop has ended, so each one
    // outlives the coroutine it started. The two wrappers also drop the returned area, which makes
    // all the writes fit one signature.
    const Case cases[] = {
        {"update of a deleted area",
         [&]() -> QCoro::Task<> {
             QCoro::Task<std::optional<models::Area>> updating =
                 mutations.updateArea(home, areaRenamedTo("Lost"));
             (void)co_await std::move(updating);
         },
         404},
        {"delete of a deleted area", [&] { return mutations.deleteArea(home); }, 404},
        {"create with an unreadable colour",
         [&]() -> QCoro::Task<> {
             QCoro::Task<std::optional<models::Area>> creating =
                 mutations.createArea(areaNamed("Bad", QStringLiteral("blue")));
             (void)co_await std::move(creating);
         },
         400},
    };
    for (const Case &c : cases) {
        // A change of another write made meanwhile stays.
        QList<AreaWithProjects> list = areas();
        for (AreaWithProjects &area : list)
            if (area.id == work)
                area.name = "Work (renamed here)";
        window().notifier(storage::areasWithProjectsProvider).setList(list);

        // The whole list must come out equal to the one set just above. The refused update gives
        // "Home" its name back, the refused delete brings its row back although the server no
        // longer has it, and the refused create takes its new row away again.
        const std::exception_ptr failure = failureOf(c.write());
        // Stops the test here if the write went through, because statusOf needs an actual
        // exception to read.
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(statusOf(failure), c.status) << c.name;
        EXPECT_EQ(areas(), list) << c.name;
    }
}

TEST_F(AreaMutationsOnServer, AnUnloadedAreaUpdatedOfflineIsQueuedOnceAndSucceeds)
{
    // Loaded before the area is made, so the client's list does not contain it when the update
    // comes.
    loadAll();
    const QString later = makeArea("Made elsewhere");
    goOffline();
    // Two things in one line: having no local row must not make the write throw, and the result is
    // empty because the server was not reached. The single queued operation is still enough to
    // rename the area later.
    EXPECT_NO_THROW(EXPECT_FALSE(runTask(areaMutations().updateArea(later, areaRenamedTo("Renamed")))));
    EXPECT_EQ(m_queue->operations().size(), 1);
    EXPECT_FALSE(byId(areas(), later)) << "nothing local to change";
    goOnline();
    replayQueue();
    EXPECT_EQ(send("GET", "/areas/with-projects")[0]["name"], "Renamed");

    // Online, the unloaded area's update reloads the list that then holds it.
    const std::optional<models::Area> updated =
        runTask(areaMutations().updateArea(later, areaRenamedTo("Again")));
    ASSERT_TRUE(updated);
    EXPECT_EQ(byId(areas(), later)->name, "Again");
}

TEST_F(AreaMutationsOnServer, ARefusedReorderGoesBackBeforeTheLocalMoveAndKeepsACreate)
{
    const QString a = makeArea("A");
    const QString b = makeArea("B");
    const QString c = makeArea("C");
    // The order before the local move. It is asserted first, as the rollback below is measured
    // against it.
    const QList<AreaWithProjects> before = areas();
    ASSERT_EQ(idsOf(before), (QStringList{a, b, c}));

    // The sidebar moved C to the top before asking; the id it sends last is unreadable.
    QList<AreaWithProjects> moved = {before[2], before[0], before[1]};
    window().notifier(storage::areasWithProjectsProvider).setList(moved);
    // The last argument is the order to return to on a refusal. By now the list already shows C,
    // A, B, so an order taken from it when the call starts would bring back the moved list and not
    // A, B, C.
    QCoro::Task<> reordering =
        areaMutations().reorderAreas({c, a, QStringLiteral("not-an-id")}, QStringList{a, b, c});
    // Started before the reorder's answer is awaited, so both writes are under way together. A
    // rollback that put back a whole saved list would wipe out the row this create adds.
    QCoro::Task<std::optional<models::Area>> creating =
        areaMutations().createArea(areaNamed("D"));

    const std::exception_ptr failure = failureOf(std::move(reordering));
    ASSERT_TRUE(failure);
    EXPECT_EQ(statusOf(failure), 400);
    // The fourth row is only counted here. Its id is compared further down, once the create has
    // returned the area.
    const QStringList shown = idsOf(areas());
    ASSERT_EQ(shown.size(), 4) << "the create made meanwhile is still there";
    EXPECT_EQ(shown.mid(0, 3), (QStringList{a, b, c}));
    const std::optional<models::Area> made = runTask(std::move(creating));
    ASSERT_TRUE(made);
    EXPECT_EQ(idsOf(areas()), (QStringList{a, b, c, made->id}));
}

TEST_F(AreaMutationsOnServer, DeleteDetachesProjectsOpenTasksAndNotesButNotCompletedTasks)
{
    const QString area = makeArea("Home");
    const QString other = makeArea("Work");
    const QString inArea = makeProject("Chores", area);
    const QString elsewhere = makeProject("Office", other);
    // One task stays open and the other is completed on the server, which puts them in different
    // lists of the client.
    const models::Task open = makeServerTask("Sweep", Json{{"area_id", text(area)}});
    const models::Task done = makeServerTask("Dust", Json{{"area_id", text(area)}});
    send("POST", "/tasks/" + done.id + "/complete", Json::object());
    const Note note = makeServerNote("Rota", Json{{"area_id", text(area)}});
    const Note otherNote = makeServerNote("Desk", Json{{"area_id", text(other)}});
    loadAll();
    // The check after the delete takes the first completed task, so the list must not be empty.
    ASSERT_EQ(completedTasks().size(), 1);

    runTask(areaMutations().deleteArea(area));

    EXPECT_FALSE(byId(projectList(), inArea)->areaId);
    EXPECT_EQ(byId(projectList(), elsewhere)->areaId, other);
    EXPECT_FALSE(activeTask(open.id)->areaId);
    EXPECT_EQ(completedTasks().first().areaId, area) << "kept until the next fetch";
    EXPECT_TRUE(serverProject(inArea)["area_id"].is_null());
    // The note list matches the server's, version and all.
    EXPECT_EQ(byId(noteList(), note.id), serverNote(note.id));
    EXPECT_FALSE(byId(noteList(), note.id)->areaId);
    EXPECT_EQ(byId(noteList(), otherNote.id)->areaId, other);

    // Offline the same detaching shows at once.
    goOffline();
    // Takes the area that the first delete left alone, so its project and its note still have an
    // area to lose.
    runTask(areaMutations().deleteArea(other));
    EXPECT_FALSE(byId(projectList(), elsewhere)->areaId);
    EXPECT_FALSE(byId(noteList(), otherNote.id)->areaId);
}

} // namespace
