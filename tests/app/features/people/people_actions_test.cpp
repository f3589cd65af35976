// The shared people and organization actions against a real server, driven as a page, a row or a
// dialog would: the page saves and their refusals, archive and restore with their notices, the
// page and row deletes with the blocker, the pending id and an Undo that brings the same record
// back, the graph link, the row menus picked by a click, and the two "Add" dialogs' saves.

#include "app/components/entities/state/entity_navigator.h"
#include "app/components/feedback/state/entity_action.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/features/graph/state/graph_focus.h"
#include "app/features/people/ui/people_actions.h"
#include "app/features/tasks/state/subtask_counts.h"
#include "tests/app/features/people/people_test_support.h"
#include "toolkit/router/motion.h"

#include <QAbstractButton>
#include <QTest>
#include <QWidget>

namespace {

using namespace people_test;
using feedback::ToastTone;

// Hidden buttons are passed over, so one left in the tree by a closed menu does not count. The
// text must match in full: looking for "Archive" does not find "Unarchive". Null when there is
// none.
QAbstractButton *buttonNamed(QWidget *root, const QString &text)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        if (button->isVisible() && button->text() == text)
            return button;
    return nullptr;
}

// Calls the actions without a real page. The helpers build the page and row values the actions
// take, with callbacks that only record: texts saved, times left, places pushed. m_host gives the
// menus a visible window to open in, and m_page stands for the page or row still being there.
class PeopleActions : public PeopleOnServer {
protected:
    void SetUp() override
    {
        PeopleOnServer::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be asked
        // for here before anything is built on a server or window that may not exist.
        if (HasFatalFailure())
            return;
        icons::ensureFontsLoaded();
        m_host = std::make_unique<QWidget>();
        m_host->resize(900, 700);
        m_host->show();
        // buttonNamed counts only visible buttons, and a widget is visible only when its window
        // is, so the host must be on screen before a menu opens in it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        entities::EntityNavigator navigator;
        // Navigation is only written down, so a test can compare the places without any page being
        // opened.
        navigator.push = [this](const QString &location) { m_pushed.append(location); };
        window().notifier(entities::entityNavigatorProvider).set(std::move(navigator));
    }
    // The host goes first, with any menu still open on it. Left to the destructor, it would
    // outlive the window and server that the base tears down.
    void TearDown() override
    {
        m_host.reset();
        PeopleOnServer::TearDown();
    }

    std::optional<feedback::ToastMessage> toast() { return window().read(feedback::currentToastProvider); }
    // An empty string stands for "no toast", so a comparison fails with a readable message instead
    // of reading an empty optional.
    QString toastText()
    {
        const auto shown = toast();
        return shown ? shown->message() : QString();
    }
    // Used before a step that is expected to show an error, so that an earlier toast of the same
    // tone cannot pass for the new one.
    void clearToast()
    {
        if (const auto shown = toast())
            window().notifier(feedback::currentToastProvider).dismiss(shown->identity());
    }
    // Runs the action behind the Undo button to its end, so the restored state can be checked
    // right after. It fails when the current toast offers something other than Undo.
    void undoToast()
    {
        const auto shown = toast();
        ASSERT_TRUE(shown && shown->action().kind == feedback::ToastActionKind::undo);
        runTask(feedback::runEntityAction(window(), shown->action().undo));
    }
    void clickWhenShown(const QString &label)
    {
        QAbstractButton *button = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (button = buttonNamed(m_host.get(), label)) != nullptr; }))
            << label.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // A page in the middle of editing, with the given texts as if typed. The callbacks hold this
    // fixture and the container is only pointed to, so the value must not outlive the test.
    people::OrganizationPage organizationPage(const Organization &organization, people::OrganizationTexts texts)
    {
        people::OrganizationPage page;
        page.container = &window();
        // The guard belongs to the lifetime as it is now; renewing m_page later makes the guards
        // already handed out stale.
        page.shown = m_page.guard();
        page.editing = true;
        page.id = organization.id;
        page.texts = std::move(texts);
        page.saved = [this](const people::OrganizationTexts &saved) { m_savedOrganization = saved; };
        page.leave = [this] { ++m_leaves; };
        return page;
    }
    // The texts go in the order name, e-mail, phone, role, notes.
    people::PersonPage personPage(const QString &id, people::PersonTexts texts)
    {
        people::PersonPage page;
        page.container = &window();
        page.shown = m_page.guard();
        page.editing = true;
        page.id = id;
        page.texts = std::move(texts);
        page.saved = [this](const people::PersonTexts &saved) { m_savedPerson = saved; };
        page.leave = [this] { ++m_leaves; };
        return page;
    }
    // A row has no texts to save and nothing to leave, so only the container and the guard are
    // passed.
    people::ActionView row() { return people::ActionView{&window(), m_page.guard()}; }
    people::MenuAnchor anchor() { return people::MenuAnchor::atRow(m_host.get(), QRectF(100, 100, 400, 48)); }
    // Meant for records that exist; where a record may be gone the tests ask serverRecord, whose
    // result can be empty.
    Json serverCopy(const QString &path) { return send("GET", path); }

    // A member and not a local of SetUp, so that reduced motion holds for the whole test. Declared
    // before m_host, it is also destroyed after it.
    toolkit::motion::ReducedMotionScope m_still{true};
    std::unique_ptr<QWidget> m_host;
    toolkit::async::Lifetime m_page;
    QStringList m_pushed;
    // Counts over the whole test and is never set back, so a later check includes the earlier
    // leaves.
    int m_leaves = 0;
    // Stays empty until a save calls back, which is how a refused save is told from a successful
    // one.
    std::optional<people::OrganizationTexts> m_savedOrganization;
    std::optional<people::PersonTexts> m_savedPerson;
};

