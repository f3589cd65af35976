// The organizations and people screens over a real server: their states and count lines, the
// searches with their toggles, the stored orders, the flat list's entrances, the tree (from a
// parent set on the server, with an archived parent and a loop made in the store), drags on the
// tree with the pointer on virtual time, the groups of people, the rows' keys and names for
// screen readers, and the wheel over the page's margin.

#include "app/components/add_buttons/ui/add_row.h"
#include "app/components/controls/ui/square_icon_toggle.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/lifecycle/ui/page_scroll_stack.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/menus/ui/sort_menu_button.h"
#include "app/components/overlay/ui/app_search_field.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/people/ui/organizations_screen.h"
#include "app/features/people/ui/people_list_view.h"
#include "app/features/people/ui/people_screen.h"
#include "app/features/task_views/state/list_preferences.h"
#include "tests/app/components/dragdrop/dragdrop_support.h"
#include "tests/app/features/people/people_screens_support.h"
#include "tests/support/server_store.h"
#include "toolkit/router/motion.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <functional>

namespace {

using namespace people_test;
using people::OrganizationsForm;
using people::PeopleListPage;
using people::PeopleListRow;
using Shown = PeopleListPage::Shown;

using PeopleListsOnServer = PeopleScreensOnServer;

// The screen is opened three times as the store grows: with nothing in it, with one organization,
// then with three active ones beside an archived one. The count line must come from the active
// set, whatever the search leaves in view.
TEST_F(PeopleListsOnServer, TheOrganizationsCountLineCountsTheActiveOnesAlsoWhileSearching)
{
    {
        // The reference is good only inside this block: the host window is destroyed at its end,
        // so the next screen starts fresh on the reloaded list.
        auto &screen = open<people::OrganizationsScreen>();
        EXPECT_EQ(screen.shown(), Shown::empty);
        EXPECT_EQ(subtitle(screen), "No organizations yet");
        EXPECT_EQ(screen.emptyState()->titleLabel()->text(), "No organizations yet");
        EXPECT_EQ(screen.emptyState()->subtitleLabel()->text(), "Add the companies and teams you work with.");
        EXPECT_FALSE(screen.searchToggle()->isVisible()) << "no search without anything to search";
        m_host.reset();
    }
    (void)serverOrganization("Acme Corp");
    (void)reloadedOrganizations();
    {
        auto &screen = open<people::OrganizationsScreen>();
        // One organization takes the singular; the plural form is checked further down with three.
        EXPECT_EQ(subtitle(screen), "1 organization");
        m_host.reset();
    }
    (void)serverOrganization("Globex", Json{{"domain", "acme-partners.com"}});
    // Archived before the reload, so the list that arrives has four organizations to tell apart
    // and the count line must say 3.
    const Organization old = serverOrganization("Old Co");
    (void)send("POST", "/organizations/" + old.id + "/archive");
    (void)serverOrganization("Initech");
    (void)reloadedOrganizations();
    auto &screen = open<people::OrganizationsScreen>();
    EXPECT_EQ(subtitle(screen), "3 organizations") << "the archived one is not counted";
    EXPECT_EQ(rowTexts(screen), (QStringList{"Acme Corp", "Globex", "Initech"}));

    screen.toggleSearch();
    EXPECT_TRUE(screen.searchField()->isVisible());
    EXPECT_TRUE(screen.searchToggle()->isSelected());
    EXPECT_EQ(screen.searchToggle()->accessibleName(), "Hide search");
    // The second query differs in case and in the spaces around it, so both must be dropped before
    // matching. "acme" is in the name Acme Corp and in the domain acme-partners.com, while Initech
    // has it in neither.
    for (const QString &query : {QStringLiteral("acme"), QStringLiteral("  ACME ")}) {
        screen.setQuery(query);
        EXPECT_EQ(rowTexts(screen), (QStringList{"Acme Corp", "Globex"})) << "Globex by its website alone";
        EXPECT_EQ(subtitle(screen), "3 organizations") << "the count ignores the search";
    }
    // Spaces are ignored for matching but kept in the message, which quotes the query exactly as
    // it was typed.
    screen.setQuery(" zzz ");
    EXPECT_EQ(screen.shown(), Shown::noMatch);
    EXPECT_EQ(screen.noMatchLabel()->text(), "No organizations matching \" zzz \"");
    // The field still holds " zzz " here. Hiding it must also clear the query, or the page would
    // stay on its no-match state with no visible field to explain why.
    screen.toggleSearch();
    EXPECT_FALSE(screen.searchField()->isVisible());
    EXPECT_TRUE(screen.searchField()->text().isEmpty()) << "hiding the search empties it";
    EXPECT_EQ(screen.shown(), Shown::list);
    EXPECT_EQ(screen.searchToggle()->accessibleName(), "Search organizations");
}

// A fetch that fails falls back to the cache; only a list that cannot be had at all fails.
TEST_F(PeopleListsOnServer, AFailedLoadShowsTheErrorAndItsRetryLoadsAgain)
{
    // Counts the runs of the builder below. It is raised before the throw, so failed attempts
    // count too.
    int attempts = 0;
    // Set before the screen opens, so that its first load already fails. The builder throws every
    // time, which leaves no repository and so nothing to show.
    window().overrideBuild(storage::organizationRepositoryProvider,
                           [&attempts](toolkit::state::Ref) -> std::shared_ptr<storage::OrganizationRepository> {
                               ++attempts;
                               throw std::runtime_error("no list");
                           });
    auto &screen = open<people::OrganizationsScreen>();
    ASSERT_EQ(screen.shown(), Shown::error);
    EXPECT_FALSE(screen.addRow()->isVisible());
    auto *retry = screen.findChild<QPushButton *>("errorRetry");
    ASSERT_NE(retry, nullptr);
    // The number so far is taken as a baseline because opening the screen may build more than
    // once; only a rise after the click shows that the retry did something.
    const int before = attempts;
    QTest::mouseClick(retry, Qt::LeftButton);
    settle();
    EXPECT_GT(attempts, before) << "the retry loads the list again";
    // The second attempt throws as well, so the page must come back to the error and not stay in a
    // loading state.
    EXPECT_EQ(screen.shown(), Shown::error);
}

TEST_F(PeopleListsOnServer, ShowingTheSearchFocusesItsField200MillisecondsLater)
{
    (void)serverOrganization("Acme");
    (void)reloadedOrganizations();
    auto &screen = open<people::OrganizationsScreen>();
    // A widget has keyboard focus only while its window is the active one, so without this wait
    // the expectation at 200 ms could fail for reasons that have nothing to do with the screen.
    m_host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_host.get()));
    screen.toggleSearch();
    // The clock is virtual, so the limit can be checked to the millisecond: no focus at 199, focus
    // at 199 + 1 = 200.
    m_time.advance(std::chrono::milliseconds(199));
    EXPECT_FALSE(screen.searchField()->lineEdit()->hasFocus());
    m_time.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(screen.searchField()->lineEdit()->hasFocus());

    // Gone before the wait is over: nothing is focused later.
    screen.toggleSearch();
    // The first toggle hid the field and this one shows it again, which starts a new wait. The
    // host is then destroyed with that wait pending, and 300 ms passes the 200 at which the focus
    // would have come. No expectation follows: a late call on the destroyed field would break the
    // test by itself.
    screen.toggleSearch();
    m_host.reset();
    m_time.advance(std::chrono::milliseconds(300));
}

