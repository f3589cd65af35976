// An organization's page over a real server: the fields measured against what they were filled
// with (typed back: nothing sent), a blank name kept with its error, an emptied website cleared,
// the menu of an archived one, the parent and its picker, the page's own delete, the people's
// entrances; "Add Existing Person" and the move it makes; and both item pages sending their
// edits when they go another way than Back.

#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/pickers/ui/picker_row_list.h"
#include "app/components/structure/ui/section_header.h"
#include "app/features/people/ui/add_dialogs.h"
#include "app/features/people/ui/add_existing_person_picker.h"
#include "app/features/people/ui/organization_page.h"
#include "app/features/people/ui/organization_parent_section.h"
#include "app/features/people/ui/people_actions.h"
#include "app/features/people/ui/people_entry_actions.h"
#include "app/features/people/ui/people_list_view.h"
#include "app/features/people/ui/person_fields.h"
#include "app/features/people/ui/person_page.h"
#include "app/components/mention_text/ui/mention_field.h"
#include "tests/app/features/people/people_screens_support.h"
#include "toolkit/async/detached.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace {

using namespace people_test;
using people::OrganizationDetailPage;
using OrgShown = OrganizationDetailPage::Shown;

// Shared helpers for driving an item page that lives under m_host and for checking the result on
// the server. Buttons are searched under m_host and dialogs in the overlay stack that belongs to
// it, so once a test has reset m_host it must open a page again before it clicks anything.
class OrganizationPageOnServer : public PeopleScreensOnServer {
protected:
    // The default argument makes a plain openPage(id) an organization's page; a person's page
    // names its type. The caller does not own the page: it goes when m_host is reset, and the
    // reference must not be used after that.
    template<typename Page = OrganizationDetailPage>
    Page &openPage(const QString &id)
    {
        return openAlone<Page>(id);
    }
    // Read before and after a step, the version tells whether a write reached the record. A
    // missing record gives -1 and a record without a version 0, so the comparison only means
    // something while the record exists.
    qint64 serverVersion(const QString &id)
    {
        const std::optional<Json> record = serverRecord("/organizations/" + id);
        return record ? (*record).value("version", qint64(0)) : -1;
    }
    // Nothing is selected first, so the keys add to what the field holds: "Acme" typed into with
    // "x" becomes "Acmex". A test that wants to replace the text has to empty the field
    // beforehand.
    static void typeInto(QLineEdit *field, const QString &text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    // Null while m_host has no overlay stack; shownDialog takes that as "not shown yet" and keeps
    // polling.
    overlay::Surface *topSurface()
    {
        overlay::OverlayStack *stack = overlay::OverlayStack::existing(m_host.get());
        return stack ? stack->top() : nullptr;
    }
    // Waits until the topmost surface holds a T and returns it. Only the top is searched, so a
    // dialog covered by another surface is not found. On a timeout the result is null, which is
    // why callers follow with ASSERT_NE.
    template<typename T>
    T *shownDialog()
    {
        T *found = nullptr;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function that
        // returns a pointer cannot do.
        EXPECT_TRUE(eventually([&] {
            overlay::Surface *top = topSurface();
            found = top ? top->findChild<T *>() : nullptr;
            return found != nullptr;
        }));
        return found;
    }
    // The ASSERT leaves only this helper. After a button that never showed, the calling test still
    // runs on, with the failure recorded.
    void clickWhenShown(const QString &label)
    {
        QAbstractButton *button = nullptr;
        // The assignment inside the condition keeps the button of the poll that succeeded, so the
        // click goes to the very widget that was seen.
        ASSERT_TRUE(eventually([&] { return (button = visibleButton(m_host.get(), label)) != nullptr; }))
            << label.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Keeps the order of the list, so an index found in the names is also the index of the row.
    static QStringList names(const QList<PersonWithOrg> &people)
    {
        QStringList out;
        for (const PersonWithOrg &person : people)
            out << person.name;
        return out;
    }
    static QStringList names(const QList<Organization> &organizations)
    {
        QStringList out;
        for (const Organization &organization : organizations)
            out << organization.name;
        return out;
    }
};

TEST_F(OrganizationPageOnServer, UntouchedOrTypedBackTheFieldsSendNothingOnBack)
{
    const Organization acme = serverOrganization("Acme");
    auto &page = openPage(acme.id);
    ASSERT_EQ(page.shown(), OrgShown::item);
    EXPECT_EQ(page.nameField()->text(), "Acme");
    EXPECT_EQ(page.websiteField()->text(), "") << "no website: empty";
    EXPECT_EQ(page.notesField()->text(), "");
    EXPECT_FALSE(page.isDirty()) << "the fill is no edit";

    typeInto(page.nameField(), QStringLiteral("x"));
    EXPECT_TRUE(page.isDirty());
    QTest::keyClick(page.nameField(), Qt::Key_Backspace);
    EXPECT_FALSE(page.isDirty()) << "typed back to what it was filled with";
    page.notesField()->setFocus();
    QTest::keyClicks(page.notesField(), QStringLiteral(" "));
    EXPECT_TRUE(page.isDirty()) << "a blank counts: the comparison does not trim";
    QTest::keyClick(page.notesField(), Qt::Key_Backspace);
    EXPECT_FALSE(page.isDirty());

    const qint64 before = serverVersion(acme.id);
    runTask(page.leave());
    // No change is expected, so there is no condition to wait for. Settling gives a stray request
    // time to arrive before the versions are compared.
    settle();
    EXPECT_EQ(serverVersion(acme.id), before) << "nothing to send";
}

TEST_F(OrganizationPageOnServer, ABlankNameKeepsThePageAndAnEmptiedWebsiteIsCleared)
{
    // Both a website and notes are stored, so the later save can show that the emptied field is
    // cleared while the untouched one survives.
    const Organization acme = serverOrganization("Acme", Json{{"domain", "acme.com"}, {"notes", "Old notes"}});
    auto &page = openPage(acme.id);
    page.nameField()->setFocus();
    page.nameField()->selectAll();
    QTest::keyClick(page.nameField(), Qt::Key_Delete);
    // leave() finishes although the save is refused. The refusal shows in the toast, in the page
    // still being shown and in the edits still being dirty, so the same page can be left again
    // below.
    runTask(page.leave());
    settle();
    EXPECT_EQ(toastText(), "Organization name is required");
    EXPECT_EQ(page.shown(), OrgShown::item) << "the page stays";
    EXPECT_TRUE(page.isDirty());

    typeInto(page.nameField(), QStringLiteral("Acme Labs"));
    page.websiteField()->setFocus();
    page.websiteField()->selectAll();
    QTest::keyClick(page.websiteField(), Qt::Key_Delete);
    runTask(page.leave());
    // The write may land after leave() has returned, so the name is polled for; the other fields
    // are read from the record once the name has arrived.
    EXPECT_TRUE(eventually([&] {
        const std::optional<Json> record = serverRecord("/organizations/" + acme.id);
        return record && (*record)["name"] == "Acme Labs";
    }));
    const Json stored = *serverRecord("/organizations/" + acme.id);
    EXPECT_TRUE(stored["domain"].is_null()) << "an emptied website is cleared, not kept";
    EXPECT_EQ(stored["notes"], "Old notes");
}

TEST_F(OrganizationPageOnServer, AnArchivedOrganizationOpensWithUnarchive)
{
    const Organization acme = serverOrganization("Acme");
    (void)send("POST", "/organizations/" + acme.id + "/archive");
    auto &page = openPage(acme.id);
    ASSERT_EQ(page.shown(), OrgShown::item);
    // The task is kept instead of run at once: it starts when called and opens the menu, but it
    // ends only after a pick. The test clicks in between and then runs it to its end.
    QCoro::Task<> menu = page.showMenu();
    ASSERT_TRUE(eventually([&] { return visibleButton(m_host.get(), QStringLiteral("Unarchive")) != nullptr; }));
    EXPECT_FALSE(visibleButton(m_host.get(), QStringLiteral("Archive")));
    clickWhenShown(QStringLiteral("Unarchive"));
    runTask(std::move(menu));
    EXPECT_TRUE(eventually([&] {
        const std::optional<Json> record = serverRecord("/organizations/" + acme.id);
        return record && (*record)["archived_at"].is_null();
    }));
    EXPECT_EQ(page.shown(), OrgShown::item) << "restoring stays on the page";
}

TEST_F(OrganizationPageOnServer, TheParentItsPickerAndTheSubOrganizations)
{
    // The tree is Holding (archived) > Acme > Labs > Deep, with "Archived child" also under Acme
    // and Other on its own. Each one gives the page or the picker a different reason to show it or
    // leave it out.
    const Organization holding = serverOrganization("Holding");
    const Organization acme = withParent("Acme", holding.id);
    const Organization labs = withParent("Labs", acme.id);
    (void)withParent("Deep", labs.id);
    (void)withParent("Archived child", acme.id);
    const Organization other = serverOrganization("Other", Json{{"domain", "other.org"}});
    (void)send("POST", "/organizations/" + holding.id + "/archive");
    // The child's record was not kept when it was made, so its id is looked up by name in the
    // reloaded list.
    for (const Organization &organization : reloadedOrganizations())
        if (organization.name == "Archived child")
            (void)send("POST", "/organizations/" + organization.id + "/archive");

    auto &page = openPage(acme.id);
    // This pointer is used to the end of the test, through two changes of parent, so the section
    // has to update its box in place and not replace it.
    people::ParentBox *box = page.parentSection()->box();
    EXPECT_EQ(box->shownText(), "No parent organization") << "an archived parent reads as none";
    // Deep is missing as well, because it hangs under Labs: the section lists direct children
    // only.
    EXPECT_EQ(names(page.parentSection()->subOrganizations()->organizations()), (QStringList{"Labs"}))
        << "archived sub-organizations are not listed";

    // The picker: neither itself nor what lies below it.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 20, box->height() / 2));
    // The click that opens the picker lands 20 pixels inside the right edge, clear of the name,
    // which is a link with a click of its own.
    people::ParentPickerDialog *picker = shownDialog<people::ParentPickerDialog>();
    ASSERT_NE(picker, nullptr);
    // Acme is the page itself, Labs and Deep lie below it and would close a loop, and Holding and
    // "Archived child" are archived. That leaves Other.
    EXPECT_EQ(names(picker->candidates()), (QStringList{"Other"}));
    // The rows are not widgets, so a row is clicked through the viewport at the centre of its
    // rectangle. Row 0 is Other, the only candidate.
    const QRect row = picker->list()->rowRect(0);
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(eventually([&] { return serverParent(acme.id) == other.id; }));
    // The section follows the list once the server's reply is in it.
    EXPECT_TRUE(eventually([&] { return box->shownText() == "Other"; }))
        << "listed parent: " << listedOrganization(acme.id)->parentOrganizationId.value_or("none").toStdString()
        << ", other: " << other.id.toStdString() << ", the box: " << box->shownText().toStdString()
        << ", active: " << names(window().read(people::activeOrganizationsProvider)).join(",").toStdString();

    // The name is a link to the parent's page; the rest of the box opens the picker again.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->nameRect().center());
    // The whole list of pushes is compared, so this also shows that opening the picker and
    // choosing a parent navigated nowhere.
    EXPECT_EQ(m_pushed, QStringList{"/organizations/" + other.id});
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 20, box->height() / 2));
    picker = shownDialog<people::ParentPickerDialog>();
    ASSERT_NE(picker, nullptr);
    // "No parent" is a widget beside the list and not one of its rows, so it is clicked directly
    // and does not count among the candidates.
    QTest::mouseClick(picker->noParentRow(), Qt::LeftButton);
    EXPECT_TRUE(eventually([&] { return !serverParent(acme.id).has_value(); }));
    EXPECT_TRUE(eventually([&] { return box->shownText() == "No parent organization"; }));
}

