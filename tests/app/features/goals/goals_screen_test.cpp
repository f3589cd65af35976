// The goals screen over a real server: what shows with no preferences, the completed section
// only when switched on and not empty, a row's parts (completion, sub-goals folding out),
// Space completing the current row, and the screen rendered light and dark.

#include "app/features/goals/state/goal_celebration_unit.h"
#include "app/features/goals/ui/goals_screen.h"
#include "app/features/task_views/state/list_preferences.h"
#include "tests/app/features/goals/goal_test_support.h"
#include "tests/support/screen_shots.h"

#include <QLayout>
#include <QTest>
#include <QToolButton>

namespace {

using namespace goals_test;
using goals::GoalListRow;
using Shown = goals::GoalsScreen::Shown;

class GoalsScreenOnServer : public GoalsOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    void SetUp() override
    {
        GoalsOnServer::SetUp();
        if (!HasFatalFailure())
            wireListPreferences();
    }
    static QStringList rowTexts(const goals::GoalsScreen &screen)
    {
        QStringList texts;
        for (int i = 0; i < screen.model()->rowCount(); ++i)
            texts << (screen.model()->rows()[i].nested ? QStringLiteral("  ") : QString())
                         + screen.model()->index(i).data().toString();
        return texts;
    }
    // Once the server's list of `goals` goals has landed (the cached one may come first).
    bool settled(const goals::GoalsScreen &screen, int goals)
    {
        const bool landed = waitUntil([&] {
            const auto state = window().read(goals::goalsProvider);
            return screen.shown() != Shown::loading && state.isData() && state.value().size() == goals;
        });
        QTest::qWait(100); // the units derived from it tell the screen after it
        return landed;
    }
};

TEST_F(GoalsScreenOnServer, WithoutPreferencesItListsManuallyWithCompletedHidden)
{
    (void)serverGoal("Run");
    (void)serverGoal("Done", Json{{"status", "completed"}});
    goals::GoalsScreen screen(window());
    ASSERT_TRUE(settled(screen, 2));
    EXPECT_EQ(screen.shown(), Shown::list);
    EXPECT_EQ(rowTexts(screen), QStringList{"Run"});
    ASSERT_EQ(screen.model()->rows().size(), 1);
    EXPECT_TRUE(screen.model()->rows()[0].handle) << "manual: handles";
    EXPECT_EQ(screen.completedToggle()->toolTip(), "Show completed goals");
}

TEST_F(GoalsScreenOnServer, TheCompletedSectionShowsOnlyWhenSwitchedOnAndNotEmpty)
{
    (void)serverGoal("Done", Json{{"status", "completed"}});
    goals::GoalsScreen screen(window());
    ASSERT_TRUE(settled(screen, 1));
    EXPECT_EQ(screen.shown(), Shown::empty) << "completed goals alone: the empty state";
    screen.completedToggle()->click();
    ASSERT_TRUE(waitUntil([&] { return screen.shown() == Shown::list; }));
    EXPECT_EQ(rowTexts(screen), (QStringList{"COMPLETED", "Done"}));
    EXPECT_EQ(screen.model()->rows()[0].completedCount, 1);
    EXPECT_EQ(screen.completedToggle()->toolTip(), "Hide completed goals");
}

TEST_F(GoalsScreenOnServer, SwitchedOnWithoutCompletedGoalsThereIsNoHeader)
{
    (void)serverGoal("Run");
    setListPreference("goals_show_completed", true);
    goals::GoalsScreen screen(window());
    ASSERT_TRUE(settled(screen, 1));
    EXPECT_EQ(rowTexts(screen), QStringList{"Run"});
}

TEST_F(GoalsScreenOnServer, ASortOtherThanManualShowsNoHandles)
{
    (void)serverGoal("Run");
    runTask(goals::setGoalSort(window(), models::GoalSortOption::progress));
    goals::GoalsScreen screen(window());
    ASSERT_TRUE(settled(screen, 1));
    ASSERT_EQ(screen.model()->rows().size(), 1);
    EXPECT_FALSE(screen.model()->rows()[0].handle);
}

TEST_F(GoalsScreenOnServer, ARowFoldsOutItsActiveSubgoalsAndBack)
{
    const Goal parent = serverGoal("Parent");
    (void)serverGoal("Step one", Json{{"parent_goal_id", text(parent.id)}});
    (void)serverGoal("Step done", Json{{"parent_goal_id", text(parent.id)}, {"status", "completed"}});
    goals::GoalsScreen screen(window());
    ASSERT_TRUE(settled(screen, 3));
    ASSERT_EQ(rowTexts(screen), QStringList{"Parent"}) << "sub-goals are never top-level rows";
    EXPECT_EQ(screen.model()->rows()[0].subgoalCount, 1);
    screen.pressPart(0, goals::GoalRowPart::subgoals);
    EXPECT_EQ(rowTexts(screen), (QStringList{"Parent", "  Step one"}));
    EXPECT_TRUE(screen.model()->rows()[0].expanded);
    screen.pressPart(0, goals::GoalRowPart::subgoals);
    EXPECT_EQ(rowTexts(screen), QStringList{"Parent"});
}