// The order is the list preferences' own (its reading and storing are tested with them, and on
// the server by the flow); the screen takes the unit's value.
TEST_F(PeopleListsOnServer, TheOrganizationsFollowTheChosenOrder)
{
    const Organization zeta = serverOrganization("zeta");
    const Organization alpha = serverOrganization("Alpha");
    // Alpha a day newer.
    ASSERT_TRUE(testing_support::runInStore(
        server(), QStringLiteral("UPDATE organizations SET created_at = created_at + 86400000 WHERE id = '%1'").arg(alpha.id)));
    (void)reloadedOrganizations();
    // Replaces the stored preference before the screen opens, so the first rows already come in
    // this order.
    window().overrideValue(task_views::orgSortProvider, models::OrgSortOption::dateAdded);
    auto &screen = open<people::OrganizationsScreen>();
    EXPECT_EQ(rowTexts(screen), (QStringList{"Alpha", "zeta"})) << "the newest first";
    // The screen hands out its button under a more general type. The cast is unchecked, so the
    // enum in it must be the one this screen sorts by; the people screen's button needs
    // models::PeopleSortOption instead.
    auto *sort = static_cast<menus::SortMenuButton<models::OrgSortOption> *>(screen.sortButton());
    EXPECT_EQ(sort->inputs().current, models::OrgSortOption::dateAdded);
    EXPECT_FALSE(sort->face().active) << "the organizations' sort is never highlighted";
    // 172800000 ms is two days, which puts zeta a day ahead of Alpha. Order by name would also
    // have given Alpha first, so it is this second order that only the dates can produce. The
    // screen stays open and has to follow the reload.
    ASSERT_TRUE(testing_support::runInStore(
        server(), QStringLiteral("UPDATE organizations SET created_at = created_at + 172800000 WHERE id = '%1'").arg(zeta.id)));
    (void)reloadedOrganizations();
    settle();
    EXPECT_EQ(rowTexts(screen), (QStringList{"zeta", "Alpha"}));
}

