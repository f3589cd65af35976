// The area, project and section actions against a real server, driven through their dialogs and
// confirmations as a person would: what reaches the server, which notice shows, where "View" and
// the deletes lead, a sub-project under its project, the section's Undo, and the failures that
// show the failure toast.

#include "app/components/entities/state/entity_navigator.h"
#include "app/components/feedback/state/entity_action.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/pickers/ui/colour_choice_row.h"
#include "app/components/pickers/ui/colour_swatch_row.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/organize/state/section_options.h"
#include "app/features/projects/ui/area_actions.h"
#include "app/features/projects/ui/item_dialogs.h"
#include "app/features/projects/ui/project_actions.h"
#include "app/features/projects/ui/section_actions.h"
#include "app/features/tasks/state/task_organization.h"
#include "tests/app/features/projects/projects_test_support.h"
#include "toolkit/router/motion.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace item_actions_test {

using namespace projects_test;
using feedback::ToastTone;

// Matches the exact text and skips hidden buttons, so a button of a dialog that is closed but not
// yet destroyed is not clicked by mistake. With several matches the first in findChildren order
// wins. Returning nullptr instead of failing lets clickWhenShown poll it until the button appears.
QAbstractButton *buttonNamed(QWidget *root, const QString &text)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        if (button->isVisible() && button->text() == text)
            return button;
    return nullptr;
}

// Each test opens its dialogs over m_host and reads the outcome from three places: the server
// through send, the client's lists through the base fixture, and the recorded moves in m_moves.
// The navigator installed in SetUp only records, so no real screen has to exist.
class ItemActionsOnServer : public ProjectsOnServer {
protected:
    void SetUp() override
    {
        ProjectsOnServer::SetUp();
        // A fatal assertion inside the base SetUp only returns from that function, so it has to be
        // asked for here; otherwise the set-up would go on with a half-prepared fixture.
        if (HasFatalFailure())
            return;
        icons::ensureFontsLoaded();
        m_host = std::make_unique<QWidget>();
        m_host->resize(900, 700);
        m_host->show();
        // The host must really be on screen: a child widget only counts as visible when its
        // ancestors are shown, and buttonNamed looks at visible buttons only.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        entities::EntityNavigator navigator;
        // A push is noted without touching m_location, while a go also changes it, so after a go
        // the code under test reads the new place back through navigator.location.
        navigator.push = [this](const QString &location) { m_moves.append("push " + location); };
        navigator.go = [this](const QString &location) {
            m_moves.append("go " + location);
            m_location = location;
        };
        navigator.location = [this] { return m_location; };
        window().notifier(entities::entityNavigatorProvider).set(std::move(navigator));
    }
    void TearDown() override
    {
        // Destroys the host, with any dialog still parented to it, while what the base fixture set
        // up is still there.
        m_host.reset();
        ProjectsOnServer::TearDown();
    }