TEST_F(PeopleActions, TheOrganizationPageSavesTrimmedTextsAndRefusesABlankName)
{
    const Organization acme = serverOrganization("Acme", Json{{"domain", "acme.example"}, {"notes", "Old"}});
    (void)organizationList();
    // The texts differ from the record, but the page is not being edited, so they must be ignored.
    people::OrganizationPage idle = organizationPage(acme, {"Changed", "", ""});
    idle.editing = false;
    // True means that the caller may go on, not that something was written: the version stays at
    // 1.
    EXPECT_TRUE(runTask(people::saveOrganizationEdits(idle)));
    EXPECT_EQ(serverCopy("/organizations/" + acme.id)["version"], 1) << "nothing to save";

    // Three spaces are blank once trimmed. The refusal comes before any request, so the version is
    // still 1 and the callback has not run.
    EXPECT_FALSE(runTask(people::saveOrganizationEdits(organizationPage(acme, {"   ", "", ""}))));
    EXPECT_EQ(toastText(), "Organization name is required");
    EXPECT_EQ(toast()->tone(), ToastTone::error);
    EXPECT_EQ(serverCopy("/organizations/" + acme.id)["version"], 1);
    EXPECT_FALSE(m_savedOrganization);

    // Each text is trimmed before it is sent: "Acme Labs  " becomes "Acme Labs", the two spaces of
    // the website become null, and " New notes " becomes "New notes".
    EXPECT_TRUE(runTask(people::saveOrganizationEdits(organizationPage(acme, {"Acme Labs  ", "  ", " New notes "}))));
    const Json stored = serverCopy("/organizations/" + acme.id);
    EXPECT_EQ(stored["name"], "Acme Labs");
    EXPECT_TRUE(stored["domain"].is_null()) << "an emptied website is cleared";
    EXPECT_EQ(stored["notes"], "New notes");
    // The page is handed the trimmed texts and not the typed ones, so what it holds agrees with
    // what is stored.
    ASSERT_TRUE(m_savedOrganization);
    EXPECT_EQ(m_savedOrganization->name, "Acme Labs");
    EXPECT_EQ(m_savedOrganization->notes, "New notes");

    refuseNext("PUT", "/organizations/" + acme.id);
    // The error about the blank name may still be showing; without this the check of the tone
    // could pass on that old toast.
    clearToast();
    EXPECT_FALSE(runTask(people::saveOrganizationEdits(organizationPage(acme, {"Refused", "", ""}))));
    EXPECT_EQ(toast()->tone(), ToastTone::error);
    // The refused name must not stay in the window's list, which still shows the last one that was
    // stored.
    EXPECT_EQ(listedOrganization(acme.id)->name, "Acme Labs");
}