// Row i starts 50 ms after the row before it, up to a limit of 500 ms: row 3 at 150, row 10 at
// 500, and row 11 also at 500 instead of 550.
TEST_F(PeopleListsOnServer, TheEleventhFlatRowAndEveryLaterOneWaitHalfASecond)
{
    // Entrances need motion to be on. The scope must live as long as the test, since the rows are
    // read at several moments.
    toolkit::motion::ReducedMotionScope motion(false);
    // Twelve rows give one past the limit, index 11. The names are padded to two digits so that
    // order by name is also the order of the numbers.
    for (int i = 0; i < 12; ++i)
        (void)serverOrganization(QStringLiteral("Org %1").arg(i, 2, 10, QLatin1Char('0')));
    (void)reloadedOrganizations();
    // The window is put together by hand so that nothing between show() and the first expectation
    // moves the virtual clock; row 0 has to be seen before its entrance begins.
    m_host = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_host.get());
    auto *screen = new people::OrganizationsScreen(window());
    layout->addWidget(screen);
    m_host->resize(1000, 1200);
    m_host->show();
    ASSERT_EQ(screen->shown(), Shown::list);
    people::PeopleListView *list = screen->list();
    EXPECT_EQ(list->entranceOf(0).opacity, 0) << "not before its entrance begins";
    // At 250 ms row 0 has finished, while row 3, which began at 150, is still on its way.
    m_time.advance(std::chrono::milliseconds(250));
    EXPECT_DOUBLE_EQ(list->entranceOf(0).opacity, 1);
    EXPECT_GT(list->entranceOf(3).opacity, 0) << "150 ms in";
    // The clock is now at 499 ms, one short of the start of rows 10 and 11.
    m_time.advance(std::chrono::milliseconds(249));
    EXPECT_EQ(list->entranceOf(10).opacity, 0) << "the 11th row waits 500 ms";
    EXPECT_EQ(list->entranceOf(11).opacity, 0);
    // The clock is now at 501 ms, so both rows have just begun: already visible a little, and
    // still below their final place.
    m_time.advance(std::chrono::milliseconds(2));
    EXPECT_GT(list->entranceOf(10).opacity, 0);
    EXPECT_GT(list->entranceOf(11).opacity, 0) << "the 12th no later";
    EXPECT_GT(list->entranceOf(10).dy, 0) << "rising into place";
    // At 751 ms, 251 after its start, the last row is fully shown. A start at 550 would leave it
    // unfinished here.
    m_time.advance(std::chrono::milliseconds(250));
    EXPECT_DOUBLE_EQ(list->entranceOf(11).opacity, 1);
}

TEST_F(PeopleListsOnServer, AParentSetOnTheServerTurnsTheListIntoTheTree)
{
    const Organization acme = serverOrganization("Acme");
    const Organization sales = serverOrganization("Sales");
    (void)serverOrganization("Beta");
    (void)reloadedOrganizations();
    // No organization has a parent yet, which is what makes the form flat. The same screen is kept
    // open through the change below, so it has to switch form by itself.
    auto &screen = open<people::OrganizationsScreen>();
    EXPECT_EQ(screen.form(), OrganizationsForm::flat);
    EXPECT_FALSE(screen.list()->isDraggable()) << "a flat list's rows do not drag";

    (void)send("PUT", "/organizations/" + sales.id, Json{{"parent_organization_id", text(acme.id)}});
    (void)reloadedOrganizations();
    settle();
    EXPECT_EQ(screen.form(), OrganizationsForm::tree);
    // rowTexts puts two spaces before a name for each level, so Sales stands under Acme and ahead
    // of Beta.
    EXPECT_EQ(rowTexts(screen), (QStringList{"Acme", "  Sales", "Beta"}));
    EXPECT_TRUE(screen.list()->isDraggable());

    screen.toggleSearch();
    // All three names contain an "a", so nothing is filtered out and only the form changes: Sales
    // loses its indent and moves from below Acme to its place by name, after Beta.
    screen.setQuery("a");
    EXPECT_EQ(screen.form(), OrganizationsForm::flat) << "a search always lists flat";
    EXPECT_EQ(rowTexts(screen), (QStringList{"Acme", "Beta", "Sales"}));
}

