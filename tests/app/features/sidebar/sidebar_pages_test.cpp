// The sidebar's pages: "/settings/sidebar" with its groups, switches and reset, reached from the
// settings screen; and the page of a place whose screen comes later, for each such route.
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/features/navigation/ui/route_table.h"
#include "app/features/navigation/ui/upcoming_page.h"
#include "app/components/settings/ui/settings_rows.h"
#include "app/shell/settings_host/settings_host.h"
#include "app/features/sidebar/sidebar_module.h"
#include "app/features/sidebar/state/sidebar_config.h"
#include "app/features/sidebar/state/sidebar_settings_rows.h"
#include "app/features/sidebar/ui/sidebar_settings_page.h"
#include "tests/app/features/navigation/navigation_test_support.h"
#include "tests/support/event_loop.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"
#include "toolkit/router/route_registry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace sidebar;
using models::SidebarItem;

class SidebarPagesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    void SetUp() override { navigation_testing::wireSignedOut(m_container, m_store); }

    // Switches motion off for the life of the fixture, so clicks and pictures meet the final state
    // and not a moment of an animation.
    toolkit::motion::ReducedMotionScope m_still{true};
    QTemporaryDir m_dir;
    // Declared after the folder and before the container. Destruction runs the other way round, so
    // the container goes while the store it is wired to still exists, and the store before its
    // folder.
    toolkit::prefs::PreferenceStore m_store{m_dir.filePath(QStringLiteral("prefs.json"))};
    toolkit::state::Container m_container;
};

TEST_F(SidebarPagesTest, EveryItemOnceWithItsOwnWords)
{
    QList<SidebarItem> listed;
    for (const SettingsItemGroup &group : settingsItemGroups())
        listed.append(group.items);
    // The two counts work together: 16 entries in the list and 16 different ones in the set leave
    // no room for an item listed twice.
    EXPECT_EQ(listed.size(), 16);
    EXPECT_EQ(QSet<SidebarItem>(listed.begin(), listed.end()).size(), 16);
    EXPECT_EQ(settingsItemGroups().at(1).heading, QStringLiteral("ORGANIZATION"));
    EXPECT_EQ(settingsItemLabel(SidebarItem::memories), QStringLiteral("Looking Back"));
    EXPECT_EQ(settingsItemLabel(SidebarItem::graph), QStringLiteral("Connections"));
    EXPECT_EQ(settingsItemDescription(SidebarItem::next7Days), QStringLiteral("Tasks for the next week"));
}

TEST_F(SidebarPagesTest, RowsFlipTheirItemAndResetAsksFirst)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *page = new SidebarSettingsPage(m_container);
    layout->addWidget(page);
    window.resize(800, 1400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The flush brings the units up to date and the event loop then lets the widgets follow. The
    // order matters, as rowRect below is asked for the place of a row.
    m_container.flush();
    QApplication::processEvents();

    SidebarItemsList *items = page->items();
    EXPECT_FALSE(items->shows(SidebarItem::graph));
    QTest::mouseClick(items, Qt::LeftButton, {}, items->rowRect(SidebarItem::graph).center());
    m_container.flush();
    QApplication::processEvents();
    EXPECT_TRUE(m_container.read(sidebarConfigProvider).isItemVisible(SidebarItem::graph));
    EXPECT_TRUE(items->shows(SidebarItem::graph));
    // The opposite direction: "tomorrow" is shown by default, so its click hides it, while the
    // graph went from hidden to shown.
    QTest::mouseClick(items, Qt::LeftButton, {}, items->rowRect(SidebarItem::tomorrow).center());
    m_container.flush();
    EXPECT_FALSE(m_container.read(sidebarConfigProvider).isItemVisible(SidebarItem::tomorrow));

    QTest::mouseClick(page->resetButton(), Qt::LeftButton);
    QApplication::processEvents();
    overlay::OverlayStack *stack = overlay::OverlayStack::existing(&window);
    ASSERT_TRUE(stack);
    ASSERT_EQ(stack->surfaces().size(), 1);
    EXPECT_NE(m_container.read(sidebarConfigProvider), SidebarConfig::defaults()) << "nothing before the answer";
    QAbstractButton *confirm = nullptr;
    // Searched within the overlay surface alone, so the page's own reset button cannot be taken
    // for the one that confirms.
    for (auto *button : stack->surfaces().front()->findChildren<QAbstractButton *>())
        if (button->text() == QStringLiteral("Reset"))
            confirm = button;
    ASSERT_TRUE(confirm);
    confirm->click();
    // Confirming starts the reset, which runs as a task. The event loop gets its turn before the
    // flush, and the value is compared after both.
    testing_support::processEvents();
    m_container.flush();
    EXPECT_EQ(m_container.read(sidebarConfigProvider), SidebarConfig::defaults());
}

TEST_F(SidebarPagesTest, TheSettingsScreenLeadsToThePage)
{
    sidebar::registerModule();
    bool listed = false;
    // The rows are made for this call and the test deletes each one after a look. The cast picks
    // out the navigation rows, since other kinds have no title to compare.
    for (QWidget *row : settings::settingsRows(settings::SettingsSlot::appearance, m_container)) {
        if (auto *nav = qobject_cast<settings::SettingsNavRow *>(row))
            listed = listed || nav->title() == QStringLiteral("Customize sidebar");
        delete row;
    }
    EXPECT_TRUE(listed);
    bool routed = false;
    for (const toolkit::router::Route &route : toolkit::router::registeredRoutes())
        routed = routed || route.pattern.text() == QStringLiteral("/settings/sidebar");
    EXPECT_TRUE(routed);
}

TEST_F(SidebarPagesTest, PlacesStillToComeHaveTheirPage)
{
    for (const char *pattern : {"/calendar", "/goals", "/habits", "/people", "/organizations",
                                "/graph", "/statistics", "/memories", "/tags", "/filters/:id", "/favorites"}) {
        // The lookup takes the route's pattern, with ":id" as written, and not a concrete address.
        // It gives nothing for a route that has its own screen.
        const auto place = navigation::upcomingPlaceOf(QString::fromLatin1(pattern));
        ASSERT_TRUE(place) << pattern;
        EXPECT_FALSE(place->label.isEmpty());
        EXPECT_FALSE(place->description.isEmpty());
    }
    EXPECT_EQ(navigation::upcomingPlaceOf(QStringLiteral("/memories"))->label, QStringLiteral("Looking Back"));
    // Places with their own screens.
    for (const char *pattern : {"/settings", "/areas/:id", "/projects/:id", "/notes", "/journal"})
        EXPECT_FALSE(navigation::upcomingPlaceOf(QString::fromLatin1(pattern))) << pattern;
}

TEST_F(SidebarPagesTest, RendersInBothThemes)
{
    screen_shots::renderInBothThemes(QStringLiteral("sidebar_settings_page"), {900, 1500}, [&](QWidget *window) {
        window->layout()->addWidget(new SidebarSettingsPage(m_container));
    },
                                     [&] {
                                         // Run for the settings page because its rows follow the
                                         // units. The page of an upcoming place is filled from its
                                         // constructor argument and is drawn without this step.
                                         m_container.flush();
                                         QApplication::processEvents();
                                     });
    screen_shots::renderInBothThemes(QStringLiteral("route_upcoming_filter"), {900, 600}, [&](QWidget *window) {
        window->layout()->addWidget(
            new navigation::UpcomingPage(m_container, *navigation::upcomingPlaceOf(QStringLiteral("/filters/:id"))));
    });
}

} // namespace