TEST_F(PeopleActions, ThePersonPageRefusesABlankNameAndClearsEmptiedFields)
{
    const Person ann = serverPerson("Ann", Json{{"email", "ann@example.org"}, {"phone", "1"}, {"role", "CTO"}});
    (void)peopleList();
    // Only the name is wrong here; the other fields repeat what is stored, so the refusal can have
    // no other cause.
    EXPECT_FALSE(runTask(people::savePersonEdits(personPage(ann.id, {" ", "ann@example.org", "1", "CTO", ""}))));
    EXPECT_EQ(toastText(), "Name is required");
    EXPECT_EQ(serverCopy("/people/" + ann.id)["name"], "Ann");

    // The e-mail and the role go from a value to empty and are stored as null, while " 2 " is
    // trimmed to "2".
    EXPECT_TRUE(runTask(people::savePersonEdits(personPage(ann.id, {"Ann Lee ", "", " 2 ", "", "Notes"}))));
    const Json stored = serverCopy("/people/" + ann.id);
    EXPECT_EQ(stored["name"], "Ann Lee");
    EXPECT_TRUE(stored["email"].is_null());
    EXPECT_EQ(stored["phone"], "2");
    EXPECT_TRUE(stored["role"].is_null());
    EXPECT_EQ(stored["notes"], "Notes");
    EXPECT_EQ(m_savedPerson->phone, "2");
}

TEST_F(PeopleActions, ArchiveFromAPageSavesFirstThenLeavesAfterArchivingOnly)
{
    const Organization acme = serverOrganization("Acme");
    (void)organizationList();
    // The page saves its texts before it archives. With an empty name the save fails, so the
    // archive is never reached.
    runTask(people::toggleOrganizationArchived(organizationPage(acme, {"", "", ""}), acme));
    EXPECT_EQ(toastText(), "Organization name is required") << "a save that fails stops it";
    EXPECT_FALSE(listedOrganization(acme.id)->archivedAt);

    runTask(people::toggleOrganizationArchived(organizationPage(acme, {"Acme", "", ""}), acme));
    EXPECT_EQ(toastText(), "Archived Acme");
    EXPECT_EQ(m_leaves, 1);
    EXPECT_FALSE(serverCopy("/organizations/" + acme.id)["archived_at"].is_null());

    const Person ann = serverPerson("Ann");
    (void)reloadedPeople();
    PersonWithOrg archived = *listedPerson(ann.id);
    runTask(people::togglePersonArchived(personPage(ann.id, {"Ann", "", "", "", ""}), archived));
    // Read again so that the second call gets the record in its archived state; the old copy still
    // says it is active.
    archived = *listedPerson(ann.id);
    ASSERT_TRUE(archived.archivedAt);
    runTask(people::togglePersonArchived(personPage(ann.id, {"Ann", "", "", "", ""}), archived));
    EXPECT_EQ(toastText(), "Restored Ann");
    // One leave for the organization archived above and one for archiving Ann; restoring her adds
    // none.
    EXPECT_EQ(m_leaves, 2) << "no leave after a restore";
    EXPECT_TRUE(serverCopy("/people/" + ann.id)["archived_at"].is_null());
}