// The tree must not lose an organization whose chain of parents never ends at a listed root.
TEST_F(PeopleListsOnServer, AChildOfAnArchivedParentAndALoopMadeInTheStoreStandAsRoots)
{
    const Organization gone = serverOrganization("Gone");
    (void)withParent("Child", gone.id);
    (void)send("POST", "/organizations/" + gone.id + "/archive");
    const Organization x = serverOrganization("Xeno");
    const Organization y = withParent("Yak", x.id);
    // Yak already has Xeno as its parent; this gives Xeno the parent Yak. A walk down from
    // organizations without a parent would reach neither of them.
    ASSERT_TRUE(testing_support::runInStore(
        server(), QStringLiteral("UPDATE organizations SET parent_organization_id = '%1' WHERE id = '%2'").arg(y.id, x.id)));
    (void)reloadedOrganizations();
    auto &screen = open<people::OrganizationsScreen>();
    EXPECT_EQ(screen.form(), OrganizationsForm::tree);
    // Gone has no row because it is archived, so Child has no listed parent to stand under. No
    // name is indented: the loop is not shown as one row below the other.
    EXPECT_EQ(rowTexts(screen), (QStringList{"Child", "Xeno", "Yak"})) << "none of them left out";
}

// Four drags run on one screen, and each starts from the tree the one before left behind. Changing
// the order changes what the later expectations mean.
TEST_F(PeopleListsOnServer, DragsOnTheTree)
{
    const Organization root = serverOrganization("Root");
    const Organization child = withParent("Child", root.id);
    const Organization grandchild = withParent("Grandchild", child.id);
    const Organization other = serverOrganization("Other");
    (void)reloadedOrganizations();
    auto &screen = open<people::OrganizationsScreen>(QSize(1000, 900));
    // Siblings stand in order by name, with each child right below its parent. Grandchild is two
    // levels down, hence four spaces.
    ASSERT_EQ(rowTexts(screen), (QStringList{"Other", "Root", "  Child", "    Grandchild"}));
    people::PeopleListView *list = screen.list();

    // A parent onto its own grandchild: the warning, and nothing sent.
    dragRow(screen, "Root", rowCentre(screen, "Grandchild"));
    EXPECT_EQ(toastText(), "Cannot make a descendant the parent");
    // That nothing was sent cannot be waited for, so some time is let pass first; a request made
    // by mistake would then have had a chance to change the parent on the server.
    pass(std::chrono::milliseconds(300));
    EXPECT_EQ(serverParent(root.id), std::nullopt);

    // The lifted row shows faded where it was; a row that takes it is tinted.
    dragRow(screen, "Grandchild", rowCentre(screen, "Other"), false);
    ASSERT_TRUE(list->draggedId());
    EXPECT_EQ(*list->draggedId(), grandchild.id);
    // The target has three kinds of value: none when a drop would do nothing, a row index from 0
    // up, or -1 for the zone that takes the parent away. An index has to be checked for 0 or more
    // before it is used on the rows.
    ASSERT_TRUE(list->dropTarget());
    ASSERT_GE(*list->dropTarget(), 0);
    EXPECT_EQ(list->rows().at(*list->dropTarget()).organization.name, "Other");
    // 60 ms is half of the 120, so the tint must lie strictly between its two ends.
    m_time.advance(std::chrono::milliseconds(60));
    EXPECT_GT(list->dropTint(*list->dropTarget()), 0) << "tinting over 120 ms";
    EXPECT_LT(list->dropTint(*list->dropTarget()), 1);
    dragdrop_test::releaseAt(list->viewport(), rowCentre(screen, "Other"));
    // The drop is answered by a request, so the server is polled first and the screen after it.
    // Grandchild's indent goes from four spaces to two once it stands below Other.
    EXPECT_TRUE(waitUntil([&] { return serverParent(grandchild.id) == other.id; })) << "only the new parent is sent";
    EXPECT_TRUE(waitUntil([&] { return rowTexts(screen).contains("  Grandchild"); }));

    // A root over the top of the tree: the zone stays shut.
    const QPoint top = list->viewport()->mapToGlobal(QPoint(200, 8));
    dragRow(screen, "Other", top, false);
    EXPECT_FALSE(list->isZoneOpen());
    EXPECT_EQ(list->dropTarget(), std::nullopt);
    // Ends the drag with no target under it; Other has no parent to lose.
    dragdrop_test::releaseAt(list->viewport(), top);

    // A child there: the zone opens, and a drop takes the parent away.
    dragRow(screen, "Child", top, false);
    EXPECT_TRUE(list->isZoneOpen());
    EXPECT_EQ(list->dropTarget(), -1);
    // The point is taken from the zone as it stands open now, so the drop lands inside it wherever
    // it was laid out.
    dragdrop_test::releaseAt(list->viewport(), list->viewport()->mapToGlobal(list->zoneRect().center()));
    EXPECT_TRUE(waitUntil([&] { return !serverParent(child.id); }));
    EXPECT_FALSE(list->isZoneOpen());
    // Taking the parent from Child must leave the others alone: Grandchild was moved to Other
    // earlier and stays there.
    EXPECT_EQ(serverParent(grandchild.id), other.id);
}