TEST_F(GoalsScreenOnServer, TheCompletionCircleAndSpaceCompleteTheGoal)
{
    const Goal run = serverGoal("Run");
    goals::GoalsScreen screen(window());
    screen.resize(800, 600);
    screen.show();
    ASSERT_TRUE(settled(screen, 1));
    ASSERT_EQ(screen.model()->rows().size(), 1);
    const QModelIndex first = screen.model()->index(0);
    const QRect rect = screen.list()->visualRect(first);
    const QRect circle = goals::GoalRowDelegate::partRect(screen.model()->rows()[0], rect, goals::GoalRowPart::completion);
    EXPECT_EQ(goals::GoalRowDelegate::partAt(screen.model()->rows()[0], rect, circle.center()),
              goals::GoalRowPart::completion);
    screen.list()->setFocus();
    screen.list()->setCurrentIndex(first);
    QTest::keyClick(screen.list(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return send("GET", "/goals/" + run.id)["completed_at"].is_string(); }));
    const auto celebration = window().notifier(goals::pendingGoalCelebrationProvider).state();
    ASSERT_TRUE(celebration);
    EXPECT_EQ(celebration->goalId, run.id);
    EXPECT_EQ(screen.shown(), Shown::empty) << "the only active goal is done";
}

TEST(GoalListRows, ABinaryRowShowsNoProgressAndADropLandsAboveItsTarget)
{
    EXPECT_EQ(goals::droppedGoalOrder({"a", "b", "c"}, 2, 0), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(goals::droppedGoalOrder({"a", "b", "c"}, 0, 2), (QStringList{"b", "a", "c"})) << "b - 1 when b > a";
    EXPECT_FALSE(goals::droppedGoalOrder({"a", "b", "c"}, 1, 1)) << "on its start";
    EXPECT_FALSE(goals::droppedGoalOrder({"a", "b", "c"}, 1, 2)) << "just below itself is its start too";
    GoalListRow binary;
    binary.goal.goalType = QStringLiteral("binary");
    binary.goal.status = QStringLiteral("active");
    GoalListRow numeric = binary;
    numeric.goal.goalType = QStringLiteral("numeric");
    EXPECT_LT(goals::GoalRowDelegate::rowHeight(binary), goals::GoalRowDelegate::rowHeight(numeric));
    GoalListRow overdueDone = numeric;
    overdueDone.goal.goalType = QStringLiteral("deadline");
    overdueDone.goal.targetDate = toolkit::time::Timestamp::utc(2020, 1, 1);
    overdueDone.goal.status = QStringLiteral("on_hold");
    overdueDone.goal.completedAt = toolkit::time::Timestamp::utc(2020, 2, 1);
    EXPECT_EQ(goals::GoalRowDelegate::rowHeight(overdueDone), goals::GoalRowDelegate::rowHeight(binary))
        << "completed: neither bar nor meta line";
}

TEST_F(GoalsScreenOnServer, Renders)
{
    const Goal trip = serverGoal("Trip to Lisbon", Json{{"goal_type", "currency"}, {"unit", "EUR"},
                                                        {"target_value", 2000}, {"current_value", 850},
                                                        {"description", "Flights, two nights and the tram"}});
    (void)serverGoal("Read 20 books", Json{{"current_value", 7}, {"target_value", 20}});
    (void)serverGoal("Learn to swim", Json{{"goal_type", "binary"}, {"status", "not_started"}});
    (void)serverGoal("Launch the site", Json{{"goal_type", "deadline"}, {"target_date", "2026-09-01"}, {"start_date", "2025-06-01"},
                                             {"status", "on_hold"}});
    (void)serverGoal("Book the hotel", Json{{"parent_goal_id", text(trip.id)}, {"goal_type", "binary"}});
    (void)serverGoal("Run a 10k", Json{{"goal_type", "binary"}, {"status", "completed"}});
    (void)goalList();
    const auto settle = [] { QTest::qWait(500); };
    screen_shots::renderInBothThemes(
        "goals/goals_list", QSize(1000, 700),
        [&](QWidget *w) {
            auto *screen = new goals::GoalsScreen(window(), w);
            w->layout()->addWidget(screen);
            screen->pressPart(0, goals::GoalRowPart::subgoals);
        },
        settle);
    setListPreference("goals_show_completed", true);
    screen_shots::renderInBothThemes(
        "goals/goals_completed", QSize(560, 900),
        [&](QWidget *w) { w->layout()->addWidget(new goals::GoalsScreen(window(), w)); }, settle);
    setListPreference("goals_show_completed", false);
    window().notifier(goals::goalsProvider).setGoals({});
    screen_shots::renderInBothThemes(
        "goals/goals_empty", QSize(1000, 600),
        [&](QWidget *w) { w->layout()->addWidget(new goals::GoalsScreen(window(), w)); }, settle);
}

} // namespace