TEST_F(PeopleActions, DeleteThenUndoBringsTheSamePersonBackWithWhatPointedAtIt)
{
    const Organization acme = serverOrganization("Acme");
    // Ann gets two links, her organization and a favorite, so that the Undo can be seen to bring
    // back more than her own record.
    const Person ann = serverPerson("Ann", Json{{"organization_id", text(acme.id)}});
    (void)send("POST", "/favorites", Json{{"entity_id", text(ann.id)}, {"entity_type", "person"}});
    (void)organizationList();
    const PersonWithOrg shown = *byId(peopleList(), ann.id);

    // Holding the request freezes the delete halfway, which is the only moment at which the
    // pending id can be seen.
    hold("delete", "DELETE", "/people/" + ann.id);
    QCoro::Task<> deleting = people::deletePersonFromPage(personPage(ann.id, {"Ann", "", "", "", ""}), shown);
    ASSERT_TRUE(waitUntil([&] { return caught("delete"); }));
    EXPECT_TRUE(window().read(tasks::pendingDeleteIdsProvider).contains(ann.id)) << "pending while the call runs";
    // The person leaves the list at once, before the server has answered.
    EXPECT_FALSE(listedPerson(ann.id));
    // Must come before runTask, which would otherwise wait for a reply that is being held back.
    release("delete");
    runTask(std::move(deleting));
    EXPECT_FALSE(window().read(tasks::pendingDeleteIdsProvider).contains(ann.id));
    EXPECT_EQ(m_leaves, 1);
    ASSERT_TRUE(toast());
    EXPECT_EQ(toastText(), "Deleted Ann");
    EXPECT_EQ(toast()->duration(), std::chrono::milliseconds(6000));
    EXPECT_EQ(toast()->tone(), ToastTone::destructive);
    // Deleting the person took the favorite along, so its return after the Undo is a real restore.
    EXPECT_EQ(send("GET", "/favorites"), Json::array());

    undoToast();
    ASSERT_TRUE(listedPerson(ann.id));
    const Json listed = send("GET", "/people")["people"];
    // Exactly one person: the Undo neither left her out nor made a second one.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["id"], text(ann.id)) << "the same id, not a new one";
    EXPECT_EQ(listed[0]["organization_name"], "Acme");
    ASSERT_EQ(send("GET", "/favorites").size(), 1u);
    EXPECT_EQ(listedPerson(ann.id)->organizationName, QStringLiteral("Acme"));
}

TEST_F(PeopleActions, AnOrganizationWithActivePeopleIsDeletedNeitherFromItsRowNorFromItsPage)
{
    const Organization acme = serverOrganization("Acme");
    const Person ann = serverPerson("Ann", Json{{"organization_id", text(acme.id)}});
    (void)organizationList();
    (void)peopleList();
    // One active person is enough to block the delete, and the message uses the singular for it.
    runTask(people::deleteOrganizationFromRow(row(), acme));
    EXPECT_EQ(toastText(),
              "\"Acme\" still has 1 person. Move them to another organization first, or archive this one.");
    EXPECT_EQ(toast()->tone(), ToastTone::error);
    // Two more make 1 + 2 = 3, which brings the plural into the message. They are made straight on
    // the server, so the people are reloaded before the delete counts them.
    for (int i = 0; i < 2; ++i)
        (void)serverPerson("More", Json{{"organization_id", text(acme.id)}});
    (void)reloadedPeople();
    clearToast();
    runTask(people::deleteOrganizationFromPage(organizationPage(acme, {"Acme", "", ""}), acme));
    EXPECT_EQ(toastText(),
              "\"Acme\" still has 3 people. Move them to another organization first, or archive this one.");
    EXPECT_EQ(m_leaves, 0);
    ASSERT_TRUE(listedOrganization(acme.id));
    EXPECT_EQ(serverCopy("/organizations/" + acme.id)["version"], 1) << "nothing was sent";

    // Archived people do not hold it back.
    for (const PersonWithOrg &p : peopleList())
        runTask(personWrites().archive(p.id));
    // All three people are archived by now, so the same call that was refused above goes through.
    runTask(people::deleteOrganizationFromRow(row(), acme));
    EXPECT_EQ(toastText(), "Deleted Acme");
    EXPECT_FALSE(listedOrganization(acme.id));
    EXPECT_FALSE(serverRecord("/organizations/" + acme.id));
    undoToast();
    EXPECT_EQ(serverCopy("/organizations/" + acme.id)["name"], "Acme");
    EXPECT_EQ(serverCopy("/people/" + ann.id)["organization_name"], "Acme") << "its people are its own again";
}