// Asks resolveDrop directly, with no pointer or timing, for drops that would change nothing or
// make a row its own parent.
TEST_F(PeopleListsOnServer, TheDropRulesOfTheTreeRows)
{
    const Organization parent = serverOrganization("Parent");
    (void)withParent("Kid", parent.id);
    (void)reloadedOrganizations();
    auto &screen = open<people::OrganizationsScreen>();
    people::PeopleListView *list = screen.list();
    // Finds a row by the organization's name. The -1 for a missing name is not checked by the
    // callers, so only names known to be in the tree may be passed.
    const auto rowOf = [&](const QString &name) {
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->rows().at(row).organization.name == name)
                return row;
        return -1;
    };
    const PeopleListRow kid = list->rows().at(rowOf("Kid"));
    // A drag carries the parent's id along with the row's own, which is enough to recognise a drop
    // on the present parent.
    const people::OrganizationDrag drag{kid.organization.id, kid.organization.parentOrganizationId};
    EXPECT_EQ(list->resolveDrop(drag, list->rowRect(rowOf("Kid")).center()), std::nullopt) << "not onto itself";
    EXPECT_EQ(list->resolveDrop(drag, list->rowRect(rowOf("Parent")).center() + QPoint(0, 20)), std::nullopt)
        << "not onto its own parent";
}

TEST_F(PeopleListsOnServer, OrganizationRowsOpenDeleteAndReadTheirNames)
{
    const Organization acme = serverOrganization("Acme");
    (void)serverPerson("Tom", Json{{"organization_id", text(acme.id)}});
    (void)reloadedPeople();
    (void)reloadedOrganizations();
    auto &screen = open<people::OrganizationsScreen>();
    people::PeopleListView *list = screen.list();
    // Tom is the one person counted, and the same number appears in the refusal below.
    EXPECT_EQ(list->rows().at(0).peopleCount, 1);
    list->setFocus();
    // The keys act on the current row, so it has to be set before Return, Delete and Shift+F10 are
    // sent.
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(m_pushed, (QStringList{"/organizations/" + acme.id}));
    QTest::keyClick(list, Qt::Key_Delete);
    // A count of one takes "person" in the singular. The message names the organization and both
    // ways out.
    EXPECT_EQ(toastText(), "\"Acme\" still has 1 person. Move them to another organization first, or archive this one.");
    EXPECT_TRUE(listedOrganization(acme.id)) << "refused before any request";

    // The rows are painted by the list and are not widgets of their own, so screen readers get
    // them as children of the list's interface.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(list);
    ASSERT_NE(face, nullptr);
    ASSERT_EQ(face->childCount(), 1);
    EXPECT_EQ(face->child(0)->text(QAccessible::Name), "Organization: Acme");
    EXPECT_EQ(face->child(0)->role(), QAccessible::ListItem);

    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    overlay::OverlayStack *stack = overlay::OverlayStack::existing(list);
    ASSERT_TRUE(stack && stack->top()) << "Shift+F10 opens the row's menu";
    // Closes the menu so that it is not left open over a list about to be destroyed.
    stack->top()->dismiss();
}

