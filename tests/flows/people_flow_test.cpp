// The organizations and people lists in the real main window: both opened from the sidebar (or
// the narrow window's drawer); an organization added from its list, whose page opens; a person
// added from theirs; a search that narrows the list; an order picked from the sort menu and
// stored on the server; a sub-organization dragged onto the zone that takes its parent away; and a
// person's page opened from their row, whose edited e-mail Back saves before it leaves, and which
// the sidebar leaves with the edit saved all the same; an organization's page opened from its
// row: a parent picked, its look customized, an existing person added, a delete and its Undo, and
// the mouse's back button saving its website before it leaves.

#include "tests/flows/flow_test.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QTest>

namespace flows {
namespace {

// Walks the lists and pages of people and organizations and checks nearly every step twice: on
// screen, and in the record the server holds. Each test seeds its records through the API before
// signing in, then goes in through the navigation or the settings. Saves and page changes finish
// on their own time, so the checks poll and don't read once. Rows are painted items inside one
// list widget, not widgets of their own, so they are found by accessible name and clicked at their
// rectangle's centre.
class PeopleFlow : public FlowTest {
protected:
    // From the sidebar, or the narrow window's drawer.
    void openFromNavigation(const QString &destination, const QString &location)
    {
        // No sidebar list at this moment is taken to mean the narrow layout, where the same rows
        // sit in the drawer.
        QWidget *list = find(QStringLiteral("sidebarList"));
        if (!list) {
            click(QStringLiteral("Open navigation"));
            list = waitFor(QStringLiteral("navRowList"));
        }
        // The ASSERTs here end this helper alone. A caller goes on after a failure, and its own
        // checks on the list or row then stop it.
        ASSERT_NE(list, nullptr);
        const std::optional<AccessibleItem> row = waitForItem(list, destination);
        ASSERT_TRUE(row) << destination.toStdString();
        click(list, row->rect.center());
        // The parameter hides the fixture's location(), so the method has to be reached through
        // "this".
        ASSERT_TRUE(waitUntil([&] { return this->location() == location; })) << "at " << this->location().toStdString();
        settle(std::chrono::milliseconds(300));
    }
    // Returns the first record under the key whose name matches exactly, case included, or
    // nothing. The record is copied out, so it outlives the listing it came from.
    std::optional<Json> storedNamed(const QString &path, const char *key, const QString &name)
    {
        const Json listed = stored(path);
        for (const Json &record : listed[key])
            if (record.value("name", "") == name.toStdString())
                return record;
        return std::nullopt;
    }
    // People and Organizations are off the sidebar until a person turns them on (settings, in
    // an earlier run or on another device).
    void showBothInTheSidebar()
    {
        (void)put(QStringLiteral("/users/me/preferences"),
                  Json{{"sidebar_config", Json{{"item_people", true}, {"item_organizations", true}}}});
    }
    // Gives null both when no such widget turns up and when it is not a scroll area, so callers
    // need a single check.
    QAbstractScrollArea *listNamed(const QString &name)
    {
        return qobject_cast<QAbstractScrollArea *>(waitFor(name));
    }
};

TEST_P(PeopleFlow, AddSearchAndSortOrganizationsAndPeople)
{
    createAccount();
    (void)create(QStringLiteral("/organizations"), Json{{"name", "Globex"}, {"domain", "globex.example"}});
    // Stored before the sign-in, so that the rows openFromNavigation looks for are already
    // switched on when the window loads the preferences.
    showBothInTheSidebar();
    signInThroughApi();

    openFromNavigation(QStringLiteral("Organizations"), QStringLiteral("/organizations"));
    QAbstractScrollArea *list = listNamed(QStringLiteral("organizationsList"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(waitForItem(list, QStringLiteral("Organization: Globex")));
    EXPECT_TRUE(showsText(QStringLiteral("1 organization")));

    click(QStringLiteral("Add organization"));
    ASSERT_NE(waitFor(QStringLiteral("organizationNameField")), nullptr);
    // Typed with no field named: the text goes to whatever has the focus, so the name field must
    // have it when the form opens. Return then moves on to the domain field.
    type(QStringLiteral("Acme"));
    key(Qt::Key_Return);
    type(QStringLiteral("acme.com"));
    click(QStringLiteral("addOrganizationConfirm"));
    std::optional<Json> acme;
    // The lambda stores each lookup in "acme" and stops at the first that finds something. The
    // ASSERT makes the dereferences below valid.
    ASSERT_TRUE(waitUntil([&] { return (acme = storedNamed("/organizations", "organizations", "Acme")).has_value(); }));
    EXPECT_EQ((*acme)["domain"], Json("acme.com"));
    // The id is made by the server, so it must be read from the stored record before the page's
    // address can be checked.
    const QString acmeId = QString::fromStdString((*acme)["id"].get<std::string>());
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/organizations/") + acmeId; }))
        << "the new organization's page opens";

    openFromNavigation(QStringLiteral("Organizations"), QStringLiteral("/organizations"));
    // Looked up again, not reused, because the new organization's page was opened in between and
    // the old list may be gone.
    list = listNamed(QStringLiteral("organizationsList"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("2 organizations")); }));
    click(QStringLiteral("Search organizations"));
    // The field takes the focus a moment after it shows.
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() && QApplication::focusWidget()->inherits("QLineEdit"); }));
    // Capitals on purpose: "GLOBEX" has to find "Globex", so the search must ignore case, and it
    // has to drop "Acme".
    type(QStringLiteral("GLOBEX"));
    EXPECT_TRUE(waitUntil([&] {
        const QList<AccessibleItem> rows = accessibleItems(list);
        return rows.size() == 1 && rows.first().name == QStringLiteral("Organization: Globex");
    })) << [&] {
        // Built only when the check fails: the names of the rows that were really shown, joined
        // into the message.
        QStringList names;
        for (const AccessibleItem &row : accessibleItems(list))
            names << row.name;
        return names.join(QStringLiteral(" | ")).toStdString();
    }();
    click(QStringLiteral("Hide search"));
    EXPECT_TRUE(waitUntil([&] { return accessibleItems(list).size() == 2; })) << "hiding the search shows them all";

    // The order from the sort menu, kept on the server.
    click(QStringLiteral("Sort organizations"));
    click(QStringLiteral("Date added"));
    EXPECT_TRUE(waitUntil([&] {
        // The empty default covers the time before the key is stored; it compares unequal and the
        // wait goes on.
        return stored(QStringLiteral("/users/me/preferences"))["sidebar_config"].value("list_org_sort", "") == "dateAdded";
    })) << "the order was not stored";
    EXPECT_TRUE(waitUntil([&] {
        const QList<AccessibleItem> rows = accessibleItems(list);
        return !rows.isEmpty() && rows.first().name == QStringLiteral("Organization: Acme");
    })) << "the newest first";

    openFromNavigation(QStringLiteral("People"), QStringLiteral("/people"));
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("No people yet")); }));
    click(QStringLiteral("Add person"));
    ASSERT_NE(waitFor(QStringLiteral("personNameField")), nullptr);
    type(QStringLiteral("Ada Lovelace"));
    key(Qt::Key_Return);
    type(QStringLiteral("ada@example.com"));
    // Return in the last field submits the form, where the organization above was confirmed with
    // its button.
    key(Qt::Key_Return);
    std::optional<Json> ada;
    // Same pattern as for the organization: poll, keep the record found, then read its e-mail.
    ASSERT_TRUE(waitUntil([&] { return (ada = storedNamed("/people", "people", "Ada Lovelace")).has_value(); }));
    EXPECT_EQ((*ada)["email"], Json("ada@example.com"));
    QAbstractScrollArea *people = listNamed(QStringLiteral("peopleList"));
    ASSERT_NE(people, nullptr);
    EXPECT_TRUE(waitForItem(people, QStringLiteral("Person: Ada Lovelace")));
    EXPECT_TRUE(showsText(QStringLiteral("1 person")));
    // Adding a person stays on the list, unlike adding an organization, which leads to the new
    // page.
    EXPECT_EQ(location(), QStringLiteral("/people")) << "the people list opens no page";
}

