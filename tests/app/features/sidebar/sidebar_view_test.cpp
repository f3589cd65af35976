// The painted sidebar driven with the pointer and the keys: what a press on each part does, the
// folding sections, the tree's folds and its slots for dragged rows and tasks, the footer, the
// "Go to…" dialog, and the renders in both themes.
#include "app/components/controls/ui/glyph_button.h"
#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/title_bar/state/resize_edges.h"
#include "app/features/desktop/state/desktop_units.h"
#include "app/features/navigation/state/destination_units.h"
#include "app/features/organize/state/drop_model.h"
#include "app/features/sidebar/state/sidebar_config.h"
#include "app/features/sidebar/state/sidebar_units.h"
#include "app/features/sidebar/ui/go_to_dialog.h"
#include "app/features/sidebar/ui/sidebar_footer.h"
#include "app/features/sidebar/ui/sidebar_list.h"
#include "app/features/sidebar/ui/sidebar_search_button.h"
#include "app/features/sidebar/ui/sidebar_view.h"
#include "tests/app/features/settings/daily_note_switch.h"
#include "tests/support/event_loop.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QAccessible>
#include <QApplication>
#include <QHBoxLayout>
#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

namespace ts = toolkit::state;
using namespace sidebar;
using D = models::NavDestinationId;
using toolkit::time::LocalDate;

// Nothing here ties the projects to the area: each project carries its own area id, so the caller
// has to give the same id in both places, as "work" is below. Without a colour argument the area
// has no colour of its own.
models::AreaWithProjects area(const QString &id, const QString &name, QList<models::ProjectWithSubprojects> projects,
                              std::optional<QString> color = std::nullopt)
{
    models::AreaWithProjects a;
    a.id = id;
    a.name = name;
    a.color = std::move(color);
    a.projects = std::move(projects);
    return a;
}

// The sub-projects are taken as they are; each must already name this project as its parent.
// Counts and progress are not part of the model and are supplied separately, keyed by project id.
models::ProjectWithSubprojects project(const QString &id, const QString &name, const QString &areaId,
                                       QList<models::Project> subs = {}, std::optional<QString> color = std::nullopt)
{
    models::ProjectWithSubprojects p;
    p.id = id;
    p.name = name;
    p.areaId = areaId;
    p.subprojects = std::move(subs);
    p.color = std::move(color);
    return p;
}

// Only the parent link is set. The area id keeps its default, so a sub-project belongs to an area
// here just through the project that lists it.
models::Project sub(const QString &id, const QString &name, const QString &parent)
{
    models::Project p;
    p.id = id;
    p.name = name;
    p.parentProjectId = parent;
    return p;
}

// A sidebar of two areas (one with a project and its two sub-projects), a favourite and two
// saved filters.
SidebarInputs fixture()
{
    SidebarInputs in;
    in.config = SidebarConfig::defaults();
    in.order = navigation::defaultSidebarDestinations();
    // The last day of a month, so that a drop on Tomorrow has to cross into February rather than
    // add one to the day number.
    in.today = LocalDate(2025, 1, 31);
    // The first number is the count and the second the overdue part: the accessibility test reads
    // this pair back as "Today, 3 items, 2 overdue".
    in.badges.badges.insert(D::today, navigation::NavBadgeCounts{3, 2});
    in.badges.badges.insert(D::inbox, navigation::NavBadgeCounts{5, 0});
    in.areas = ts::AsyncValue<QList<models::AreaWithProjects>>::data(
        {area("work", "Work",
              {project("launch", "Launch", "work", {sub("docs", "Docs", "launch"), sub("site", "Site", "launch")},
                       QStringLiteral("#3E5766")),
               project("hiring", "Hiring", "work")},
              QStringLiteral("#B0432A")),
         area("home", "Home", {})});
    // Each project has a count of its own. Launch is expected to read "4 tasks" although Docs
    // below it has one more, so a parent's count does not add up its sub-projects. Site has no
    // entry at all.
    in.taskCounts.counts = {{"launch", 4}, {"docs", 1}, {"hiring", 2}};
    in.progress.insert("launch", {9, 10});
    in.progress.insert("docs", {1, 3});
    in.progress.insert("site", {2, 2});
    favorites::FavoriteDisplayItem fav;
    // Launch is both a favourite and a project in the tree. The two rows stay apart by their keys,
    // "fav:project:launch" and "project:launch", so a test has to choose the one it means.
    fav.favorite.entityId = QStringLiteral("launch");
    fav.favorite.type = models::FavoriteType::project;
    fav.title = QStringLiteral("Launch");
    fav.route = QStringLiteral("/projects/launch");
    fav.color = QStringLiteral("#3E5766");
    favorites::FavoriteDisplayItem note;
    note.favorite.entityId = QStringLiteral("n1");
    note.favorite.type = models::FavoriteType::note;
    note.title = QStringLiteral("\U0001F4D6 Reading list");
    note.route = QStringLiteral("/notes/n1");
    in.favorites = {fav, note};
    models::PinnedFilter urgent;
    urgent.id = QStringLiteral("f1");
    urgent.name = QStringLiteral("High priority");
    urgent.color = QStringLiteral("#B0432A");
    models::PinnedFilter week;
    week.id = QStringLiteral("f2");
    // This filter has no colour while the one before it has, so both cases are among the rows.
    week.name = QStringLiteral("Due this week");
    in.filters = {urgent, week};
    return in;
}