    // Reads the provider afresh on each call, so an expectation sees the notice current at that
    // moment; nullopt means none is showing.
    std::optional<feedback::ToastMessage> toast() { return window().read(feedback::currentToastProvider); }
    // Dismisses by identity whatever shows now and does nothing when there is no toast. Tests call
    // it between two actions so that a notice left by the first cannot satisfy the check on the
    // second.
    void clearToast()
    {
        if (const auto shown = toast())
            window().notifier(feedback::currentToastProvider).dismiss(shown->identity());
    }
    // Polls until a descendant of type D exists, visible or not, so with two dialogs of one type
    // it may return the earlier one. On a timeout it records a failure and returns null; it uses
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    template<typename D>
    D *dialog()
    {
        D *found = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (found = m_host->findChild<D *>()) != nullptr; }));
        return found;
    }
    // ASSERT ends only this helper, not the calling test, so after a button that never came the
    // test carries on to its next line with the failure recorded.
    void clickWhenShown(const QString &label)
    {
        QAbstractButton *button = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (button = buttonNamed(m_host.get(), label)) != nullptr; }))
            << label.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Finds the message by its object name and gives an empty text on a timeout, so the caller's
    // comparison fails in a readable way instead of following a null pointer.
    QString confirmMessage()
    {
        QLabel *message = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            return (message = m_host->findChild<QLabel *>(QStringLiteral("confirmMessage"))) != nullptr;
        }));
        return message ? message->text() : QString();
    }
    // Asks the server directly, past the client's own lists, so it shows what was really stored.
    // The optional doubles as an existence check: nullopt after a delete means the area is gone.
    std::optional<Json> serverArea(const QString &id)
    {
        for (const Json &area : send("GET", "/areas/with-projects"))
            if (area["id"] == text(id))
                return area;
        return std::nullopt;
    }
    // The counterpart of serverArea for sections, also used to tell a deleted section from one
    // that Undo brought back.
    std::optional<Json> serverSection(const QString &id)
    {
        for (const Json &section : send("GET", "/sections"))
            if (section["id"] == text(id))
                return section;
        return std::nullopt;
    }
    // Dereferences without checking, so the area must already be in the client's list: call
    // loadAll first, or create the area through the client.
    AreaWithProjects areaRecord(const QString &id) { return *byId(areas(), id); }

    // Holds reduced motion for the whole life of the fixture, so it is in force before SetUp makes
    // the host and until after TearDown has destroyed it.
    toolkit::motion::ReducedMotionScope m_still{true};
    std::unique_ptr<QWidget> m_host;
    QStringList m_moves;
    // The starting place is no project or area screen; a test that needs one open sets this to
    // that screen's path before it acts.
    QString m_location = QStringLiteral("/tasks/inbox");
};

TEST_F(ItemActionsOnServer, AreasAndProjectsAreCreatedFromTheirDialogsWithAViewNotice)
{
    loadAll();
    // A QCoro task starts at once and runs up to its first real wait, here the open dialog. The
    // test therefore keeps the task, drives the dialog, and only then lets runTask wait for the
    // end; running it first would wait for an answer nobody gives.
    QCoro::Task<> creating = projects::showCreateAreaDialog(m_host.get(), window());
    auto *create = dialog<projects::CreateAreaDialog>();
    ASSERT_TRUE(create);
    QTest::keyClicks(create->nameField(), "  Garden  ");
    create->colourRow()->swatches()[5]->activate(); // Olive
    QTest::mouseClick(create->confirmButton(), Qt::LeftButton);
    runTask(std::move(creating));

    const QList<AreaWithProjects> listed = areas();
    ASSERT_EQ(listed.size(), 1);
    const QString areaId = listed.first().id;
    const std::optional<Json> stored = serverArea(areaId);
    ASSERT_TRUE(stored);
    // The blanks typed around the name are gone by the time it is stored: "  Garden  " arrives as
    // "Garden".
    EXPECT_EQ((*stored)["name"], "Garden");
    EXPECT_EQ((*stored)["color"], "#7A8560");
    // No icon was picked, so this is the dialog's default, stored as the decimal text of its code
    // point.
    EXPECT_EQ((*stored)["icon"], "61585");
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Area \"Garden\" created");
    EXPECT_EQ(toast()->tone(), ToastTone::success);
    ASSERT_EQ(toast()->action().label(), "View");
    // Calls what a press on "View" would run; the recording navigator turns it into one entry in
    // m_moves.
    toast()->action().callback();
    EXPECT_EQ(m_moves, QStringList{"push /areas/" + areaId});

    QCoro::Task<> adding = projects::addProjectFromMenu(m_host.get(), window(), areaRecord(areaId));
    auto *project = dialog<projects::CreateProjectDialog>();
    ASSERT_TRUE(project);
    QTest::keyClicks(project->nameField(), "Beds");
    QTest::keyClick(project->nameField(), Qt::Key_Return);
    runTask(std::move(adding));
    // The menu action hands back no id, so the new project is looked up by name in the client's
    // list. The id stays empty if it is missing, and the assertion below stops the test there.
    QString projectId;
    for (const Project &p : projectList())
        if (p.name == "Beds")
            projectId = p.id;
    ASSERT_FALSE(projectId.isEmpty());
    EXPECT_EQ(serverProject(projectId)["area_id"], text(areaId));
    EXPECT_EQ(toast()->message(), "Project \"Beds\" added to Garden");
    toast()->action().callback();
    EXPECT_EQ(m_moves.last(), "push /projects/" + projectId);
}