TEST_P(PeopleFlow, ASubOrganizationDraggedOntoTheZoneLosesItsParent)
{
    createAccount();
    const QString acme = create(QStringLiteral("/organizations"), Json{{"name", "Acme"}});
    // The parent is given by id, so "Acme" has to be created before "Sales".
    const QString sales =
        create(QStringLiteral("/organizations"), Json{{"name", "Sales"}, {"parent_organization_id", acme.toStdString()}});
    showBothInTheSidebar();
    signInThroughApi();
    openFromNavigation(QStringLiteral("Organizations"), QStringLiteral("/organizations"));
    QAbstractScrollArea *list = listNamed(QStringLiteral("organizationsList"));
    ASSERT_NE(list, nullptr);
    const std::optional<AccessibleItem> row = waitForItem(list, QStringLiteral("Organization: Sales"));
    ASSERT_TRUE(row);
    QWidget *viewport = list->viewport();
    // The row's rectangle is in the list's coordinates, while the mouse events go to the viewport
    // inside it. Without the mapping a frame or header would shift the press away from the row.
    const QPoint from = viewport->mapFrom(list, row->rect.center());
    // Held half a second, then carried to the top of the tree, where the zone opens.
    press(viewport, from);
    // 650 ms leaves a margin of 150 ms over the half second the hold needs. Moving sooner would
    // not count as a held row.
    settle(std::chrono::milliseconds(650));
    moveTo(viewport, from + QPoint(0, -10));
    // Small steps with a pause between them, so the drag is followed as it would be from a hand.
    // From y = 100 the moves go to 90, 82 and so on down to 10; the next value, 2, ends the loop.
    for (int y = from.y() - 10; y > 6; y -= 8) {
        moveTo(viewport, QPoint(from.x(), y));
        settle(std::chrono::milliseconds(10));
    }
    // The loop can stop at different heights depending on where the row was, so this puts the
    // pointer at a fixed 6 px from the top.
    moveTo(viewport, QPoint(from.x(), 6));
    // Time for the zone to open before the pointer moves into it; the release 20 px down then
    // lands on the zone and not on a row.
    settle(std::chrono::milliseconds(200));
    moveTo(viewport, QPoint(from.x(), 20));
    release(viewport, QPoint(from.x(), 20));
    EXPECT_TRUE(waitUntil([&] {
        const Json record = stored(QStringLiteral("/organizations/") + sales);
        // Read from the server: the drop must clear the parent there, not just redraw the tree.
        return record["parent_organization_id"].is_null();
    })) << "the parent was not taken away";
    // Both rows are still listed, so the drop detached the organization and did not remove it.
    EXPECT_TRUE(waitUntil([&] { return accessibleItems(list).size() == 2; }));
}