// Shows one SidebarView in a real window, fed from a fixed set of inputs, and records the routes
// it asks for instead of navigating. Members are destroyed in reverse order, so the window and the
// view in it go before the container, the fake clock and the reduced-motion scope that the view
// relies on.
class SidebarViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    void SetUp() override
    {
        // Overridden before the view is built, so that the view never reads the real inputs. The
        // virtual call reaches a derived fixture's inputs() because SetUp runs on the finished
        // object; in the constructor it would not.
        m_container.overrideValue(sidebarInputsProvider, inputs());
        m_window = std::make_unique<QWidget>();
        auto *layout = new QHBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        // A raw pointer is enough: adding the view to the layout makes it a child of m_window,
        // which deletes it.
        m_view = new SidebarView(m_container, [this](const QString &route) { m_routes.append(route); },
                                 [this] { ++m_collapses; });
        // Launch is the current page from the start. Tests rely on this when they expect its row
        // to be selected and a click on it to open nothing.
        m_view->setLocation(QStringLiteral("/projects/launch"));
        layout->addWidget(m_view);
        layout->addStretch(1);
        // A wide window: the sidebar's targets are the 28 px ones.
        m_window->resize(900, 1000);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // The rows are built now and pending layout events are run, because every test works from
        // row rectangles, which have to be final before a pointer position is taken from them.
        m_view->rebuildNow();
        QApplication::processEvents();
    }

    // The point where a derived fixture changes the data. It is read once, in SetUp, so later
    // changes have to go through the container, the view or the list.
    virtual SidebarInputs inputs() const { return fixture(); }
    SidebarList *list() const { return m_view->list(); }
    // Looked up by key at each use, since an index holds only for the current set of rows. Tests
    // that depend on a row being there check that the result is not negative.
    int row(const QString &key) const { return list()->indexOfKey(key); }
    // The whole row is aimed at through rowRect and a button through partRect. The point is in the
    // viewport's coordinates, which is what the mouse helpers below expect.
    QPoint centre(const QString &key, RowPart part = RowPart::row) const
    {
        const QRect rect = part == RowPart::row ? list()->rowRect(row(key)) : list()->partRect(row(key), part);
        return rect.center();
    }
    void hover(QPoint at) const { QTest::mouseMove(list()->viewport(), at); }
    // Moves over the row first and then over the part, because hover buttons answer only while the
    // pointer is on their row. Pressing at the part's place without that step would count as a
    // press on the plain row.
    void click(const QString &key, RowPart part = RowPart::row) const
    {
        hover(centre(key));
        const QPoint at = centre(key, part);
        hover(at);
        // Sent to the viewport and not to the list itself, as a scroll area receives its mouse
        // events there.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, at);
    }

    // With motion off, folds and hover changes reach their end value at once, so a test can
    // compare reveal() with exactly 0.0 or 1.0 right after a click.
    toolkit::motion::ReducedMotionScope m_noMotion{true};
    // Time moves only when a test advances it, which lets the long press be checked on both sides
    // of its limit without waiting.
    toolkit::time::FakeTime m_time;
    ts::Container m_container;
    std::unique_ptr<QWidget> m_window;
    SidebarView *m_view = nullptr;
    QStringList m_routes;
    int m_collapses = 0;
};

TEST_F(SidebarViewTest, RowsOpenTheirPlaces)
{
    struct Case {
        const char *key;
        const char *route;
    };
    for (const Case &c : {Case{"dest:inbox", "/tasks/inbox"}, Case{"dest:journal", "/journal"},
                          Case{"area:work", "/areas/work"}, Case{"project:hiring", "/projects/hiring"},
                          Case{"sub:docs", "/projects/docs"}, Case{"fav:note:n1", "/notes/n1"},
                          Case{"filter:f2", "/filters/f2"}}) {
        // Cleared for each case, so that comparing the whole list shows that the click opened this
        // one route and did so exactly once.
        m_routes.clear();
        ASSERT_GE(row(QString::fromLatin1(c.key)), 0) << c.key;
        click(QString::fromLatin1(c.key));
        EXPECT_EQ(m_routes, QStringList{QString::fromLatin1(c.route)}) << c.key;
    }
    // The page already shown is not opened again.
    m_routes.clear();
    click(QStringLiteral("project:launch"));
    EXPECT_TRUE(m_routes.isEmpty());
}