TEST_F(ItemActionsOnServer, ASubProjectGoesUnderItsProjectWithANoticeAndARefusedOneShowsTheFailure)
{
    const QString site = makeProject("Site");
    loadAll();
    // Unlike dialog(), this insists on a visible dialog. The test opens CreateProjectDialog twice,
    // and a search by type alone could return the first one if it is still waiting to be
    // destroyed.
    const auto shownDialog = [&] {
        projects::CreateProjectDialog *shown = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            for (auto *d : m_host->findChildren<projects::CreateProjectDialog *>())
                if (d->isVisible())
                    shown = d;
            return shown != nullptr;
        }));
        return shown;
    };
    QCoro::Task<> adding = projects::addSubprojectFromMenu(m_host.get(), window(), site, "Site");
    projects::CreateProjectDialog *sub = shownDialog();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->titleLabel()->text(), "Create sub-project");
    QTest::keyClicks(sub->nameField(), "  Phase 1 ");
    QTest::keyClick(sub->nameField(), Qt::Key_Return);
    runTask(std::move(adding));
    QString subId;
    for (const Project &p : projectList())
        if (p.name == "Phase 1")
            subId = p.id;
    ASSERT_FALSE(subId.isEmpty());
    EXPECT_EQ(serverProject(subId)["parent_project_id"], text(site));
    // The parent is the only link: Site was made without an area, and the sub-project gets none
    // either.
    EXPECT_TRUE(serverProject(subId)["area_id"].is_null());
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Subproject \"Phase 1\" added");
    EXPECT_EQ(toast()->tone(), ToastTone::success);
    ASSERT_EQ(toast()->action().label(), "View");
    toast()->action().callback();
    EXPECT_EQ(m_moves, QStringList{"push /projects/" + subId});

    // Three levels and no more: the server refuses a sub-project of a sub-project.
    clearToast();
    // subId already has a parent, so this asks for one level below a sub-project. The dialog still
    // opens and confirms as usual; the refusal only comes with the write.
    QCoro::Task<> refused = projects::addSubprojectFromMenu(m_host.get(), window(), subId, "Phase 1");
    projects::CreateProjectDialog *deeper = shownDialog();
    ASSERT_TRUE(deeper);
    QTest::keyClicks(deeper->nameField(), "Deeper");
    QTest::keyClick(deeper->nameField(), Qt::Key_Return);
    runTask(std::move(refused));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->tone(), ToastTone::error);
    for (const Project &p : projectList())
        EXPECT_NE(p.name, "Deeper") << "the local copy is taken back";
    // The single entry is the earlier "View"; the refused creation led nowhere.
    EXPECT_EQ(m_moves.size(), 1);
}

TEST_F(ItemActionsOnServer, OfflineAnAreaIsCreatedWithoutANoticeAndAProjectWithOne)
{
    const QString work = makeArea("Work");
    loadAll();
    // Goes offline only after loadAll, because areaRecord below needs Work to be in the client's
    // list already.
    goOffline();
    QCoro::Task<> creating = projects::showCreateAreaDialog(m_host.get(), window());
    QTest::keyClicks(dialog<projects::CreateAreaDialog>()->nameField(), "Garden");
    QTest::keyClick(dialog<projects::CreateAreaDialog>()->nameField(), Qt::Key_Return);
    runTask(std::move(creating));
    EXPECT_EQ(areas().size(), 2) << "the list shows it at once";
    EXPECT_FALSE(toast()) << "no server's area to view yet";

    QCoro::Task<> adding = projects::addProjectFromMenu(m_host.get(), window(), areaRecord(work));
    QTest::keyClicks(dialog<projects::CreateProjectDialog>()->nameField(), "Q3");
    QTest::keyClick(dialog<projects::CreateProjectDialog>()->nameField(), Qt::Key_Return);
    runTask(std::move(adding));
    // Unlike the new area, this project gets its notice while still offline. The toast must come
    // from this step, since none was showing just before.
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Project \"Q3\" added to Work");
}