TEST_P(PeopleFlow, APersonsEmailEditedOnTheirPageIsSavedOnTheWayBack)
{
    createAccount();
    const QString ada = create(QStringLiteral("/people"), Json{{"name", "Ada Lovelace"}});
    showBothInTheSidebar();
    signInThroughApi();
    openFromNavigation(QStringLiteral("People"), QStringLiteral("/people"));
    QAbstractScrollArea *people = listNamed(QStringLiteral("peopleList"));
    ASSERT_NE(people, nullptr);
    const std::optional<AccessibleItem> row = waitForItem(people, QStringLiteral("Person: Ada Lovelace"));
    ASSERT_TRUE(row);
    // The row's rectangle is relative to the list, so the click is given the list as its widget.
    click(people, row->rect.center());
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/people/") + ada; })) << location().toStdString();
    QWidget *email = waitFor(QStringLiteral("Email"));
    ASSERT_NE(email, nullptr);
    // The e-mail is typed without Return or any save button, so leaving the page is the next thing
    // that happens to it.
    type(email, QStringLiteral("ada@example.com"));
    click(QStringLiteral("Back"));
    // Null until the edit is saved: a string default would throw on it.
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/people/") + ada).value("email", Json()) == "ada@example.com"; }))
        << "the e-mail was not saved";
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/people"); })) << "Back leaves once saved";
}