TEST_F(PeopleActions, RowMenusEditArchiveAndDelete)
{
    const Organization acme = serverOrganization("Acme");
    const Person ann = serverPerson("Ann");
    (void)organizationList();
    const PersonWithOrg shown = *byId(peopleList(), ann.id);
    int haptics = 0;
    // Takes the place of the real haptics until the end of the test and only counts the ticks.
    const interaction::haptics::ScopedSink sink([&haptics](interaction::haptics::Feedback) { ++haptics; });

    // Calling the function opens the menu; the task then waits for a pick. So the click comes
    // between the start and runTask, here and in the menus below.
    QCoro::Task<> editing = people::showOrganizationRowMenu(row(), anchor(), acme);
    clickWhenShown(QStringLiteral("Edit"));
    runTask(std::move(editing));
    EXPECT_EQ(m_pushed, QStringList{"/organizations/" + acme.id});
    EXPECT_EQ(haptics, 1) << "the row's button ticks";

    // Opened at the pointer, as a secondary click does, and not at the row's button. The position
    // is a global one, hence mapToGlobal.
    QCoro::Task<> archiving = people::showPersonRowMenu(
        row(), people::MenuAnchor::atPointer(m_host.get(), m_host->mapToGlobal(QPoint(200, 120))), shown);
    clickWhenShown(QStringLiteral("Archive"));
    runTask(std::move(archiving));
    EXPECT_EQ(toastText(), "Archived Ann");
    EXPECT_EQ(haptics, 1) << "a secondary click does not";
    EXPECT_FALSE(serverCopy("/people/" + ann.id)["archived_at"].is_null());

    // Ann is archived at this point, and the fresh copy from the list says so: an archived person
    // can be deleted too.
    QCoro::Task<> deleting = people::showPersonRowMenu(row(), anchor(), *listedPerson(ann.id));
    clickWhenShown(QStringLiteral("Delete"));
    runTask(std::move(deleting));
    EXPECT_EQ(toastText(), "Deleted Ann");
    EXPECT_FALSE(serverRecord("/people/" + ann.id));

    // A menu whose row went meanwhile does nothing with the pick.
    QCoro::Task<> orphaned = people::showOrganizationRowMenu(row(), anchor(), acme);
    // The menu took its guard when it opened, so renewing now makes it stale, as if the row had
    // gone. Done before the menu opens, row() would have handed out a valid guard.
    m_page.renew();
    clickWhenShown(QStringLiteral("Archive"));
    runTask(std::move(orphaned));
    EXPECT_FALSE(listedOrganization(acme.id)->archivedAt);
}

TEST_F(PeopleActions, ThePersonPageMenuOffersArchiveOrUnarchive)
{
    const Person ann = serverPerson("Ann");
    const PersonWithOrg shown = *byId(peopleList(), ann.id);
    QCoro::Task<> menu = people::showPersonPageMenu(personPage(ann.id, {"Ann", "", "", "", ""}), anchor(), shown);
    // Waits for the open menu first; without it, the check that "Unarchive" is absent would pass
    // simply because nothing is shown yet.
    ASSERT_TRUE(waitUntil([&] { return buttonNamed(m_host.get(), QStringLiteral("Archive")) != nullptr; }));
    EXPECT_TRUE(buttonNamed(m_host.get(), QStringLiteral("Delete")));
    EXPECT_FALSE(buttonNamed(m_host.get(), QStringLiteral("Unarchive")));
    clickWhenShown(QStringLiteral("Archive"));
    runTask(std::move(menu));
    EXPECT_EQ(m_leaves, 1);
    QCoro::Task<> again = people::showPersonPageMenu(personPage(ann.id, {"Ann", "", "", "", ""}), anchor(),
                                                     *listedPerson(ann.id));
    clickWhenShown(QStringLiteral("Unarchive"));
    runTask(std::move(again));
    EXPECT_EQ(toastText(), "Restored Ann");
}