// Rows keep their drawn texts and avatars between frames: a change the list gets is painted, and
// the same look comes back as it was.
TEST_F(PeopleListsOnServer, ARowPaintsWhatItShowsNowNotWhatItShowedBefore)
{
    Organization acme = serverOrganization("Acme", Json{{"domain", "acme.com"}});
    (void)serverOrganization("Globex");
    (void)reloadedOrganizations();
    auto &screen = open<people::OrganizationsScreen>();
    people::PeopleListView *list = screen.list();
    // Pending events are run first so that the layout and any queued change are in place, then
    // only the area of row 0 is drawn into an image.
    const auto rowImage = [&] {
        QApplication::processEvents();
        return list->viewport()->grab(list->rowRect(0)).toImage();
    };
    const QImage before = rowImage();
    struct Change {
        const char *what;
        std::function<void(Organization &)> apply;
    };
    // Each case changes a single field, so a field left out when deciding whether a kept drawing
    // still holds fails under its own name. "Acne" still sorts ahead of "Globex", which keeps the
    // organization in row 0.
    const Change changes[] = {
        {"name", [](Organization &o) { o.name = QStringLiteral("Acne"); }},
        {"website", [](Organization &o) { o.domain = QStringLiteral("acme.org"); }},
        {"colour", [](Organization &o) { o.color = QStringLiteral("#8E6B8E"); }},
        {"icon", [](Organization &o) { o.icon = QStringLiteral("61813"); }},
    };
    for (const Change &change : changes) {
        // Starts from the unchanged organization each time, so the changes do not add up.
        Organization changed = acme;
        change.apply(changed);
        organizations().replaceLocal(changed);
        settle();
        ASSERT_EQ(list->rows().at(0).organization.id, acme.id);
        EXPECT_NE(rowImage(), before) << change.what << " not painted";
        // The way back matters as much: the picture must equal the first one pixel for pixel, with
        // nothing left over from the change.
        organizations().replaceLocal(acme);
        settle();
        EXPECT_EQ(rowImage(), before) << change.what << " changed back";
    }
}