TEST_F(SidebarViewTest, HoverButtonsExistOnlyOverTheirRow)
{
    const int favorite = row(QStringLiteral("fav:project:launch"));
    // partRect tells where the button would be even while it is not shown; partAt is what depends
    // on the hover. The same point can therefore be tested before and after the pointer arrives.
    const QPoint star = list()->partRect(favorite, RowPart::removeFavorite).center();
    hover(centre(QStringLiteral("dest:today")));
    EXPECT_EQ(list()->partAt(favorite, star), RowPart::row) << "no button while the pointer is elsewhere";
    hover(star);
    EXPECT_EQ(list()->hoveredRow(), favorite);
    EXPECT_EQ(list()->partAt(favorite, star), RowPart::removeFavorite);
    EXPECT_EQ(list()->partRect(favorite, RowPart::removeFavorite).width(), 28);

    const int hiring = row(QStringLiteral("project:hiring"));
    // The row's centre is hovered, not the buttons, which shows that the hover of the row alone is
    // enough to make both of them answer.
    hover(list()->rowRect(hiring).center());
    EXPECT_EQ(list()->partAt(hiring, list()->partRect(hiring, RowPart::addButton).center()), RowPart::addButton);
    EXPECT_EQ(list()->partAt(hiring, list()->partRect(hiring, RowPart::handle).center()), RowPart::handle);
    EXPECT_TRUE(list()->partRect(row(QStringLiteral("project:hiring")), RowPart::chevron).isNull())
        << "no children, no chevron";
}

TEST_F(SidebarViewTest, SectionsFoldAndTheConfigurationFollows)
{
    const int favorite = row(QStringLiteral("fav:project:launch"));
    // Makes sure the point hits a row while the section is open. Otherwise the -1 expected after
    // the fold could come from a badly chosen point.
    ASSERT_GE(list()->rowAt(list()->rowRect(favorite).center()), 0);
    click(QStringLiteral("header:favorites"));
    EXPECT_FALSE(list()->isSectionOpen(SidebarSection::favorites));
    EXPECT_DOUBLE_EQ(list()->reveal(SidebarSection::favorites), 0.0) << "settled at once with motion off";
    EXPECT_EQ(list()->rowAt(list()->rowRect(favorite).center()), -1) << "its rows are folded away";
    EXPECT_TRUE(m_container.read(sidebarConfigProvider).isSectionCollapsed(SidebarSection::favorites));

    // The configuration follows with the same flag: nothing moves; then a server copy flips it
    // back, which applies without motion.
    SidebarInputs in = fixture();
    // These rows are built by hand and handed straight to the list, past the view, so the location
    // the view would have filled in has to be set here.
    in.location = QStringLiteral("/projects/launch");
    // True means folded in this map, the opposite sense of isSectionOpen().
    in.config.sections[SidebarSection::favorites] = true;
    list()->setRows(sidebarRows(in));
    EXPECT_FALSE(list()->isSectionOpen(SidebarSection::favorites));
    in.config.sections[SidebarSection::favorites] = false;
    list()->setRows(sidebarRows(in));
    EXPECT_TRUE(list()->isSectionOpen(SidebarSection::favorites));
    EXPECT_DOUBLE_EQ(list()->reveal(SidebarSection::favorites), 1.0);
}

TEST_F(SidebarViewTest, ChevronsFoldNodesAndTheFooterDoesItsFive)
{
    click(QStringLiteral("area:work"), RowPart::chevron);
    // The fold is stored under the bare id "work", not under the row's key "area:work".
    EXPECT_TRUE(m_container.read(sidebarConfigProvider).isNodeCollapsed(QStringLiteral("work")));
    // Launch can still be pressed although its area was just folded: the rows come from the
    // overridden inputs, whose configuration does not follow the click.
    click(QStringLiteral("project:launch"), RowPart::chevron);
    EXPECT_TRUE(m_container.read(sidebarConfigProvider).isNodeCollapsed(QStringLiteral("launch")));

    SidebarFooter *footer = m_view->footer();
    m_view->setLocation(QStringLiteral("/settings/sidebar"));
    EXPECT_TRUE(footer->settingsButton()->isSelected()) << "every settings page counts";
    EXPECT_EQ(footer->settingsButton()->icon(), char32_t(0xE57F));
    m_view->setLocation(QStringLiteral("/tasks/today"));
    EXPECT_FALSE(footer->settingsButton()->isSelected());
    footer->settingsButton()->activate();
    EXPECT_EQ(m_routes.last(), QStringLiteral("/settings"));
    EXPECT_EQ(footer->scratchPadButton()->tooltip(), QStringLiteral("Scratch Pad (Ctrl+Shift+Space)"));
    // Read before the press as well, so that the true below is known to come from the button and
    // not from a default.
    EXPECT_FALSE(m_container.read(desktop::scratchPadVisibilityProvider));
    footer->scratchPadButton()->activate();
    EXPECT_TRUE(m_container.read(desktop::scratchPadVisibilityProvider));
    // The flag chooses between the Ctrl text and the one with the Command sign. As it is an
    // argument and not read from the system, both texts can be checked on any platform.
    EXPECT_EQ(SidebarSearchButton::shortcutText(false), QStringLiteral("Ctrl+K"));
    EXPECT_EQ(SidebarSearchButton::shortcutText(true), QStringLiteral("\u2318K"));
}

