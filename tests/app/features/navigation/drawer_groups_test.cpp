// The compact drawer's groups: Search first, the views under the sidebar's configuration, the
// favourites (selected on their page only), the areas with the projects of no area after them,
// ending in "New area", the saved filters only
// while there are some; the Search row and a held
// area or project row as a person uses them; and the drawer at 560 px in both themes.
#include "app/core/storage/list_units.h"
#include "app/features/favorites/state/resolved_favorites.h"
#include "app/features/navigation/state/destination_units.h"
#include "app/features/navigation/state/nav_rows.h"
#include "app/features/organize/organize_module.h"
#include "app/features/projects/projects_module.h"
#include "app/features/sidebar/ui/compact_drawer.h"
#include "app/features/sidebar/ui/nav_row_list.h"
#include "app/features/sidebar/state/sidebar_actions.h"
#include "app/features/sidebar/state/sidebar_config.h"
#include "tests/app/features/navigation/navigation_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace navigation;
using sidebar::CompactDrawer;
using sidebar::NavRowList;
using namespace std::chrono_literals;
using D = models::NavDestinationId;

namespace {

// Gives one entry for each row, with "--" for a divider, so a position found in the labels is also
// the row's index in the list.
QStringList labels(const QList<NavRow> &rows)
{
    QStringList out;
    for (const NavRow &row : rows)
        out.append(row.kind == NavRow::Kind::divider ? QStringLiteral("--") : row.label);
    return out;
}

// Returns the first row with the label, or null. "Launch" can stand both among the favourites and
// under its area, and then the favourite is found because its group comes first. The pointer
// points into the list and is valid only while that list is unchanged.
const NavRow *labelled(const QList<NavRow> &rows, const QString &label)
{
    for (const NavRow &row : rows)
        if (row.label == label)
            return &row;
    return nullptr;
}

// A favourite of the project type; the title is passed as stored, with any emoji still in front.
favorites::FavoriteDisplayItem favorite(const QString &id, const QString &title, const QString &route)
{
    favorites::FavoriteDisplayItem item;
    item.favorite.entityId = id;
    item.favorite.type = models::FavoriteType::project;
    item.title = title;
    item.route = route;
    return item;
}

models::AreaWithProjects drawerArea(const QString &id, const QString &name, QList<models::ProjectWithSubprojects> projects)
{
    models::AreaWithProjects a;
    a.id = id;
    a.name = name;
    a.projects = std::move(projects);
    return a;
}

// The project has no subprojects, so it adds a single row under its area.
models::ProjectWithSubprojects drawerProject(const QString &id, const QString &name)
{
    models::ProjectWithSubprojects p;
    p.id = id;
    p.name = name;
    return p;
}

// Calls drawerRows directly with plain inputs; no widget or container takes part.
TEST(DrawerRows, GroupsInTheirOrderUnderTheConfiguration)
{
    NavRowInputs inputs;
    // The board lies below the project's page, so the favourite for that page must not count as
    // selected.
    inputs.location = QStringLiteral("/projects/p1/board");
    inputs.views = defaultSidebarDestinations();
    // The item is hidden by its id, while the rows are checked by label.
    inputs.hiddenSidebarItems = {QStringLiteral("tomorrow")};
    inputs.favorites = {favorite("p1", "\U0001F680 Launch", "/projects/p1")};
    DrawerAreaInputs areas;
    areas.areas = toolkit::state::AsyncValue<QList<models::AreaWithProjects>>::data(
        {drawerArea("a1", "Work", {drawerProject("p1", "Launch")}), drawerArea("a2", "Home", {})});
    areas.progress.insert("p1", {9, 10});
    QList<NavRow> rows = drawerRows(inputs, areas);
    const QStringList shown = labels(rows);
    // A divider separates Search from the first group, whose heading is a row of its own.
    EXPECT_EQ(shown.mid(0, 4), (QStringList{"Search", "--", "Views", "Inbox"}));
    EXPECT_FALSE(shown.contains("Tomorrow")) << "hidden in the sidebar, hidden here";
    EXPECT_TRUE(shown.contains("Today"));
    const int favorites = int(shown.indexOf("Favorites"));
    const int areasHeading = int(shown.indexOf("Areas"));
    // indexOf gives -1 for a missing label, so this also guards the row lookups by index below.
    ASSERT_GT(favorites, 0);
    EXPECT_LT(favorites, areasHeading);
    // Work is followed by its one project, Home has none and adds only itself, and "New area"
    // closes the group.
    EXPECT_EQ(shown.mid(areasHeading, 5), (QStringList{"Areas", "Work", "Launch", "Home", "New area"}));
    EXPECT_FALSE(shown.contains("Saved Filters")) << "no filters, no group";
    EXPECT_EQ(shown.mid(shown.size() - 4), (QStringList{"Tags", "Scratch Pad", "AI Chat", "Settings"}));

    const NavRow *fav = &rows.at(favorites + 1);
    // The title's leading emoji is split off into its own field, and the label keeps only the
    // word.
    EXPECT_EQ(fav->emoji, QStringLiteral("\U0001F680"));
    EXPECT_EQ(fav->label, QStringLiteral("Launch"));
    EXPECT_FALSE(fav->selected) << "only on its page itself";
    EXPECT_EQ(labelled(rows, "Work")->hold, NavRow::Hold::areaMenu);
    // Counted from the heading: +1 is Work, +2 is its project. Looking it up by label would find
    // the favourite instead.
    const NavRow *launch = &rows.at(areasHeading + 2);
    EXPECT_EQ(launch->hold, NavRow::Hold::projectMenu);
    EXPECT_FALSE(launch->destination) << "an area's or project's row is never dragged onto the bar";
    EXPECT_EQ(labelled(rows, "New area")->action, NavRow::Action::newArea);

    // Now the project's own page, so the favourite becomes selected.
    inputs.location = QStringLiteral("/projects/p1");
    models::PinnedFilter plain;
    plain.id = QStringLiteral("f1");
    plain.name = QStringLiteral("Plain");
    inputs.filters = {plain};
    // Assigning new rows ends the life of the old ones; the pointers taken above must not be used
    // after this.
    rows = drawerRows(inputs, areas);
    EXPECT_TRUE(labelled(rows, "Launch")->selected);
    const NavRow *filter = labelled(rows, "Plain");
    // Asserted, since the lines below dereference it.
    ASSERT_TRUE(filter);
    EXPECT_TRUE(filter->dot);
    EXPECT_EQ(filter->route, QStringLiteral("/filters/f1"));
    EXPECT_FALSE(filter->color) << "painted in the accent without a colour of its own";
    EXPECT_TRUE(labels(rows).contains("Saved Filters"));
}

// The drawer alone in a 560 px window, over lists set by hand: two areas, one of them without
// projects, one favourite and one saved filter. The lists are filled before the drawer is built,
// and the tests open it when they are ready.
class DrawerGroupsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    DrawerGroupsTest()
    {
        // Wiring comes first, because the lists and overrides below are set on the wired
        // container.
        navigation_testing::wireSignedOut(c, m_store);
        c.notifier(storage::areasWithProjectsProvider)
            .setList({drawerArea("a1", "Work", {drawerProject("p1", "Launch"), drawerProject("p2", "Hiring")}),
                      drawerArea("a2", "Home", {})});
        c.overrideValue(favorites::resolvedFavoritesProvider, {favorite("p1", "Launch", "/projects/p1")});
        models::PinnedFilter f;
        f.id = QStringLiteral("f1");
        f.name = QStringLiteral("High priority");
        // This filter has a colour of its own, unlike the plain one in the row test above.
        f.color = QStringLiteral("#B0432A");
        c.notifier(storage::pinnedFiltersProvider).setList({f});
        window.resize(560, 900);
        drawer = new CompactDrawer(c, [this](const QString &route) { navigated << route; }, &window);
        drawer->setLocation(QStringLiteral("/tasks/today"));
        window.show();
        testing_support::processEvents();
    }
    // The actions outlive the fixture, and a test may have stored lambdas that refer to its own
    // local variables. Resetting them keeps a later test from calling into those.
    ~DrawerGroupsTest() override { sidebar::sidebarActions() = {}; }

