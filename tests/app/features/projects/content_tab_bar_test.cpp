// The Tasks and Notes tabs of a page: the page's default tab first and shown first, a pick that
// lasts for the rest of the run and reaches every bar of the page, and a pick of the tab already
// shown that changes nothing.

#include "app/components/controls/ui/linked_items_tab_control.h"
#include "app/components/interaction/state/haptics.h"
#include "app/features/projects/state/list_view_units.h"
#include "app/features/projects/ui/content_tab_bar.h"
#include "tests/support/screen_shots.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using controls::ContentTab;
using interaction::haptics::Feedback;

// All bars of a test share one container, which is where picks are kept. That lets a second bar,
// or one opened after the first was deleted, see an earlier pick, while each test starts with a
// fresh container and no picks.
class ContentTabBarTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    void SetUp() override
    {
        m_window = std::make_unique<QWidget>();
        new QVBoxLayout(m_window.get());
        m_window->resize(500, 300);
        m_window->show();
        // The taps are mouse clicks at positions taken from the laid-out tabs, so the window has
        // to be on screen before any test goes on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Each bar gets 3 tasks and 2 notes, the numbers expected in the labels. Adding it to the
    // layout makes the window its parent, which deletes it at the end unless a test has done so
    // before.
    projects::ContentTabBar *bar(const QString &pageKey, const QString &defaultTab)
    {
        auto *shown = new projects::ContentTabBar(m_container, {pageKey, 3, 2, defaultTab, {}});
        m_window->layout()->addWidget(shown);
        settle();
        return shown;
    }
    // State first, then events: the flush passes pending changes to the bars, and the event loop
    // afterwards handles what the bars asked Qt for in response.
    void settle()
    {
        m_container.flush();
        QApplication::processEvents();
    }
    // The place counts the tabs as shown and does not name one: with notes as the default, 0 is
    // Notes and 1 is Tasks.
    void tap(projects::ContentTabBar *shown, int place)
    {
        controls::LinkedItemsTabControl *control = shown->control();
        QTest::mouseClick(control, Qt::LeftButton, {}, control->tabRect(place).center());
        settle();
    }

    // Declared before the window so that it is destroyed after it; the bars inside the window
    // still refer to it. In the same way m_felt comes before the sink that writes to it.
    toolkit::state::Container m_container;
    std::unique_ptr<QWidget> m_window;
    std::vector<Feedback> m_felt;
    interaction::haptics::ScopedSink m_sink{[this](Feedback f) { m_felt.push_back(f); }};
};

TEST_F(ContentTabBarTest, ANotesDefaultComesFirstAndAPickLastsForTheRun)
{
    projects::ContentTabBar *first = bar(QStringLiteral("project_p1"), QStringLiteral("notes"));
    projects::ContentTabBar *twin = bar(QStringLiteral("project_p1"), QStringLiteral("notes"));
    controls::LinkedItemsTabControl *control = first->control();
    EXPECT_EQ(control->order(), (std::array{ContentTab::notes, ContentTab::tasks}));
    EXPECT_EQ(control->inputs().current, ContentTab::notes);
    EXPECT_EQ(control->labelOf(ContentTab::tasks), "Tasks (3)");
    EXPECT_EQ(control->labelOf(ContentTab::notes), "Notes (2)");

    tap(first, 1);
    EXPECT_EQ(control->inputs().current, ContentTab::tasks) << "at once";
    EXPECT_EQ(twin->control()->inputs().current, ContentTab::tasks) << "every bar of the page follows";
    // Exactly one feedback for the tap: the twin bar changes its tab too, but adds none of its
    // own.
    EXPECT_EQ(m_felt, std::vector<Feedback>{Feedback::selectionClick});
    EXPECT_EQ(control->order()[0], ContentTab::notes) << "the default keeps its place";

    // The page left and opened again: the pick stands; another page opens on its own default.
    delete first;
    delete twin;
    EXPECT_EQ(bar(QStringLiteral("project_p1"), QStringLiteral("notes"))->control()->inputs().current,
              ContentTab::tasks);
    EXPECT_EQ(bar(QStringLiteral("project_p2"), QStringLiteral("notes"))->control()->inputs().current,
              ContentTab::notes);
    EXPECT_EQ(bar(QStringLiteral("area_a1"), QStringLiteral("tasks"))->control()->inputs().current,
              ContentTab::tasks);
}

TEST_F(ContentTabBarTest, PickingTheTabAlreadyShownChangesNothing)
{
    // Run once for each default under a key of its own, so that the rounds do not share a page.
    for (const char *defaultTab : {"tasks", "notes"}) {
        SCOPED_TRACE(defaultTab);
        const QString key = QStringLiteral("project_") + QString::fromLatin1(defaultTab);
        projects::ContentTabBar *shown = bar(key, QString::fromLatin1(defaultTab));
        int changes = 0;
        const auto counting = m_container.listen(projects::contentTabsProvider,
                                                 [&changes](const auto *, const auto &) { ++changes; });
        settle();
        // Taken after settling, so that a call made merely because the listener was added does not
        // count as a change caused by the tap.
        const int before = changes;
        m_felt.clear();
        tap(shown, 0); // the default, which is the tab shown
        EXPECT_EQ(changes, before);
        EXPECT_TRUE(m_container.read(projects::contentTabsProvider).empty()) << "no pick is remembered";
        EXPECT_TRUE(m_felt.empty()) << "no feedback";
    }
}

} // namespace