TEST_F(SidebarViewTest, SlotsTakeOnlyTheirLevelAndRowsTakeTasksThatWouldChange)
{
    SidebarList *l = list();
    // A slot's key holds the level, the parent's id and the position. Areas have no parent, hence
    // the empty part, and with two areas position 2 lies after the last one.
    const QPoint areaSlot = l->rowRect(row(QStringLiteral("slot:area::2"))).center();
    TreeDragPayload work{TreeLevel::area, QStringLiteral("work"), QStringLiteral("Work"), {}};
    const auto hit = l->resolveAt(dragdrop::Payload(work), areaSlot);
    ASSERT_TRUE(hit);
    // The change is the complete new order of ids. Work is taken out of work, home, and put in
    // after home, which gives home, work. The cast throws if the hit carries another type.
    EXPECT_EQ(std::any_cast<QStringList>(hit->change), (QStringList{"home", "work"}));
    const QPoint projectSlot = l->rowRect(row(QStringLiteral("slot:project:work:2"))).center();
    EXPECT_FALSE(l->resolveAt(dragdrop::Payload(work), projectSlot)) << "an area on a project slot";
    TreeDragPayload launch{TreeLevel::project, QStringLiteral("launch"), QStringLiteral("Launch"), {}};
    EXPECT_TRUE(l->resolveAt(dragdrop::Payload(launch), projectSlot));
    // Launch is at position 0 and slot 1 is the gap just after it. Putting it there would leave
    // launch, hiring as they are, so the slot refuses it, while slot 2 after Hiring is a real
    // move.
    EXPECT_FALSE(l->resolveAt(dragdrop::Payload(launch), l->rowRect(row(QStringLiteral("slot:project:work:1"))).center()))
        << "right below itself";

    models::Task task;
    task.id = QStringLiteral("t1");
    task.title = QStringLiteral("Call");
    // The task has neither a project nor a due date, so both Hiring and Tomorrow would change
    // something about it and can accept it.
    const dragdrop::Payload dragged(organize::DragPayload::ofTask(task));
    const auto onHiring = l->resolveAt(dragged, l->rowRect(row(QStringLiteral("project:hiring"))).center());
    ASSERT_TRUE(onHiring);
    // resolveAt only answers what a drop would do; the lit row is set by handing that answer to
    // hoverChanged, and an empty answer clears it again.
    l->hoverChanged(onHiring);
    EXPECT_EQ(l->dropRow(), row(QStringLiteral("project:hiring")));
    const auto onTomorrow = l->resolveAt(dragged, l->rowRect(row(QStringLiteral("dest:tomorrow"))).center());
    ASSERT_TRUE(onTomorrow);
    // A task's change is a DropAction, not the list of ids that a tree slot gives. The inner
    // as<>() yields null for another kind of action, which the assertion below catches.
    const auto *due = std::any_cast<organize::DropAction>(&onTomorrow->change)->as<organize::DropAction::SetDueDate>();
    ASSERT_TRUE(due);
    EXPECT_EQ(due->date, LocalDate(2025, 2, 1)) << "the next calendar day after the 31st of January";
    EXPECT_FALSE(l->resolveAt(dragged, l->rowRect(row(QStringLiteral("dest:completed"))).center()));
    l->hoverChanged(std::nullopt);
    EXPECT_FALSE(l->dropRow());
    // A note is taken by the places it can be filed in, never by a day.
    models::Note note;
    // The note has no project or area, which makes it a note of the Inbox. That is why Hiring
    // takes it and the Inbox row does not.
    note.id = QStringLiteral("n1");
    const dragdrop::Payload noteDragged(organize::DragPayload::ofNote(note));
    const auto noteOnHiring = l->resolveAt(noteDragged, l->rowRect(row(QStringLiteral("project:hiring"))).center());
    ASSERT_TRUE(noteOnHiring);
    EXPECT_TRUE(std::any_cast<organize::DropAction>(&noteOnHiring->change)->as<organize::DropAction::Move>());
    EXPECT_FALSE(l->resolveAt(noteDragged, l->rowRect(row(QStringLiteral("dest:tomorrow"))).center()));
    EXPECT_FALSE(l->resolveAt(noteDragged, l->rowRect(row(QStringLiteral("dest:inbox"))).center()))
        << "a note of the Inbox stays where it is";
}