TEST_F(ItemActionsOnServer, DeletingAnAreaAsksWithWhatItHoldsAndLeavesItsScreenFirst)
{
    const QString home = makeArea("Home");
    // One project and one task lie directly in the area, which gives the "1 project and 1 task" of
    // the message and checks its singular forms.
    makeProject("Kitchen", home);
    makeServerTask("Paint", Json{{"area_id", text(home)}});
    loadAll();

    QCoro::Task<bool> kept = projects::confirmAndDeleteArea(m_host.get(), window(), areaRecord(home));
    EXPECT_EQ(confirmMessage(), "Nothing inside is deleted. Its 1 project and 1 task move out of the area and "
                                "stay in your workspace. The area itself cannot be brought back.");
    clickWhenShown("Cancel");
    // Cancel ends the task with false, and the area must still be on the server for the second
    // round below.
    EXPECT_FALSE(runTask(std::move(kept)));
    EXPECT_TRUE(serverArea(home));

    bool listedWhenLeaving = false;
    // The last argument runs when the screen is to be left. It notes whether the client still
    // lists the area at that moment, which is how the order of leaving and deleting is proved:
    // deleting first would leave the flag false.
    QCoro::Task<bool> deleting =
        projects::confirmAndDeleteArea(m_host.get(), window(), areaRecord(home), [&] {
            listedWhenLeaving = byId(areas(), home).has_value();
            m_moves.append("leave");
        });
    clickWhenShown("Delete");
    EXPECT_TRUE(runTask(std::move(deleting)));
    EXPECT_TRUE(listedWhenLeaving) << "the screen is left before the delete";
    EXPECT_EQ(m_moves, QStringList{"leave"});
    EXPECT_FALSE(serverArea(home));
    EXPECT_FALSE(byId(areas(), home));
}

TEST_F(ItemActionsOnServer, DeletingAProjectCountsItsSubProjectsSectionsTasksAndNotes)
{
    // The counts in the message add up over both projects: Blog is the 1 sub-project, Design and
    // Posts the 2 sections, Logo and Draft the 2 tasks, and Brief the 1 note.
    const QString site = makeProject("Site");
    const QString blog = makeProject("Blog", std::nullopt, site);
    makeSection(site, "Design");
    makeSection(blog, "Posts");
    makeServerTask("Logo", Json{{"project_id", text(site)}});
    makeServerTask("Draft", Json{{"project_id", text(blog)}});
    makeServerNote("Brief", Json{{"project_id", text(site)}});
    loadAll();
    // Puts the user on the screen of the project being deleted, so that leaveProjectScreen has a
    // reason to move away.
    m_location = "/projects/" + site;

    // The drawer's entry: its menu's Delete closes the drawer and leaves the open screen.
    bool drawerClosed = false;
    QCoro::Task<bool> deleting = projects::confirmAndDeleteProject(
        m_host.get(), window(), site, {blog}, [&] {
            drawerClosed = true;
            projects::leaveProjectScreen(window(), site);
        });
    EXPECT_EQ(confirmMessage(), "Its 1 sub-project and 2 sections are deleted with it. Its 2 tasks move to Inbox "
                                "and 1 note stays in Notes. This cannot be undone.");
    clickWhenShown("Delete");
    EXPECT_TRUE(runTask(std::move(deleting)));
    EXPECT_TRUE(drawerClosed);
    // Comparing the whole list also proves that there was exactly one move, so the delete adds
    // none of its own after the callback has left the screen.
    EXPECT_EQ(m_moves, QStringList{"go /tasks/today"});
    EXPECT_FALSE(byId(projectList(), site));
    // serverProject throws once the server no longer returns the project, so the exception itself
    // is the proof of the delete.
    EXPECT_THROW(serverProject(site), api::HttpError);
    EXPECT_THROW(serverProject(blog), api::HttpError) << "its sub-projects go with it";
}