    // Flushes and runs events twice, so that what the first round sets off is also done before a
    // row is measured.
    void open()
    {
        c.notifier(compactDrawerOpenProvider).set(true);
        c.flush();
        time.advance(300ms);
        testing_support::processEvents();
        c.flush();
        testing_support::processEvents();
    }
    // Scrolls first and measures after, since scrolling moves the row. The check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    QPoint centreOf(const QString &label)
    {
        NavRowList *list = drawer->list();
        const int row = list->rowLabelled(label);
        EXPECT_GE(row, 0) << label.toStdString();
        list->scrollTo(list->model()->index(row, 0));
        return list->rowRect(row).center();
    }

    // Declared first, so reduced motion is in force before the drawer is built and until it is
    // destroyed.
    toolkit::motion::ReducedMotionScope still{true};
    QTemporaryDir m_dir;
    toolkit::prefs::PreferenceStore m_store{m_dir.filePath(QStringLiteral("prefs.json"))};
    toolkit::time::FakeTime time;
    // Declared before the window, so it is still there while the drawer is destroyed.
    toolkit::state::Container c;
    QWidget window;
    CompactDrawer *drawer = nullptr;
    QStringList navigated;
};

TEST_F(DrawerGroupsTest, SearchClosesTheDrawerBeforeThePaletteOpens)
{
    // Starts as true, so the test also fails if the callback is never called.
    bool openWhenAsked = true;
    // Reads the state at the moment of the call; a check after the click could not tell which came
    // first.
    drawer->setOnSearch([&] { openWhenAsked = c.read(compactDrawerOpenProvider); });
    open();
    // The label's position is worked out as an argument, so the list has already scrolled when the
    // click is sent.
    QTest::mouseClick(drawer->list()->viewport(), Qt::LeftButton, {}, centreOf("Search"));
    c.flush();
    EXPECT_FALSE(openWhenAsked);
    EXPECT_TRUE(navigated.isEmpty());
}