// The counterpart to the test above: the page is left by navigation, which does not pass through
// its Back button, and the edit must still reach the server.
TEST_P(PeopleFlow, APersonsEditedEmailIsSavedWhenTheSidebarLeadsElsewhere)
{
    createAccount();
    const QString ada = create(QStringLiteral("/people"), Json{{"name", "Ada Lovelace"}});
    showBothInTheSidebar();
    signInThroughApi();
    openFromNavigation(QStringLiteral("People"), QStringLiteral("/people"));
    QAbstractScrollArea *people = listNamed(QStringLiteral("peopleList"));
    ASSERT_NE(people, nullptr);
    const std::optional<AccessibleItem> row = waitForItem(people, QStringLiteral("Person: Ada Lovelace"));
    ASSERT_TRUE(row);
    click(people, row->rect.center());
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/people/") + ada; })) << location().toStdString();
    QWidget *email = waitFor(QStringLiteral("Email"));
    ASSERT_NE(email, nullptr);
    type(email, QStringLiteral("ada@example.com"));
    // Returns once the address has changed, so the check below runs with the person's page already
    // left.
    openFromNavigation(QStringLiteral("Organizations"), QStringLiteral("/organizations"));
    // A null e-mail compares unequal to the text, so the wait goes on until the save arrives.
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/people/") + ada).value("email", Json()) == "ada@example.com"; }))
        << "the e-mail typed before leaving by the sidebar was not saved";
}

TEST_P(PeopleFlow, AnOrganizationsPageTakesAParentALookAPersonAndADeleteWithUndo)
{
    createAccount();
    const QString acme = create(QStringLiteral("/organizations"), Json{{"name", "Acme"}});
    const QString holding = create(QStringLiteral("/organizations"), Json{{"name", "Holding"}});
    const QString olga = create(QStringLiteral("/people"), Json{{"name", "Olga"}, {"email", "olga@example.com"}});
    showBothInTheSidebar();
    signInThroughApi();
    // Used twice: at the start, and again after the delete and its Undo have led back to the list.
    // It returns nothing because ASSERT can be used only in a function returning void; a failure
    // leaves the lambda, not the test.
    const auto openAcme = [&] {
        openFromNavigation(QStringLiteral("Organizations"), QStringLiteral("/organizations"));
        QAbstractScrollArea *list = listNamed(QStringLiteral("organizationsList"));
        ASSERT_NE(list, nullptr);
        const std::optional<AccessibleItem> row = waitForItem(list, QStringLiteral("Organization: Acme"));
        ASSERT_TRUE(row);
        click(list, row->rect.center());
        ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/organizations/") + acme; }))
            << location().toStdString();
        settle(std::chrono::milliseconds(300));
    };
    openAcme();
    // Looks without waiting and gives an empty string while the box is absent, so it can be
    // polled. The chosen parent is read from the accessible description, since the name stays
    // "Choose parent organization" whatever is picked.
    const auto parentShown = [&] {
        QWidget *box = find(QStringLiteral("Choose parent organization"));
        return box ? box->accessibleDescription() : QString();
    };
    EXPECT_EQ(parentShown(), QStringLiteral("No parent organization"));
    EXPECT_TRUE(showsText(QStringLiteral("No people yet")));

    click(QStringLiteral("Choose parent organization"));
    QWidget *candidates = waitFor(QStringLiteral("parentPickerList"));
    ASSERT_NE(candidates, nullptr);
    const std::optional<AccessibleItem> candidate = waitForItem(candidates, QStringLiteral("Holding"));
    ASSERT_TRUE(candidate);
    click(candidates, candidate->rect.center());
    EXPECT_TRUE(waitUntil([&] {
        // The default is a null Json, not a string, because the field may hold null until a parent
        // is stored; a null compares unequal to the id.
        return stored(QStringLiteral("/organizations/") + acme).value("parent_organization_id", Json()) == holding.toStdString();
    })) << "the parent was not stored";
    // Checked apart from the stored value: the open page has to show the new parent too.
    EXPECT_TRUE(waitUntil([&] { return parentShown() == QStringLiteral("Holding"); })) << parentShown().toStdString();

    click(QStringLiteral("organizationPageAvatar"));
    // "Plum" is the colour's accessible name; what must be stored for it is #8E6B8E.
    click(QStringLiteral("Plum"));
    click(QStringLiteral("Save"));
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/organizations/") + acme).value("color", Json()) == "#8E6B8E"; }))
        << "the look was not stored";

    click(QStringLiteral("More options"));
    click(QStringLiteral("Delete"));
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/organizations"); })) << "the page leaves";
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Deleted Acme")); }));
    click(QStringLiteral("Undo"));
    // Asked for under the id from before the delete, so a copy made under a new id would not pass.
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/organizations/") + acme).value("name", Json()) == "Acme"; }))
        << "Undo brings the same organization back";

    // The delete closed the page, so it is opened again from the list, which also shows that the
    // row came back.
    openAcme();
    click(QStringLiteral("organizationAddPerson"));
    click(QStringLiteral("Add existing person"));
    QWidget *offered = waitFor(QStringLiteral("addExistingPersonList"));
    ASSERT_NE(offered, nullptr);
    const std::optional<AccessibleItem> person = waitForItem(offered, QStringLiteral("Olga"));
    ASSERT_TRUE(person);
    click(offered, person->rect.center());
    EXPECT_TRUE(waitUntil([&] {
        // Membership is kept on the person as organization_id, so it is the person's record that
        // is read, not the organization's.
        return stored(QStringLiteral("/people/") + olga).value("organization_id", Json()) == acme.toStdString();
    })) << "the person was not moved here";
    // The page's own list of people has to gain the row as well, without being reopened.
    QAbstractScrollArea *members = listNamed(QStringLiteral("organizationPeopleList"));
    ASSERT_NE(members, nullptr);
    EXPECT_TRUE(waitForItem(members, QStringLiteral("Person: Olga")));

    // The mouse's back button saves first, then leaves.
    QWidget *website = waitFor(QStringLiteral("Website"));
    ASSERT_NE(website, nullptr);
    // The field is called "Website" on the page but is stored as "domain", which is the key
    // checked below.
    type(website, QStringLiteral("acme.com"));
    QWidget *avatar = waitFor(QStringLiteral("organizationPageAvatar"));
    ASSERT_NE(avatar, nullptr);
    // Sent to the avatar, an ordinary widget on the page, so the button has to work with the
    // pointer over the page's content and not just over a Back control.
    QTest::mouseClick(avatar, Qt::BackButton);
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/organizations/") + acme).value("domain", Json()) == "acme.com"; }))
        << "the website was not saved";
    // The page was opened from the list, so going back ends there.
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/organizations"); })) << location().toStdString();
}