TEST_F(SidebarViewTest, TreeHandlesShowOnHoverClearOfTheWindowsResizeEdge)
{
    // The sidebar lies at the window's left side, where the window resizes from its edge.
    for (const char *key : {"area:work", "project:hiring", "sub:docs"}) {
        const int r = row(QString::fromLatin1(key));
        ASSERT_GE(r, 0) << key;
        // The pointer is first parked on another row, so that the first picture is taken without
        // the grip. Each pass has to do this again, as the one before leaves the pointer on a tree
        // row.
        hover(centre(QStringLiteral("dest:today")));
        const QRect handle = list()->partRect(r, RowPart::handle);
        // Where the grip hangs out of the row, which the hover fill does not reach.
        const QRect outside(handle.topLeft(), QPoint(list()->partRect(r, RowPart::row).left() - 1, handle.bottom()));
        const QImage away = list()->viewport()->grab(outside).toImage();
        hover(list()->rowRect(r).center());
        const QImage over = list()->viewport()->grab(outside).toImage();
        EXPECT_NE(away, over) << key << ": the grip is drawn on the hovered row";
        // The handle's left edge is the part closest to the window's resize edge, so its top and
        // middle are tried along with the centre.
        for (const QPoint at : {handle.topLeft(), QPoint(handle.left(), handle.center().y()), handle.center()}) {
            // The resize check works in window coordinates and the list in those of its viewport,
            // so the same point is needed in both.
            const QPoint inWindow = list()->viewport()->mapTo(m_window.get(), at);
            EXPECT_FALSE(title_bar::resizeEdgeAt(m_window->size(), QPointF(inWindow))) << key << " at x " << inWindow.x();
            EXPECT_EQ(list()->partAt(r, at), RowPart::handle) << key << " at x " << inWindow.x();
        }
    }
}

TEST_F(SidebarViewTest, ALongPressOpensTheRowMenu)
{
    int menus = 0;
    SidebarListHooks hooks;
    hooks.menu = [&](const SidebarRow &shown, QPoint) {
        ++menus;
        EXPECT_EQ(shown.key, QStringLiteral("filter:f1"));
    };
    hooks.open = [&](const SidebarRow &) { ADD_FAILURE() << "a long press does not open"; };
    // Replaces the hooks the view installed, so a press is reported here and adds nothing to
    // m_routes.
    list()->setHooks(hooks);
    const QPoint at = centre(QStringLiteral("filter:f1"));
    hover(at);
    QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, at);
    // The limit is caught between 499 and 501 ms: no menu at the first, one menu at the second,
    // while the button is still held down.
    m_time.advance(std::chrono::milliseconds(499));
    EXPECT_EQ(menus, 0);
    m_time.advance(std::chrono::milliseconds(2));
    EXPECT_EQ(menus, 1);
    // The release that ends a long press must not count as a click. If it did, the open hook would
    // run and fail the test.
    QTest::mouseRelease(list()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, at);
    EXPECT_EQ(menus, 2);
}

TEST_F(SidebarViewTest, AssistiveToolsHearTheRowsAndCanPressThem)
{
    QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(list());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->role(), QAccessible::List);
    // Finds a row by its full spoken name, so an exact match also checks the wording and the
    // counts. It gives null when no child has that name, which the folded section below relies on.
    const auto named = [&](const QString &name) -> QAccessibleInterface * {
        for (int i = 0; i < shown->childCount(); ++i)
            if (QAccessibleInterface *c = shown->child(i); c && c->text(QAccessible::Name) == name)
                return c;
        return nullptr;
    };
    QAccessibleInterface *today = named(QStringLiteral("Today, 3 items, 2 overdue"));
    ASSERT_TRUE(today);
    EXPECT_EQ(today->role(), QAccessible::Button);
    // The two are Launch and Hiring; the sub-projects Docs and Site are not counted.
    ASSERT_TRUE(named(QStringLiteral("Work, Area, 2 projects")));
    QAccessibleInterface *launch = named(QStringLiteral("Launch, Selected, 4 tasks"));
    ASSERT_TRUE(launch);
    EXPECT_TRUE(launch->state().selected);
    // The press made through the accessibility interface has to end in the same route as a click
    // on the row.
    today->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(m_routes, QStringList{"/tasks/today"});

    // A folded section's rows are not there to hear.
    click(QStringLiteral("header:favorites"));
    EXPECT_FALSE(named(QStringLiteral("Reading list")));
    EXPECT_FALSE(named(QStringLiteral("Favorites"))->state().expanded);
}