TEST_F(OrganizationPageOnServer, WithNoOtherOrganizationThePickerOffersOnlyNoParentAndCancelSendsNothing)
{
    // The only other organization is a child of this one, which the picker must leave out, so the
    // list of candidates is empty although two organizations exist.
    const Organization acme = serverOrganization("Acme");
    (void)withParent("Labs", acme.id);
    auto &page = openPage(acme.id);
    people::ParentBox *box = page.parentSection()->box();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 20, box->height() / 2));
    people::ParentPickerDialog *picker = shownDialog<people::ParentPickerDialog>();
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->candidates().isEmpty());
    // The selected row stands for the present state: Acme has no parent.
    EXPECT_TRUE(picker->noParentRow()->isSelected());
    const qint64 before = serverVersion(acme.id);
    clickWhenShown(QStringLiteral("Cancel"));
    settle();
    EXPECT_EQ(serverVersion(acme.id), before);
}

TEST_F(OrganizationPageOnServer, ItsOwnDeleteShowsAnEmptyPageNeverNotFound)
{
    // No organization has this id here. The page showing notFound proves that the state can be
    // reached, which gives weight to its absence further down.
    auto &missing = openPage(QStringLiteral("00000000-0000-4000-8000-000000000002"));
    EXPECT_EQ(missing.shown(), OrgShown::notFound);

    const Organization acme = serverOrganization("Acme");
    auto &page = openPage(acme.id);
    // Declared before the listener, which writes to it by reference: locals are destroyed in
    // reverse order, so the listener goes first.
    QList<OrgShown> seen;
    // Samples the page at each change of the organization list. Looking only at the end would miss
    // a notFound that flashes up between the removal from the list and the end of the delete.
    auto watching =
        window().listen(storage::organizationsProvider, [&](const auto *, const auto &) { seen << page.shown(); });
    QCoro::Task<> menu = page.showMenu();
    clickWhenShown(QStringLiteral("Delete"));
    runTask(std::move(menu));
    settle();
    // Also proves that the listener ran at all; with nothing seen, the check for notFound would
    // pass for no reason.
    EXPECT_TRUE(seen.contains(OrgShown::pendingDelete));
    EXPECT_FALSE(seen.contains(OrgShown::notFound));
    EXPECT_FALSE(serverRecord("/organizations/" + acme.id).has_value());
}