TEST_F(ItemActionsOnServer, ArchivingFromTheDrawerLeavesTheOpenScreenFirst)
{
    const QString site = makeProject("Site");
    loadAll();
    m_location = "/projects/" + site;
    // Starts as true so that the later EXPECT_FALSE also fails if go is never called.
    bool archivedWhenLeaving = true;
    // Replaces the fixture's navigator for this test with one whose go also looks at the project
    // at the moment of leaving. An archive done before the move would already have set archivedAt
    // and turned the flag true.
    window().notifier(entities::entityNavigatorProvider).set([&] {
        entities::EntityNavigator navigator;
        navigator.go = [&](const QString &location) {
            m_moves.append("go " + location);
            archivedWhenLeaving = byId(projectList(), site)->archivedAt.has_value();
        };
        navigator.location = [this] { return m_location; };
        return navigator;
    }());
    bool drawerClosed = false;
    // Archiving asks nothing, so the task can be run straight through with no dialog to answer.
    // The callback stands for the drawer closing itself.
    runTask(projects::archiveProjectFromMenu(m_host.get(), window(), site, [&] { drawerClosed = true; }));
    EXPECT_TRUE(drawerClosed);
    EXPECT_EQ(m_moves, QStringList{"go /tasks/today"});
    EXPECT_FALSE(archivedWhenLeaving) << "the screen is left before the archive";
    EXPECT_FALSE(serverProject(site)["archived_at"].is_null());
}

TEST_F(ItemActionsOnServer, ASectionsUndoBringsItBackInItsPlaceWithItsTasks)
{
    const QString site = makeProject("Site");
    const QString a = makeSection(site, "A");
    const QString b = makeSection(site, "B");
    const QString c = makeSection(site, "C");
    // Both tasks go into B, the middle section, so Undo has to restore a position between two
    // neighbours as well as the link from each task.
    const models::Task one = makeServerTask("One", Json{{"project_id", text(site)}, {"section_id", text(b)}});
    const models::Task two = makeServerTask("Two", Json{{"project_id", text(site)}, {"section_id", text(b)}});
    loadAll();

    QCoro::Task<bool> deleting = projects::confirmDeleteSection(m_host.get(), window(), *byId(sections(), b));
    EXPECT_EQ(confirmMessage(),
              "Its 2 tasks are kept and move out of the section. You can undo this straight after.");
    clickWhenShown("Delete");
    EXPECT_TRUE(runTask(std::move(deleting)));
    EXPECT_FALSE(serverSection(b));
    EXPECT_TRUE((*serverTask(one.id))["section_id"].is_null()) << "the server keeps the tasks";
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Section \"B\" deleted");
    EXPECT_EQ(toast()->tone(), ToastTone::destructive);
    // The notice's stay is checked because it is also the time in which Undo can be reached.
    EXPECT_EQ(toast()->duration(), std::chrono::milliseconds(6000));
    ASSERT_EQ(toast()->action().label(), "Undo");

    // Undo is a coroutine, unlike the plain callback behind "View", so it has to be run to its end
    // before the server is asked.
    runTask(toast()->action().undo());
    ASSERT_TRUE(serverSection(b));
    EXPECT_EQ((*serverTask(one.id))["section_id"], text(b));
    EXPECT_EQ((*serverTask(two.id))["section_id"], text(b));
    QStringList order;
    Json listed = send("GET", "/sections");
    // Sorts by sort_order first, so the comparison tests the stored positions and not the order in
    // which the server happens to list the sections.
    std::sort(listed.begin(), listed.end(),
              [](const Json &x, const Json &y) { return x["sort_order"] < y["sort_order"]; });
    for (const Json &section : listed)
        order.append(QString::fromStdString(section["id"].get<std::string>()));
    EXPECT_EQ(order, (QStringList{a, b, c}));
    // Polls the client's list instead of reading it once, so it may catch up with the server after
    // the undo task has ended.
    EXPECT_TRUE(waitUntil([&] { return idsOf(window().read(organize::projectSectionsOrEmptyProvider(site))) ==
                                       QStringList{a, b, c}; }));
}