TEST_F(SidebarViewTest, RendersInBothThemes)
{
    for (const char *location : {"/projects/launch", "/tasks/today"}) {
        const bool today = location == QLatin1String("/tasks/today");
        // Set when a window is filled and read when it is settled for its picture. Each theme may
        // have its own view, so the pointer is not kept beyond that.
        SidebarView *shown = nullptr;
        screen_shots::renderInBothThemes(
            QStringLiteral("sidebar_%1").arg(today ? "today" : "project"), {SidebarView::kWidth, 1000},
            [&](QWidget *window) {
                // The callbacks are empty because nothing is clicked here. The container is the
                // fixture's, so the picture shows the same data as the other tests.
                shown = new SidebarView(m_container, {}, {});
                shown->setLocation(QString::fromLatin1(location));
                window->layout()->addWidget(shown);
                shown->rebuildNow();
            },
            [&] {
                QApplication::processEvents();
                if (!today)
                    return;
                // The pointer over a project: its ring and count give way to "Add sub-project".
                SidebarList *l = shown->list();
                const QPoint at = l->rowRect(l->indexOfKey(QStringLiteral("project:launch"))).center();
                // The event is made by hand and sent straight to this viewport, so the hovered
                // state in the picture does not depend on where the real pointer is.
                QMouseEvent move(QEvent::MouseMove, QPointF(at), l->viewport()->mapToGlobal(QPointF(at)),
                                 Qt::NoButton, Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(l->viewport(), &move);
                QApplication::processEvents();
            });
    }
}

// A project held over another area's row lights that row, in both themes; over its own area's
// row it lights nothing.
TEST_F(SidebarViewTest, AProjectHeldOverAnotherAreaLightsItsRow)
{
    // The last field is the area the project comes from. It is what lets the area rows tell a real
    // move to Home from a drop on Work, where the project already is.
    TreeDragPayload hiring{TreeLevel::project, QStringLiteral("hiring"), QStringLiteral("Hiring"), {}, QStringLiteral("work")};
    // Does the two steps of a drag in one, resolving the point and passing the result on, even
    // when it is empty. Holding over a row that refuses therefore also clears a row lit earlier.
    const auto holdOver = [&](SidebarList *l, const QString &key) {
        const std::optional<dragdrop::DropHit> hit = l->resolveAt(dragdrop::Payload(hiring), l->rowRect(l->indexOfKey(key)).center());
        l->hoverChanged(hit);
        return hit;
    };
    EXPECT_FALSE(holdOver(list(), QStringLiteral("area:work"))) << "its own area";
    const std::optional<dragdrop::DropHit> home = holdOver(list(), QStringLiteral("area:home"));
    ASSERT_TRUE(home);
    EXPECT_EQ(list()->dropRow(), row(QStringLiteral("area:home")));
    const auto *move = std::any_cast<organize::DropAction>(&home->change)->as<organize::DropAction::Move>();
    ASSERT_TRUE(move);
    EXPECT_EQ(move->target, models::DropTarget(models::DropTarget::Area{QStringLiteral("home")}));
    // Ends the hold on the fixture's own list; the pictures below use new views and light the row
    // again in each.
    list()->hoverChanged(std::nullopt);

    SidebarView *shown = nullptr;
    screen_shots::renderInBothThemes(
        QStringLiteral("sidebar_project_drop"), {SidebarView::kWidth, 1000},
        [&](QWidget *window) {
            shown = new SidebarView(m_container, {}, {});
            shown->setLocation(QStringLiteral("/tasks/today"));
            window->layout()->addWidget(shown);
            shown->rebuildNow();
        },
        [&] {
            QApplication::processEvents();
            (void)holdOver(shown->list(), QStringLiteral("area:home"));
            QApplication::processEvents();
        });
}

// ---- "Go to…" --------------------------------------------------------------------------------

// The tags section over a sidebar whose tags are Work (5 items), errands (2) and Someday (none).
class SidebarTagsTest : public SidebarViewTest {
protected:
    // Extends the common fixture, so the inherited helpers and keys keep working; only the tags
    // and the folded areas differ.
    SidebarInputs inputs() const override
    {
        SidebarInputs in = fixture();
        const auto tag = [](const char *id, const char *name, qint64 usage, std::optional<QString> color) {
            models::Tag t;
            t.id = QString::fromLatin1(id);
            t.name = QString::fromLatin1(name);
            t.usageCount = usage;
            t.color = std::move(color);
            return t;
        };
        // The three differ on purpose in what a row can show: Work has uses and a colour, errands
        // has no colour, and Someday has no uses.
        in.tags = {tag("t1", "Work", 5, QStringLiteral("#6B9DAE")), tag("t2", "errands", 2, std::nullopt),
                   tag("t3", "Someday", 0, QStringLiteral("#BC8391"))};
        // Folded areas: the section stays in view in the test's window.
        in.config.sections[SidebarSection::areas] = true;
        return in;
    }
};

TEST_F(SidebarTagsTest, RowsOpenTheTagTheScreenAndManage)
{
    m_view->setLocation(QStringLiteral("/tags/t2"));
    // The selected flag is part of the built rows, so they are rebuilt after the change of
    // location before the flags are read.
    m_view->rebuildNow();
    EXPECT_TRUE(list()->rows().at(row(QStringLiteral("tag:t2"))).selected);
    EXPECT_FALSE(list()->rows().at(row(QStringLiteral("tag:t1"))).selected);
    // Someday is counted too, although nothing uses it.
    EXPECT_EQ(list()->rows().at(row(QStringLiteral("tags:all"))).label, "All 3 tags");
    for (const auto &[key, route] : {std::pair{"tag:t1", "/tags/t1"}, std::pair{"tags:all", "/tags"}}) {
        m_routes.clear();
        click(QString::fromLatin1(key));
        EXPECT_EQ(m_routes, QStringList{QString::fromLatin1(route)}) << key;
    }
    m_routes.clear();
    click(QStringLiteral("header:tags"), RowPart::manageTags);
    EXPECT_EQ(m_routes, QStringList{"/tags"});
    // Checked before the header itself is clicked. Had the button folded the section as well, the
    // next click would open it again and the fold would seem to fail.
    EXPECT_TRUE(list()->isSectionOpen(SidebarSection::tags)) << "the header's button does not fold it";
    click(QStringLiteral("header:tags"));
    EXPECT_FALSE(list()->isSectionOpen(SidebarSection::tags));
    EXPECT_EQ(list()->rowAt(list()->rowRect(row(QStringLiteral("tag:t1"))).center()), -1);
}

TEST_F(SidebarTagsTest, HoverSwapsTheCountForTheActionsAndTheyOpenTheMenu)
{
    std::optional<QPoint> menuAt;
    QString menuKey;
    SidebarListHooks hooks;
    hooks.tagMenu = [&](const SidebarRow &shown, QPoint global) {
        menuKey = shown.key;
        menuAt = global;
    };
    // Both hooks share one handler, so the test notes the row and the place of the menu whichever
    // of the two a press goes through.
    hooks.menu = hooks.tagMenu;
    list()->setHooks(hooks);
    const int work = row(QStringLiteral("tag:t1"));
    // Taken while the button is still hidden, so the same point can be asked about before the
    // hover and during it.
    const QPoint more = list()->partRect(work, RowPart::tagMore).center();
    hover(centre(QStringLiteral("dest:today")));
    EXPECT_EQ(list()->partAt(work, more), RowPart::row) << "the count, not the button, while elsewhere";
    EXPECT_DOUBLE_EQ(list()->tagActionsShown(QStringLiteral("tag:t1")), 0.0);
    hover(more);
    EXPECT_EQ(list()->partAt(work, more), RowPart::tagMore);
    EXPECT_DOUBLE_EQ(list()->tagActionsShown(QStringLiteral("tag:t1")), 1.0) << "settled at once with motion off";
    click(QStringLiteral("tag:t1"), RowPart::tagMore);
    EXPECT_EQ(menuKey, "tag:t1");
    // The menu hangs from the row and not from the pointer, so the place is the same wherever on
    // the button the press lands. It is given in global coordinates.
    EXPECT_EQ(menuAt, list()->viewport()->mapToGlobal(list()->partRect(work, RowPart::row).bottomLeft()))
        << "at the row's lower left corner";
    hover(centre(QStringLiteral("dest:today")));
    EXPECT_DOUBLE_EQ(list()->tagActionsShown(QStringLiteral("tag:t1")), 0.0) << "the count comes back";

    // Cleared so that the key from the button's press cannot pass for the answer to the secondary
    // click.
    menuKey.clear();
    QTest::mouseClick(list()->viewport(), Qt::RightButton, {}, centre(QStringLiteral("tag:t2")));
    EXPECT_EQ(menuKey, "tag:t2") << "a secondary click opens it too";
}

TEST_F(SidebarTagsTest, AssistiveToolsHearATagsUse)
{
    QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(list());
    ASSERT_TRUE(shown);
    QStringList names;
    // All names are collected first, so that a failure prints what the rows do say.
    for (int i = 0; i < shown->childCount(); ++i)
        if (QAccessibleInterface *c = shown->child(i))
            names.append(c->text(QAccessible::Name));
    EXPECT_TRUE(names.contains("Work, 5 items")) << names.join(" | ").toStdString();
    EXPECT_TRUE(names.contains("All 3 tags"));
}

TEST_F(SidebarTagsTest, RendersInBothThemes)
{
    SidebarView *shown = nullptr;
    screen_shots::renderInBothThemes(
        QStringLiteral("sidebar_tags"), {SidebarView::kWidth, 900},
        [&](QWidget *window) {
            shown = new SidebarView(m_container, {}, {});
            shown->setLocation(QStringLiteral("/tags/t2"));
            window->layout()->addWidget(shown);
            shown->rebuildNow();
        },
        [&] {
            QApplication::processEvents();
            // The pointer over Work: its count gives way to "Work actions".
            SidebarList *l = shown->list();
            const QPoint at = l->rowRect(l->indexOfKey(QStringLiteral("tag:t1"))).center();
            QMouseEvent move(QEvent::MouseMove, QPointF(at), l->viewport()->mapToGlobal(QPointF(at)), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(l->viewport(), &move);
            QApplication::processEvents();
        });
}

class GoToTest : public SidebarViewTest {
protected:
    // Opens the dialog over the fixture's window and returns the part that takes the keys. The
    // surface is checked with EXPECT because ASSERT cannot be used in a function that returns a
    // value; the caller asserts the pointer instead.
    GoToDialog *open(const QString &location)
    {
        overlay::Surface *surface =
            showGoToDialog(m_window.get(), m_container, location, [this](const QString &r) { m_routes.append(r); });
        EXPECT_TRUE(surface);
        QApplication::processEvents();
        return surface ? surface->findChild<GoToDialog *>() : nullptr;
    }
    // Sends the key directly to the dialog, so the result does not depend on which widget has the
    // focus. With repeat set, the event is marked as coming from a key held down.
    static void key(GoToDialog *dialog, Qt::Key key, bool repeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
        QApplication::sendEvent(dialog, &press);
    }
};

TEST_F(GoToTest, StartsOnTheCurrentPlaceWrapsAndGoes)
{
    // The height does not grow in step with the text scale: at 1.5 it is 82, where 64 times 1.5
    // would be 96.
    EXPECT_EQ(goToRowHeight(1.0), 64);
    EXPECT_EQ(goToRowHeight(1.5), 82);
    GoToDialog *dialog = open(QStringLiteral("/tasks/inbox"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->destinations().at(dialog->highlightedIndex()), D::inbox);
    // Return goes to the highlighted place even when it is the current one, unlike a click on the
    // selected row of the sidebar.
    key(dialog, Qt::Key_Return);
    EXPECT_EQ(m_routes, QStringList{"/tasks/inbox"});

    // No destination matches this location, so the highlight starts on Today.
    dialog = open(QStringLiteral("/home"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->destinations().at(dialog->highlightedIndex()), D::today);
    const int count = int(dialog->destinations().size());
    // Brings the highlight to the first row from wherever it started, so the wrap is tested from a
    // known place.
    while (dialog->highlightedIndex() != 0)
        key(dialog, Qt::Key_Up);
    key(dialog, Qt::Key_Up);
    EXPECT_EQ(dialog->destinations().at(dialog->highlightedIndex()), D::settings) << "past the first, the last";
    key(dialog, Qt::Key_Down);
    EXPECT_EQ(dialog->highlightedIndex(), 0) << "past the last, the first";
    key(dialog, Qt::Key_Down);
    // From index 0 the first press moves to 1. The two repeats that follow are ignored, or the
    // index would be 3.
    key(dialog, Qt::Key_Down, true);
    key(dialog, Qt::Key_Down, true);
    EXPECT_EQ(dialog->highlightedIndex(), 1) << "a held key moves once";
    // The dialog offers the sidebar's default destinations and Settings after them.
    EXPECT_EQ(count, int(navigation::defaultSidebarDestinations().size()) + 1);

    // Hidden while open: gone at once, the highlight clamped.
    while (dialog->highlightedIndex() != count - 1)
        key(dialog, Qt::Key_Down);
    settings_test::switchDailyNotesAsLoaded(m_container, false);
    // The changed setting is pushed through the container, and the events run after it, before the
    // open dialog is asked for its rows.
    m_container.flush();
    QApplication::processEvents();
    EXPECT_EQ(int(dialog->destinations().size()), count - 1);
    EXPECT_EQ(dialog->highlightedIndex(), count - 2);
    key(dialog, Qt::Key_Escape);
    QApplication::processEvents();
}

TEST_F(GoToTest, RendersInBothThemes)
{
    screen_shots::renderInBothThemes(QStringLiteral("sidebar_go_to"), {720, 640}, [&](QWidget *window) {
        // The callback is empty as no destination is chosen here; the location decides which row
        // is highlighted in the picture.
        showGoToDialog(window, m_container, QStringLiteral("/tasks/inbox"), {});
    },
                                     [] { QApplication::processEvents(); });
}

} // namespace