TEST_F(OrganizationPageOnServer, ThePeopleEnterInTurnsOfAQuarterSecondUpToTheEleventh)
{
    const Organization acme = serverOrganization("Acme");
    // Twelve people are one more than the eleven turns, so the last row reaches the cap. The
    // two-digit numbers, "Person 00" to "Person 11", keep the order by name equal to the order by
    // number.
    for (int i = 0; i < 12; ++i)
        (void)serverPerson(QStringLiteral("Person %1").arg(i, 2, 10, QLatin1Char('0')),
                           Json{{"organization_id", text(acme.id)}, {"role", "Engineer"}});
    auto &page = openPage(acme.id);
    const QList<people::PeopleListRow> &rows = page.peopleList()->rows();
    ASSERT_EQ(rows.size(), 12);
    // Each row waits 25 ms longer than the one before: row 1 waits 25 and row 10 waits 250. Row 11
    // would come to 275 but is held at 250.
    EXPECT_EQ(rows.at(1).entranceDelay, std::chrono::milliseconds(25));
    EXPECT_EQ(rows.at(10).entranceDelay, std::chrono::milliseconds(250)) << "the 11th";
    EXPECT_EQ(rows.at(11).entranceDelay, std::chrono::milliseconds(250)) << "no later than the 11th";
    EXPECT_FALSE(rows.at(0).showOrganization) << "its second line is the role";
    EXPECT_FALSE(page.noPeopleText()->isVisible());
    EXPECT_EQ(page.peopleHeader()->inputs().count, 12);

    auto &empty = openPage(serverOrganization("Empty").id);
    EXPECT_TRUE(empty.noPeopleText()->isVisible());
    EXPECT_EQ(empty.noPeopleText()->text(), "No people yet");
    EXPECT_FALSE(empty.peopleHeader()->inputs().count.has_value()) << "no badge without people";
}