TEST_P(PeopleFlow, AnArchivedPersonIsBroughtBackFromTheSettings)
{
    createAccount();
    const QString ada = create(QStringLiteral("/people"), Json{{"name", "Ada Lovelace"}});
    (void)post(QStringLiteral("/people/") + ada + QStringLiteral("/archive"), Json::object());
    // Signing in after the archiving means the app first meets this person as archived.
    signInThroughApi();
    go(QStringLiteral("/settings"));
    click(QStringLiteral("archivedPeopleRow"));
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/settings/archived-people"); }))
        << location().toStdString();
    QWidget *list = waitFor(QStringLiteral("archivedPeopleList"));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(showsText(QStringLiteral("1 item")));
    // The whole card is one accessible item, so its buttons can't be found by name and are hit by
    // their offset from the card's corner: 64 px in from the right edge and 32 px down. For a card
    // from x = 0 to 399 with its top at 0 that is the point (335, 32). A change to the card's
    // layout has to be followed here.
    const std::optional<AccessibleItem> row = waitForItem(list, QStringLiteral("Ada Lovelace"));
    ASSERT_TRUE(row);
    // "Unarchive" is the first of the card's two buttons at its end.
    click(list, QPoint(row->rect.right() - 64, row->rect.top() + 32));
    // A null archived_at is how the server marks a person who is not archived.
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/people/") + ada)["archived_at"].is_null(); }))
        << "the person was not brought back";
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Restored Ada Lovelace")); }));
    // The one card leaves the list by itself, and the empty state takes its place without the page
    // being reopened.
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("No archived people")); }));
}

// The tests are parameterized, so they run only for the values the fixture is instantiated with.
// openFromNavigation copes with either layout, which lets the same bodies serve wide and narrow
// windows.
VARNOSET_FLOW_WIDTHS(PeopleFlow);

} // namespace
} // namespace flows