TEST_F(PeopleListsOnServer, TheWheelOverTheMarginScrollsTheListOnce)
{
    for (int i = 0; i < 30; ++i)
        (void)serverOrganization(QStringLiteral("Org %1").arg(i, 2, 10, QLatin1Char('0')));
    (void)reloadedOrganizations();
    auto &screen = open<people::OrganizationsScreen>(QSize(1280, 700));
    // Thirty rows do not fit in a window 700 pixels high, so there is something to scroll; the
    // assertion below makes sure of it.
    QScrollBar *bar = screen.list()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(window().read(lifecycle::pageScrollStack()).top(), bar) << "the list is the active page";
    // 20 pixels in from the right edge of a window 1280 wide, outside the list's own column.
    const QPoint margin(1260, 400);
    QWidget *target = m_host->childAt(margin);
    ASSERT_NE(target, nullptr);
    // Offers the wheel to the widget under the point and then to its parents, each time with the
    // position in that widget's coordinates. It stops at the first that accepts, since going on
    // could scroll a second time.
    for (QWidget *w = target; w; w = w->parentWidget()) {
        QWheelEvent wheel(w->mapFrom(m_host.get(), QPointF(margin)), m_host->mapToGlobal(QPointF(margin)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &wheel);
        if (wheel.isAccepted())
            break;
    }
    // An angle of -120 is one notch downwards. With 3 lines a notch and a step of 20, the bar must
    // stand at 60; 120 would mean that the event was handled twice.
    EXPECT_EQ(bar->value(), bar->singleStep() * QApplication::wheelScrollLines());
}

// ---- people -------------------------------------------------------------------------------------

TEST_F(PeopleListsOnServer, WithoutActivePeopleThePageSaysNoOneYet)
{
    // The only person is archived, so the page has to judge emptiness by the active people and not
    // by whether the server holds any.
    const Person gone = serverPerson("Gone");
    (void)send("POST", "/people/" + gone.id + "/archive");
    (void)reloadedPeople();
    auto &screen = open<people::PeopleListScreen>();
    EXPECT_EQ(screen.shown(), Shown::empty);
    EXPECT_EQ(subtitle(screen), "No one yet");
    EXPECT_EQ(screen.emptyState()->titleLabel()->text(), "No people yet");
    EXPECT_EQ(screen.emptyState()->subtitleLabel()->text(), "Add the people you work with.");
    // The add row stays in the empty state, where it is the way to begin; the organizations page
    // hides it when loading fails.
    EXPECT_TRUE(screen.addRow()->isVisible());
}

TEST_F(PeopleListsOnServer, PeopleComeGroupedByTheirOrganizationsNameWithNoOrganizationLast)
{
    // Created before Alpha, so the expected order of the groups cannot come from the order of
    // creation.
    const Organization beta = serverOrganization("beta");
    const Organization alpha = serverOrganization("Alpha");
    (void)serverPerson("Bo", Json{{"organization_id", text(beta.id)}});
    // Di is created after Bo and would come first as the newer one. Setting the date back by
    // 86400000 ms, one day, puts Bo ahead.
    const Person di = serverPerson("Di", Json{{"organization_id", text(beta.id)}});
    (void)serverPerson("Cy");
    (void)serverPerson("Al", Json{{"organization_id", text(alpha.id)}, {"role", "CTO"}});
    // Di the oldest: the list comes newest first, and a group keeps that order.
    ASSERT_TRUE(testing_support::runInStore(
        server(), QStringLiteral("UPDATE people SET created_at = created_at - 86400000 WHERE id = '%1'").arg(di.id)));
    (void)reloadedPeople();
    auto &screen = open<people::PeopleListScreen>();
    EXPECT_EQ(subtitle(screen), "4 people");
    // Group headers are rows too, written here in brackets with the number of people in them: 1 +
    // 2 + 1 gives the 4 of the count line.
    EXPECT_EQ(rowTexts(screen),
              (QStringList{"[Alpha 1]", "Al", "[beta 2]", "Bo", "Di", "[No organization 1]", "Cy"}));
    auto *sort = static_cast<menus::SortMenuButton<models::PeopleSortOption> *>(screen.sortButton());
    EXPECT_FALSE(sort->face().active);

    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(screen.list());
    ASSERT_NE(face, nullptr);
    // Headers take up indexes as well, so Al is child 1, after the header at 0, and Cy is child 6,
    // after the one at 5. Al's role is not read out, and Cy's name simply ends where an
    // organization would follow.
    EXPECT_EQ(face->child(1)->text(QAccessible::Name), "Person: Al, Organization: Alpha");
    EXPECT_EQ(face->child(6)->text(QAccessible::Name), "Person: Cy");

}

TEST_F(PeopleListsOnServer, PeopleByNameHighlightTheSortButton)
{
    const Organization acme = serverOrganization("Acme");
    (void)serverPerson("bob", Json{{"organization_id", text(acme.id)}});
    (void)serverPerson("Amy");
    (void)reloadedPeople();
    window().overrideValue(task_views::peopleSortProvider, models::PeopleSortOption::alphabetical);
    auto &screen = open<people::PeopleListScreen>();
    // There are no headers in this order: the list is one run by name, even though only bob has an
    // organization.
    EXPECT_EQ(rowTexts(screen), (QStringList{"Amy", "bob"}));
    EXPECT_TRUE(static_cast<menus::SortMenuButton<models::PeopleSortOption> *>(screen.sortButton())->face().active)
        << "highlighted off the grouped order";
    // With no header above to tell it, bob's row has to show the organization itself.
    EXPECT_TRUE(screen.list()->rows().at(1).showOrganization);
}

TEST_F(PeopleListsOnServer, TheSearchKeepsNameOrganizationAndEmailMatchesAsTyped)
{
    const Organization acme = serverOrganization("Acme");
    (void)serverPerson("Tom", Json{{"organization_id", text(acme.id)}});
    (void)serverPerson("Ann", Json{{"email", "jack@example.com"}});
    (void)serverPerson("Zed");
    (void)reloadedPeople();
    auto &screen = open<people::PeopleListScreen>();
    screen.toggleSearch();
    screen.setQuery("ac");
    EXPECT_EQ(rowTexts(screen), (QStringList{"[Acme 1]", "Tom", "[No organization 1]", "Ann"}));
    EXPECT_EQ(subtitle(screen), "3 people") << "the count ignores the search";
    screen.setQuery("Zz ");
    EXPECT_EQ(screen.shown(), Shown::noMatch);
    // The capital letter and the trailing space are both kept in the quoted query.
    EXPECT_EQ(screen.noMatchLabel()->text(), "No people matching \"Zz \"");
}

} // namespace