TEST_F(OrganizationPageOnServer, AddExistingOffersOnlyActiveOutsidersAndMovesThePick)
{
    // Of the four people, Member already belongs here and Gone is archived. Olga has an
    // organization but no e-mail and Free the reverse, so the two left cover both forms of the
    // second line.
    const Organization acme = serverOrganization("Acme");
    const Organization globex = serverOrganization("Globex");
    (void)serverPerson("Member", Json{{"organization_id", text(acme.id)}});
    const Person other = serverPerson("Olga", Json{{"organization_id", text(globex.id)}});
    (void)serverPerson("Free", Json{{"email", "FREE@example.com"}});
    const Person gone = serverPerson("Gone");
    (void)send("POST", "/people/" + gone.id + "/archive");
    auto &page = openPage(acme.id);

    // The outer optional says whether the dialog has ended, the inner one whom it returned, with
    // nothing for "Close". It is shared so that the detached task can still write its result if a
    // failed ASSERT ends the test early.
    auto picked = std::make_shared<std::optional<std::optional<PersonWithOrg>>>();
    const auto open = [&] {
        *picked = std::nullopt;
        // Detached because the dialog stays open while the test clicks in it. The lambda captures
        // nothing and takes its values as parameters: a coroutine keeps its parameters in its own
        // frame, while captures would die with the temporary lambda at the first suspension.
        toolkit::async::runDetached(
            [](QWidget *host, toolkit::state::Container &container, QString id,
               std::shared_ptr<std::optional<std::optional<PersonWithOrg>>> out) -> QCoro::Task<> {
                QCoro::Task<std::optional<PersonWithOrg>> picking = people::openAddExistingPersonDialog(host, container, id);
                *out = co_await std::move(picking);
            }(&page, window(), acme.id, picked),
            "[test] add existing");
        return shownDialog<people::AddExistingPersonPicker>();
    };
    people::AddExistingPersonPicker *picker = open();
    ASSERT_NE(picker, nullptr);
    // Looks the row up anew on each call, since a search changes the rows, and follows picker when
    // it is pointed at the second dialog. It gives -1 for an absent name, hence the checks before
    // at().
    const auto rowOf = [&](const QString &name) { return int(names(picker->shown()).indexOf(name)); };
    QStringList offered = names(picker->shown());
    // Sorted because the test is about who is offered, not in which order.
    offered.sort();
    EXPECT_EQ(offered, (QStringList{"Free", "Olga"})) << "neither members nor the archived";
    ASSERT_GE(rowOf("Olga"), 0);
    ASSERT_GE(rowOf("Free"), 0);
    EXPECT_EQ(people::candidateLine(picker->shown().at(rowOf("Olga"))), "Globex") << "without an e-mail, the organization";
    EXPECT_EQ(people::candidateLine(picker->shown().at(rowOf("Free"))), "FREE@example.com");
    EXPECT_EQ(people::candidateInitial(QString()), "?") << "a name the list holds empty";
    // Selecting all first makes each search replace the one before instead of adding to it.
    const auto search = [&](const QString &typed) {
        picker->searchField()->lineEdit()->selectAll();
        QTest::keyClicks(picker->searchField()->lineEdit(), typed);
    };
    search(QStringLiteral("  "));
    EXPECT_EQ(picker->shown().size(), 2) << "two spaces keep all";
    search(QStringLiteral("free@"));
    EXPECT_EQ(names(picker->shown()), (QStringList{"Free"})) << "by e-mail, whatever the case";
    search(QStringLiteral(" zz "));
    EXPECT_TRUE(picker->emptyText()->isVisible());
    // The message quotes the text as typed, with its outer spaces.
    EXPECT_EQ(picker->emptyText()->text(), "No people matching \" zz \"");

    // "Close" changes nothing.
    QTest::mouseClick(picker->findChild<QWidget *>("addExistingPersonClose"), Qt::LeftButton);
    EXPECT_TRUE(eventually([&] { return picked->has_value(); }));
    EXPECT_EQ(**picked, std::nullopt);

    // The search typed into the first dialog must not carry over: Olga has to be among the new
    // rows for the click to hit her.
    picker = open();
    ASSERT_NE(picker, nullptr);
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, picker->list()->rowRect(rowOf("Olga")).center());
    EXPECT_TRUE(eventually([&] { return picked->has_value(); }));
    ASSERT_TRUE(**picked);
    EXPECT_EQ((**picked)->id, other.id);
}