TEST_F(ItemActionsOnServer, AnEmptySectionGoesWithoutAskingAndStillOffersUndo)
{
    const QString site = makeProject("Site");
    const QString empty = makeSection(site, "Later");
    loadAll();
    // No click is sent here: if the empty section did ask for confirmation, the task would be left
    // waiting for an answer and could not return true.
    EXPECT_TRUE(runTask(projects::confirmDeleteSection(m_host.get(), window(), *byId(sections(), empty))));
    EXPECT_FALSE(m_host->findChild<QLabel *>(QStringLiteral("confirmMessage")));
    EXPECT_FALSE(serverSection(empty));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->message(), "Section \"Later\" deleted");
    runTask(toast()->action().undo());
    EXPECT_TRUE(serverSection(empty));
}

TEST_F(ItemActionsOnServer, RefusedWritesOfTheMenusShowTheFailureToast)
{
    const QString site = makeProject("Site");
    const QString section = makeSection(site, "Design");
    loadAll();
    // Copied while the client still has it; the delete is later tried with this record although
    // the server no longer knows the section.
    const models::Section held = *byId(sections(), section);
    send("DELETE", "/projects/" + site); // behind the client's back: its section goes too

    // One refused write: run starts the action and answer then drives its dialog, or does nothing
    // for an action that asks nothing.
    struct Case {
        const char *name;
        std::function<QCoro::Task<>()> run;
        std::function<void()> answer;
    };
    const Case cases[] = {
        {"edit",
         [&] { return projects::editProjectFromMenu(m_host.get(), window(), site, "Site", std::nullopt); },
         [&] {
             auto *edit = dialog<projects::EditProjectDialog>();
             ASSERT_TRUE(edit);
             QTest::keyClicks(edit->nameField(), " 2");
             QTest::keyClick(edit->nameField(), Qt::Key_Return);
         }},
        {"archive", [&] { return projects::archiveProjectFromMenu(m_host.get(), window(), site); }, [] {}},
        {"section delete",
         [&]() -> QCoro::Task<> {
             // Wraps the task so that its bool fits the common Task<> type. A coroutine lambda
             // reaches its captures through the closure object, which must outlive it; the cases
             // array keeps the closure alive through the loop. EXPECT is used because ASSERT
             // contains a plain return, which a coroutine does not allow.
             QCoro::Task<bool> deleting = projects::confirmDeleteSection(m_host.get(), window(), held);
             EXPECT_FALSE(co_await std::move(deleting));
         },
         [] {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearToast();
        // Start first, answer second: the dialog that answer looks for exists only once the action
        // is running.
        QCoro::Task<> running = c.run();
        c.answer();
        runTask(std::move(running));
        ASSERT_TRUE(toast());
        EXPECT_EQ(toast()->tone(), ToastTone::error);
    }
    // The project is still in the client's list although the server has dropped it, so both the
    // name and archivedAt can be checked for having gone back to their old values.
    EXPECT_EQ(byId(projectList(), site)->name, "Site") << "the edit was taken back";
    EXPECT_FALSE(byId(projectList(), site)->archivedAt);
}

TEST_F(ItemActionsOnServer, AFailedStepOfTheSectionUndoShowsTheFailureToast)
{
    const QString site = makeProject("Site");
    const QString section = makeSection(site, "Design");
    loadAll();
    EXPECT_TRUE(runTask(projects::confirmDeleteSection(m_host.get(), window(), *byId(sections(), section))));
    // Copied out before the toast is dismissed further down, so the action outlives the notice
    // that offered it.
    const auto undo = toast()->action().undo;
    send("DELETE", "/projects/" + site); // the section cannot come back into a deleted project
    clearToast();
    // Goes through runEntityAction, where the other tests run the undo directly, because the
    // failure toast for an undo that throws is what is being tested.
    runTask(feedback::runEntityAction(window(), undo));
    ASSERT_TRUE(toast());
    EXPECT_EQ(toast()->tone(), ToastTone::error);
    EXPECT_FALSE(serverSection(section));
}

} // namespace item_actions_test