TEST_F(PeopleActions, TheGraphLinkSavesFocusesAndOpensTheGraph)
{
    const Person ann = serverPerson("Ann");
    (void)peopleList();
    // The link saves before it goes anywhere, so a blank name keeps the user on the page.
    runTask(people::openPersonConnections(personPage(ann.id, {"", "", "", "", ""})));
    EXPECT_TRUE(m_pushed.isEmpty()) << "a save that fails stays";
    runTask(people::openPersonConnections(personPage(ann.id, {"Ann B", "", "", "", ""})));
    // The graph is told what to centre on by kind and id, joined with a colon.
    EXPECT_EQ(window().read(graph::graphFocusEntityProvider), std::optional<QString>("person:" + ann.id));
    EXPECT_EQ(m_pushed, QStringList{"/graph"});
    EXPECT_EQ(serverCopy("/people/" + ann.id)["name"], "Ann B");

    const Organization acme = serverOrganization("Acme");
    (void)reloadedOrganizations();
    people::OrganizationPage page = organizationPage(acme, {"Acme", "", ""});
    // With no edit open there is nothing to save, and the link goes on all the same.
    page.editing = false;
    runTask(people::openOrganizationConnections(page));
    EXPECT_EQ(window().read(graph::graphFocusEntityProvider), std::optional<QString>("organization:" + acme.id));
}

TEST_F(PeopleActions, TheAddDialogsCreateShowAddedWithViewAndClose)
{
    (void)organizationList();
    (void)peopleList();
    QList<bool> saving;
    std::optional<Organization> closedWith;
    // The callback appends to saving, so a full run reads true, then false: busy while the request
    // is out, free afterwards.
    people::AddDialog dialog{&window(), m_page.guard(), [&saving](bool on) { saving << on; }};
    runTask(people::submitNewOrganization(dialog, {"  ", "x", std::nullopt, std::nullopt},
                                          [&](const Organization &o) { closedWith = o; }));
    EXPECT_TRUE(saving.isEmpty()) << "a blank name does nothing";
    EXPECT_TRUE(organizations().current().isEmpty());

    // The name and the website are trimmed. The colour goes out as a hex text, 0x8E, 0x6B, 0x8E
    // giving "#8E6B8E", and the icon's code point as a decimal text, "61813".
    runTask(people::submitNewOrganization(dialog, {" Acme ", " acme.example ", QColor(0x8E, 0x6B, 0x8E), char32_t(61813)},
                                          [&](const Organization &o) { closedWith = o; }));
    EXPECT_EQ(saving, (QList<bool>{true, false}));
    ASSERT_TRUE(closedWith);
    const Json stored = serverCopy("/organizations/" + closedWith->id);
    EXPECT_EQ(stored["name"], "Acme");
    EXPECT_EQ(stored["domain"], "acme.example");
    EXPECT_EQ(stored["color"], "#8E6B8E");
    EXPECT_EQ(stored["icon"], "61813");
    EXPECT_TRUE(stored["notes"].is_null());
    EXPECT_EQ(toastText(), "Added Acme");
    ASSERT_EQ(toast()->action().kind, feedback::ToastActionKind::view);
    // Runs what pressing "View" would run; it must lead to the page of the organization just made.
    toast()->action().callback();
    EXPECT_EQ(m_pushed, QStringList{"/organizations/" + closedWith->id});

    // Offline the person dialog gets the person it now lists, so it closes and a second press
    // makes no twin.
    goOffline();
    std::optional<Person> person;
    runTask(people::submitNewPerson(dialog, {"Bo", " bo@example.org ", closedWith->id},
                                    [&](const Person &p) { person = p; }));
    ASSERT_TRUE(person);
    EXPECT_EQ(person->email, QStringLiteral("bo@example.org"));
    EXPECT_EQ(person->organizationId, closedWith->id);
    EXPECT_TRUE(listedPerson(person->id));
    // Only the creation waits in the queue, to be sent once the connection is back.
    EXPECT_EQ(m_queue->operations().size(), 1);
    goOnline();
    replayQueue();
    // The record is found under the id given while offline, so the replay kept that id and with it
    // the link to the organization.
    EXPECT_EQ(serverCopy("/people/" + person->id)["organization_name"], "Acme");

    refuseNext("POST", QStringLiteral("/people"));
    // Both results are emptied, or those of the runs before would hide what this refused one does.
    saving.clear();
    person.reset();
    runTask(people::submitNewPerson(dialog, {"Refused", "", std::nullopt}, [&](const Person &p) { person = p; }));
    EXPECT_FALSE(person);
    EXPECT_EQ(toast()->tone(), ToastTone::error);
    // Busy is switched off after a refusal as well, so the dialog, which stays open, can be used
    // again.
    EXPECT_EQ(saving, (QList<bool>{true, false}));
}

} // namespace