TEST_F(OrganizationPageOnServer, TheAddPersonMenuMovesSomeoneOfAnotherOrganizationHere)
{
    const Organization acme = serverOrganization("Acme");
    const Organization globex = serverOrganization("Globex");
    const Person olga = serverPerson("Olga", Json{{"organization_id", text(globex.id)}});
    auto &page = openPage(acme.id);
    QTest::mouseClick(page.addPersonRow(), Qt::LeftButton);
    clickWhenShown(QStringLiteral("Add existing person"));
    people::AddExistingPersonPicker *picker = shownDialog<people::AddExistingPersonPicker>();
    ASSERT_NE(picker, nullptr);
    // Olga is the only person there is, so the first row must be hers.
    QTest::mouseClick(picker->list()->viewport(), Qt::LeftButton, {}, picker->list()->rowRect(0).center());
    EXPECT_TRUE(eventually([&] {
        const std::optional<Json> record = serverRecord("/people/" + olga.id);
        return record && (*record)["organization_id"] == text(acme.id);
    }));
    EXPECT_TRUE(eventually([&] { return page.peopleList()->rowCount() == 1; }));
}

TEST_F(OrganizationPageOnServer, EitherPageGoneAnotherWayStillSendsItsEdits)
{
    signInWindow();
    const Organization acme = serverOrganization("Acme");
    auto &page = openPage(acme.id);
    page.websiteField()->setFocus();
    QTest::keyClicks(page.websiteField(), QStringLiteral("acme.com"));
    // From here on page refers to a destroyed object. Nothing is left to wait on, so the server is
    // polled for the edit.
    m_host.reset(); // another place chosen: the page goes without Back
    EXPECT_TRUE(eventually([&] {
        const std::optional<Json> record = serverRecord("/organizations/" + acme.id);
        return record && (*record)["domain"] == "acme.com";
    }));

    const Person ada = serverPerson("Ada");
    auto &person = openPage<people::PersonDetailPage>(ada.id);
    person.phoneRow()->field()->setFocus();
    QTest::keyClicks(person.phoneRow()->field(), QStringLiteral("555"));
    m_host->hide(); // the window hidden to the tray: sent, and the page stays
    EXPECT_TRUE(eventually([&] {
        const std::optional<Json> record = serverRecord("/people/" + ada.id);
        return record && (*record)["phone"] == "555";
    }));
    // The page has to take in the reply before it is destroyed. While it is still dirty, closing
    // it would rightly send the edits again and the version check below would prove nothing.
    EXPECT_TRUE(eventually([&] { return !person.isDirty(); }));
    const qint64 version = (*serverRecord("/people/" + ada.id)).value("version", qint64(0));
    m_host.reset();
    settle();
    EXPECT_EQ((*serverRecord("/people/" + ada.id)).value("version", qint64(0)), version) << "not sent twice";

    // A refused save after the page has gone still says so on the window's toasts.
    auto &again = openPage(acme.id);
    typeInto(again.nameField(), QStringLiteral(" Labs"));
    // Set before the reset, because destroying the page is what sends the PUT.
    refuseNext("PUT", "/organizations/" + acme.id);
    m_host.reset();
    EXPECT_TRUE(eventually([&] { return !toastText().isEmpty(); }));
    // The typed name is "Acme Labs", so the toast must come from the refused request and not from
    // the check for a blank name.
    EXPECT_NE(toastText(), "Organization name is required");
}

} // namespace