TEST_F(DrawerGroupsTest, AHeldAreaOrProjectOpensItsMenuWhichMayCloseTheDrawer)
{
    QString areaShown;
    QString projectShown;
    // Keeps the last argument of the menu action, which is how the menu can close the drawer
    // before it acts.
    std::function<void()> closeDrawer;
    // Stands in for the real menu: it notes the area and finishes without suspending, so its
    // result can be read as soon as the hold has passed.
    sidebar::sidebarActions().areaMenu = [&](QRectF, models::AreaWithProjects a, QWidget *, toolkit::state::Container &,
                                             std::function<void()> before) -> QCoro::Task<> {
        areaShown = a.id;
        closeDrawer = before;
        co_return;
    };
    sidebar::sidebarActions().projectEntryMenu = [&](QRectF, models::ProjectWithSubprojects p, QWidget *,
                                                     toolkit::state::Container &, std::function<void()>) -> QCoro::Task<> {
        projectShown = p.id;
        co_return;
    };
    open();
    NavRowList *list = drawer->list();
    const QPoint work = centreOf("Work");
    navigation_testing::sendMouse(list->viewport(), QEvent::MouseButtonPress, work);
    // One millisecond short of the hold, nothing opens. The next 2 ms end 1 ms past it, and the
    // menu opens while the button is still down.
    time.advance(NavRowList::kMenuHold - 1ms);
    EXPECT_TRUE(areaShown.isEmpty());
    time.advance(2ms);
    EXPECT_EQ(areaShown, QStringLiteral("a1"));
    navigation_testing::sendMouse(list->viewport(), QEvent::MouseButtonRelease, work, Qt::NoButton);
    EXPECT_TRUE(navigated.isEmpty()) << "a held row does not also open";
    // Calling an empty std::function would throw, so it is checked first.
    ASSERT_TRUE(closeDrawer);
    closeDrawer();
    c.flush();
    EXPECT_FALSE(c.read(compactDrawerOpenProvider));

    // The callback closed the drawer, so it is opened again and the next row is measured anew.
    open();
    const QPoint hiring = centreOf("Hiring");
    navigation_testing::sendMouse(list->viewport(), QEvent::MouseButtonPress, hiring);
    time.advance(NavRowList::kMenuHold + 1ms);
    // Hiring is the second project of Work; its id shows that the held row's own project is
    // passed, not the first of the area.
    EXPECT_EQ(projectShown, QStringLiteral("p2"));
    navigation_testing::sendMouse(list->viewport(), QEvent::MouseButtonRelease, hiring, Qt::NoButton);
}

TEST_F(DrawerGroupsTest, TheProjectsOfNoAreaAreListedAfterTheAreas)
{
    models::Project errands;
    errands.id = QStringLiteral("p3");
    errands.name = QStringLiteral("Errands");
    // Set before the drawer opens, so its rows are there by the time they are read. The project is
    // put into both the list of projects without an area and the list of current projects.
    c.overrideValue(organize::standaloneProjectsProvider, {errands});
    c.overrideValue(projects::currentProjectsProvider, {errands});
    open();
    const QStringList shown = labels(drawer->list()->rows());
    // -1 if the heading is missing; the assertion then prints the labels, joined by bars.
    const qsizetype noArea = shown.indexOf(QStringLiteral("No area"));
    ASSERT_GE(noArea, 0) << shown.join(u'|').toStdString();
    EXPECT_GT(noArea, shown.indexOf(QStringLiteral("Home")));
    // value() gives an empty string past the end, so a short list fails the comparison instead of
    // stopping the program.
    EXPECT_EQ(shown.value(noArea + 1), QStringLiteral("Errands"));
    EXPECT_EQ(shown.value(noArea + 2), QStringLiteral("New area"));
    QTest::mouseClick(drawer->list()->viewport(), Qt::LeftButton, {}, centreOf("Errands"));
    c.flush();
    // The row under "No area" opens its project like any other project row.
    EXPECT_EQ(navigated, QStringList{QStringLiteral("/projects/p3")});
}

TEST_F(DrawerGroupsTest, RendersAt560InBothThemes)
{
    screen_shots::renderInBothThemes(
        QStringLiteral("drawer_560"), {560, 900},
        [&](QWidget *host) {
            // The provider may still be open from the fixture or an earlier rendering. Closing it
            // first gives the new drawer a real change from closed to open.
            c.notifier(compactDrawerOpenProvider).set(false);
            c.flush();
            // The host owns this drawer, separate from the fixture's. No row is clicked, so it
            // gets an empty callback.
            auto *shown = new CompactDrawer(c, {}, host);
            shown->setLocation(QStringLiteral("/projects/p1"));
            c.notifier(compactDrawerOpenProvider).set(true);
            c.flush();
        },
        [&] {
            // Lets the opening finish before the picture is taken.
            time.advance(300ms);
            testing_support::processEvents();
            c.flush();
            testing_support::processEvents();
        });
}

} // namespace
