// The goals screen over a real server: what shows with no preferences, the completed section
// only when switched on and not empty with its summary, a row's parts (completion, sub-goals
// folding out), Space completing the current row, the grid of cards with its columns and covers,
// its cards read and walked like the rows, drops saving the order, a pull refreshing, and the
// screen rendered light and dark.

#include "app/components/controls/ui/view_mode_toggle.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/goals/goals_module.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/image_viewer/state/image_cache.h"
#include "app/features/goals/state/completed_goals_summary.h"
#include "app/features/goals/state/goal_celebration_unit.h"
#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/ui/goal_card_grid.h"
#include "app/features/goals/ui/goals_screen.h"
#include "app/features/task_views/state/list_preferences.h"
#include "tests/app/features/goals/goal_test_support.h"
#include "tests/support/picture_fixtures.h"
#include "tests/support/picture_host.h"
#include "tests/support/screen_shots.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QPointingDevice>
#include <QLayout>
#include <QTest>
#include <QToolButton>

namespace {

using namespace goals_test;
using goals::GoalListRow;
using Shown = goals::GoalsScreen::Shown;

// Extends the server fixture with list preferences and two helpers. A test makes its goals and
// preferences first, then builds a screen on the fixture's window and calls settled() before
// reading any row, since the list arrives asynchronously.
class GoalsScreenOnServer : public GoalsOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    void SetUp() override
    {
        GoalsOnServer::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so without this
        // check the wiring would go on over a half-built fixture.
        if (!HasFatalFailure())
            wireListPreferences();
    }
    // Folds title and nesting into one comparable list: a nested row gets two leading spaces, so
    // an open parent reads as "Parent", "  Step one". Headers and summaries would be listed too,
    // as they are rows of the same model.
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
        // The count covers the provider's whole list, completed goals and sub-goals included, not
        // the visible rows. A test that shows one row out of three goals must therefore pass 3, or
        // this runs into its timeout.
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
    // Two goals must land although one row will show: the completed one is in the provider's list
    // and is filtered out later.
    ASSERT_TRUE(settled(screen, 2));
    EXPECT_EQ(screen.shown(), Shown::list);
    EXPECT_EQ(rowTexts(screen), QStringList{"Run"});
    // Fatal, because the next line indexes row 0.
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
    // The click's effect is waited for rather than read at once; the rows are meaningful only
    // after the screen has left the empty state.
    ASSERT_TRUE(waitUntil([&] { return screen.shown() == Shown::list; }));
    // One completed goal yields three rows in this order: header, summary, then the goal itself.
    ASSERT_EQ(screen.model()->rowCount(), 3);
    EXPECT_EQ(screen.model()->index(0).data().toString(), "COMPLETED");
    EXPECT_EQ(screen.model()->rows()[1].kind, GoalListRow::Kind::completedSummary);
    // Only the end of the text is compared, so the number in front of "this month" is not checked
    // here. Zero takes the plural "days" in both captions.
    EXPECT_TRUE(screen.model()->index(1).data().toString().endsWith("this month, 0 avg days, 0 fastest (days)"))
        << "done the day it was made";
    EXPECT_EQ(screen.model()->index(2).data().toString(), "Done");
    // The header row carries the count as data; its text is just "COMPLETED".
    EXPECT_EQ(screen.model()->rows()[0].completedCount, 1);
    EXPECT_EQ(screen.completedToggle()->toolTip(), "Hide completed goals");
}

TEST_F(GoalsScreenOnServer, SwitchedOnWithoutCompletedGoalsThereIsNoHeader)
{
    (void)serverGoal("Run");
    // Set before the screen is built, so the switch is already on when the first rows are made,
    // with no click involved.
    setListPreference("goals_show_completed", true);
    goals::GoalsScreen screen(window());
    ASSERT_TRUE(settled(screen, 1));
    EXPECT_EQ(rowTexts(screen), QStringList{"Run"});
}

TEST_F(GoalsScreenOnServer, ASortOtherThanManualShowsNoHandles)
{
    (void)serverGoal("Run");
    // The sort is changed before the screen exists, so its first rows are already built without
    // handles.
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
    // The parent has two sub-goals on the server, but the completed one is neither counted here
    // nor listed when the row folds out.
    EXPECT_EQ(screen.model()->rows()[0].subgoalCount, 1);
    // The press takes effect at once, so the rows are read without waiting. Row 0 stays the parent
    // in both states, as its sub-goals go in below it, and the same index can be pressed again to
    // fold back.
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
    // The size and show() come before any geometry is read; visualRect() needs a list that has
    // been laid out.
    screen.resize(800, 600);
    screen.show();
    ASSERT_TRUE(settled(screen, 1));
    ASSERT_EQ(screen.model()->rows().size(), 1);
    const QModelIndex first = screen.model()->index(0);
    const QRect rect = screen.list()->visualRect(first);
    // partRect() and partAt() must agree, since one gives a part's place and the other finds the
    // part under a point. Feeding the centre of the first into the second checks the pair for this
    // row.
    const QRect circle = goals::GoalRowDelegate::partRect(screen.model()->rows()[0], rect, goals::GoalRowPart::completion);
    EXPECT_EQ(goals::GoalRowDelegate::partAt(screen.model()->rows()[0], rect, circle.center()),
              goals::GoalRowPart::completion);
    screen.list()->setFocus();
    // Tab moves between the parts of the current row, so a current row has to be set before the
    // key is sent.
    screen.list()->setCurrentIndex(first);
    // The key must stay inside the list: it moves the focused part from the row to its circle, and
    // the list itself still holds the keyboard focus afterwards.
    QTest::keyClick(screen.list(), Qt::Key_Tab);
    EXPECT_EQ(screen.focusedPart(), goals::GoalRowPart::completion) << "Tab reaches the circle";
    EXPECT_TRUE(screen.list()->hasFocus());
    QTest::keyClick(screen.list(), Qt::Key_Space);
    // Asks the server instead of the window's own state, so an optimistic local change alone would
    // not pass.
    ASSERT_TRUE(waitUntil([&] { return send("GET", "/goals/" + run.id)["completed_at"].is_string(); }));
    const auto celebration = window().notifier(goals::pendingGoalCelebrationProvider).state();
    // The celebration is optional; the test stops here if it is absent, before the dereference
    // below.
    ASSERT_TRUE(celebration);
    EXPECT_EQ(celebration->goalId, run.id);
    EXPECT_EQ(screen.shown(), Shown::empty) << "the only active goal is done";
}

TEST_F(GoalsScreenOnServer, EachRowsButtonsAreItsAccessibleChildrenAndPressable)
{
    const Goal parent = serverGoal("Parent");
    (void)serverGoal("Step one", Json{{"parent_goal_id", text(parent.id)}});
    (void)serverGoal("Done", Json{{"status", "completed"}});
    // Completed goals must be switched on, or the second accessible child read below would not
    // exist.
    setListPreference("goals_show_completed", true);
    goals::GoalsScreen screen(window());
    screen.resize(900, 700);
    screen.show();
    ASSERT_TRUE(settled(screen, 3));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(screen.list());
    ASSERT_NE(list, nullptr);
    // Child numbers are not model rows: the model holds Parent, header, summary and Done, so Done
    // is model row 3 but accessible child 1. The folded sub-goal has no row at all.
    ASSERT_EQ(list->childCount(), 2) << "the goal rows; the header and the summary are not rows";
    // Collects the button names in child order and checks along the way that each button's
    // rectangle lies within its row.
    const auto names = [](QAccessibleInterface *row) {
        QStringList texts;
        for (int i = 0; i < row->childCount(); ++i) {
            texts << row->child(i)->text(QAccessible::Name);
            EXPECT_TRUE(row->rect().contains(row->child(i)->rect())) << texts.last().toStdString();
        }
        return texts;
    };
    QAccessibleInterface *active = list->child(0);
    EXPECT_EQ(active->text(QAccessible::Name), "Parent, 0 / 10, 1 sub-goal");
    // The order matters to the code below, which takes child 2 as the sub-goal chip. The completed
    // row has no reorder button, so there the completion button is child 0.
    EXPECT_EQ(names(active), (QStringList{"Reorder goal", "Mark goal complete", "1 sub-goal, Show sub-goals"}));
    EXPECT_EQ(names(list->child(1)), (QStringList{"Mark goal incomplete", "Replay celebration"}));
    QAccessibleInterface *chip = active->child(2);
    // Pressed through the accessibility interface, as assistive software would do it, not by a
    // mouse event at a position.
    chip->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(rowTexts(screen).mid(0, 2), (QStringList{"Parent", "  Step one"})) << "pressed, it folds out";
    // The chip is looked up again from the list, so that nothing rests on the earlier pointers
    // still being good after the rows changed.
    EXPECT_EQ(list->child(0)->child(2)->text(QAccessible::Name), "1 sub-goal, Hide sub-goals");
}

TEST(GoalListRows, ABinaryRowShowsNoProgressAndADropLandsAboveItsTarget)
{
    // The arguments are the ids, the start index and the target index, and the moved id lands
    // above the target. From 2 to 0, "c" goes above "a". From 0 to 2, "a" goes above "c", and as
    // its own removal shifts the rest up by one it ends at index 1.
    EXPECT_EQ(goals::droppedGoalOrder({"a", "b", "c"}, 2, 0), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(goals::droppedGoalOrder({"a", "b", "c"}, 0, 2), (QStringList{"b", "a", "c"})) << "b - 1 when b > a";
    // No order is returned when nothing would move. For index 1 that holds for target 1 and also
    // for target 2, because above "c" is where "b" already stands.
    EXPECT_FALSE(goals::droppedGoalOrder({"a", "b", "c"}, 1, 1)) << "on its start";
    EXPECT_FALSE(goals::droppedGoalOrder({"a", "b", "c"}, 1, 2)) << "just below itself is its start too";
    GoalListRow binary;
    binary.goal.goalType = QStringLiteral("binary");
    binary.goal.status = QStringLiteral("active");
    GoalListRow numeric = binary;
    numeric.goal.goalType = QStringLiteral("numeric");
    EXPECT_LT(goals::GoalRowDelegate::rowHeight(binary), goals::GoalRowDelegate::rowHeight(numeric));
    // Completion has to win over everything else in the goal: the status is still "on_hold" and
    // the target date of 2020 is long past, yet completedAt alone brings the height down to that
    // of a plain binary row.
    GoalListRow overdueDone = numeric;
    overdueDone.goal.goalType = QStringLiteral("deadline");
    overdueDone.goal.targetDate = toolkit::time::Timestamp::utc(2020, 1, 1);
    overdueDone.goal.status = QStringLiteral("on_hold");
    overdueDone.goal.completedAt = toolkit::time::Timestamp::utc(2020, 2, 1);
    EXPECT_EQ(goals::GoalRowDelegate::rowHeight(overdueDone), goals::GoalRowDelegate::rowHeight(binary))
        << "completed: neither bar nor meta line";
    // The same title is measured at two widths: at 2000 it fits on one line and adds nothing, at
    // 420 it wraps and the row grows. Both rows are binary, so no progress part blurs the
    // comparison.
    GoalListRow long_ = binary;
    long_.goal.title = QStringLiteral("Walk the whole coast path from the estuary to the lighthouse and back");
    EXPECT_EQ(goals::GoalRowDelegate::rowHeight(long_, 2000), goals::GoalRowDelegate::rowHeight(binary, 2000));
    EXPECT_GT(goals::GoalRowDelegate::rowHeight(long_, 420), goals::GoalRowDelegate::rowHeight(binary, 420))
        << "a title too long for one line takes a second";
}

TEST(CompletedGoalsSummary, CountsThisMonthAndTheDaysEachGoalTook)
{
    using toolkit::time::Timestamp;
    // A fixed moment in May 2026 makes "this month" mean May in every case below, whatever day the
    // test runs.
    const Timestamp now = Timestamp::utc(2026, 5, 20, 12).toLocal();
    // A goal without a start date is measured from its creation; one without a completion date
    // does not count as completed.
    const auto goal = [](Timestamp created, std::optional<Timestamp> start, std::optional<Timestamp> done) {
        Goal g;
        g.createdAt = created;
        g.startDate = start;
        g.completedAt = done;
        return g;
    };
    // Noon by default, so a case that cares only about dates stays clear of midnight; the case
    // about night hours passes its own.
    const auto day = [](int month, int d, int hour = 12) { return Timestamp::utc(2026, month, d, hour).toLocal(); };
    struct Case {
        const char *name;
        QList<Goal> goals;
        // The three numbers are goals completed this month, average days and fastest days. The
        // result is empty, not zeros, when no goal was completed.
        std::optional<goals::CompletedGoalsSummary> expected;
    };
    // Start date case: 28 April to 2 May is 4 days and 1 to 8 April is 7, so the average 5.5
    // rounds to 6, the fastest is 4, and only the May one counts for this month. Rounding case: 1
    // and 2 days average 1.5, giving 2, with none this month. In the night case two hours count as
    // 1 day.
    const Case cases[] = {
        {"none", {}, std::nullopt},
        {"abandoned only: nothing completed", {goal(day(5, 1), std::nullopt, std::nullopt)}, std::nullopt},
        {"one goal of a day, late at night to early morning",
         {goal(day(5, 10, 23), std::nullopt, day(5, 11, 1))}, goals::CompletedGoalsSummary{1, 1, 1}},
        {"the start date rather than the creation",
         {goal(day(1, 1), day(4, 28), day(5, 2)), goal(day(4, 1), std::nullopt, day(4, 8))},
         goals::CompletedGoalsSummary{1, 6, 4}},
        {"a start after the completion counts 0", {goal(day(5, 1), day(5, 9), day(5, 3))}, goals::CompletedGoalsSummary{1, 0, 0}},
        {"the average rounds to the nearest day",
         {goal(day(3, 1), std::nullopt, day(3, 2)), goal(day(3, 1), std::nullopt, day(3, 3))},
         goals::CompletedGoalsSummary{0, 2, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(goals::completedGoalsSummary(c.goals, now), c.expected);
    }
    // The singular is used for exactly 1; zero goes with the plural.
    EXPECT_EQ(goals::averageDaysCaption(1), "avg day");
    EXPECT_EQ(goals::fastestDaysCaption(1), "fastest (day)");
    EXPECT_EQ(goals::fastestDaysCaption(0), "fastest (days)");
}

TEST_F(GoalsScreenOnServer, TheViewModeToggleSwitchesToTheGridAndTheChoiceStays)
{
    (void)serverGoal("Run");
    {
        // The inner block destroys this screen before the second one is built, so the choice can
        // reach the second only through state kept in the window, not through the widget.
        goals::GoalsScreen screen(window());
        screen.resize(1000, 700);
        screen.show();
        ASSERT_TRUE(settled(screen, 1));
        EXPECT_EQ(screen.shown(), Shown::list);
        QWidget *gridView = nullptr;
        // The segment is found by its accessible name, so the order and the number of segments in
        // the toggle may change without breaking this.
        for (QWidget *segment : screen.viewModeToggle()->findChildren<QWidget *>())
            if (segment->accessibleName() == "Grid view")
                gridView = segment;
        // Guards the dereference below: a renamed segment would otherwise end in a null pointer
        // instead of a readable failure.
        ASSERT_NE(gridView, nullptr);
        QTest::mouseClick(gridView, Qt::LeftButton, {}, gridView->rect().center());
        ASSERT_TRUE(waitUntil([&] { return screen.shown() == Shown::grid; }));
        EXPECT_EQ(screen.grid()->rows().size(), 1);
    }
    const auto prefs = window().read(task_views::listPreferencesProvider);
    // at() and std::get both throw on a missing key or another type; this check stops the test
    // first when the key is missing.
    ASSERT_TRUE(prefs.contains("goals_view_mode"));
    EXPECT_EQ(std::get<QString>(prefs.at("goals_view_mode")), "grid");
    goals::GoalsScreen again(window());
    ASSERT_TRUE(settled(again, 1));
    EXPECT_EQ(again.shown(), Shown::grid) << "the next visit opens on the grid";
}

TEST_F(GoalsScreenOnServer, TheGridFitsCellsOfAtMost340AtARatioOf085)
{
    (void)serverGoal("Run");
    setListPreference("goals_view_mode", QStringLiteral("grid"));
    goals::GoalsScreen screen(window());
    screen.show();
    ASSERT_TRUE(settled(screen, 1));
    ASSERT_EQ(screen.shown(), Shown::grid);
    // The widths sit on both sides of each change. 340 fits one cell and 341 needs two. 696 is two
    // cells of 340 with 16 between them, so 697 no longer fits two and takes a third. At 1200
    // three cells would be wider than 340, hence four.
    for (const auto &[width, columns] : {std::pair{300, 1}, std::pair{340, 1}, std::pair{341, 2}, std::pair{696, 2},
                                         std::pair{697, 3}, std::pair{1200, 4}}) {
        SCOPED_TRACE(width);
        screen.grid()->viewport()->resize(width, 600);
        screen.grid()->resize(width, 600);
        QCoreApplication::processEvents();
        if (screen.grid()->viewport()->width() != width)
            continue; // the column of the page is narrower than asked
        EXPECT_EQ(screen.grid()->columns(), columns);
        EXPECT_LE(screen.grid()->cellSize().width(), goals::kGoalCardMaxWidth);
        // A cell 340 wide is 400 high at this ratio; the tolerance leaves room for rounding to
        // whole pixels.
        EXPECT_NEAR(screen.grid()->cellSize().width() / double(screen.grid()->cellSize().height()), 0.85, 0.01);
    }
}

TEST(GoalCards, ABinaryCardSaysInProgressWhereItsRowSaysNothing)
{
    Goal binary;
    binary.goalType = QStringLiteral("binary");
    binary.status = QStringLiteral("active");
    const auto now = toolkit::time::clock().now();
    EXPECT_EQ(goals::GoalCardGrid::statusText(binary, now), "In progress");
    // The status is left at "active" on purpose: the completion date alone must change the text.
    binary.completedAt = now;
    EXPECT_EQ(goals::GoalCardGrid::statusText(binary, now), "Completed");
}

TEST_F(GoalsScreenOnServer, CoversComeOnlyFromTheWebAndAFailureShowsTheBrokenPicture)
{
    // The picture is 1600 wide, well above the cover limit, so the width checked at the end proves
    // that it was scaled down.
    testing_support::PictureHost host(testing_support::encodedPicture(QSize(1600, 900), "PNG"));
    // Nothing is expected to listen on this loopback port, so the fetch fails without leaving the
    // machine.
    const QString refused = QStringLiteral("http://127.0.0.1:1/gone.png");
    (void)serverGoal("Web", Json{{"cover_image_url", text(host.url())}});
    (void)serverGoal("File", Json{{"cover_image_url", "file:///etc/hostname"}});
    (void)serverGoal("Gone", Json{{"cover_image_url", text(refused)}});
    setListPreference("goals_view_mode", QStringLiteral("grid"));
    goals::GoalsScreen screen(window());
    screen.resize(1000, 800);
    screen.show();
    ASSERT_TRUE(settled(screen, 3));
    using Cover = goals::GoalCardGrid::CoverState;
    goals::GoalCardGrid *grid = screen.grid();
    // Read without waiting, unlike the two web covers: a file address has to be turned down by the
    // time the list has settled, with no request to wait for.
    EXPECT_EQ(grid->coverState("file:///etc/hostname"), Cover::failed) << "never fetched";
    ASSERT_TRUE(waitUntil([&] { return grid->coverState(host.url()) == Cover::shown; }));
    ASSERT_TRUE(waitUntil([&] { return grid->coverState(refused) == Cover::failed; }));
    // The cache is asked with the same maximum width the cards use. It is read directly, so this
    // tests the stored image and not its painted size.
    const std::optional<QImage> held = window().read(image_viewer::imageCacheProvider)->cached(host.url(), goals::kGoalCoverMaxWidth);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->width(), 600) << "decoded at most 600 px wide";
}

// A cover the image cache already holds shows at the first paint; it is clipped to the card's
// rounded corners all the same.
TEST_F(GoalsScreenOnServer, ACoverHeldInTheCacheIsClippedToTheCardsCorners)
{
    testing_support::PictureHost host(testing_support::encodedPicture(QSize(1200, 800), "PNG"));
    (void)serverGoal("Trip", Json{{"cover_image_url", text(host.url())}});
    setListPreference("goals_view_mode", QStringLiteral("grid"));
    // Samples one pixel in from the card's top-left corner. That point lies inside the card's
    // rectangle but outside its rounded corner, so it shows the background unless a cover spills
    // over. Pending events run first, so that layout and painting are up to date.
    const auto cornerOf = [&](goals::GoalsScreen &screen) {
        QCoreApplication::processEvents();
        const QImage shot = screen.grid()->viewport()->grab().toImage();
        const QRect card = screen.grid()->rowRect(0);
        return QColor(shot.pixel(card.left() + 1, card.top() + 1));
    };
    QColor background;
    {
        // This screen fills the window's image cache and supplies the reference colour. It is gone
        // before the second is built, which leaves the cache as the link between them.
        goals::GoalsScreen first(window());
        first.resize(1000, 800);
        first.show();
        ASSERT_TRUE(settled(first, 1));
        ASSERT_TRUE(waitUntil([&] { return first.grid()->coverState(host.url()) == goals::GoalCardGrid::CoverState::shown; }));
        background = cornerOf(first);
    }
    goals::GoalsScreen again(window());
    again.resize(1000, 800);
    again.show();
    ASSERT_TRUE(settled(again, 1));
    // Deliberately not waited for: if the cover were still loading here, the comparison below
    // would look at a card painted without it and prove nothing.
    ASSERT_EQ(again.grid()->coverState(host.url()), goals::GoalCardGrid::CoverState::shown) << "from the cache";
    EXPECT_EQ(cornerOf(again), background) << "the corner outside the rounding shows no cover";
}

TEST_F(GoalsScreenOnServer, DropsSaveTheOrderAndOutsideTheManualSortTurnItManual)
{
    const Goal a = serverGoal("A");
    const Goal b = serverGoal("B");
    const Goal c = serverGoal("C");
    goals::GoalsScreen screen(window());
    ASSERT_TRUE(settled(screen, 3));
    // Reads the order from the provider instead of the screen's model, so it shows what the drop
    // did to the shared state.
    const auto order = [&] {
        QStringList titles;
        for (const Goal &goal : window().read(goals::topLevelActiveGoalsProvider))
            titles << goal.title;
        return titles;
    };
    ASSERT_EQ(order(), (QStringList{"A", "B", "C"}));
    // The arguments are the start and target positions, then whether the drop came from the grid.
    screen.dropGoal(2, 0, false); // C before A
    ASSERT_TRUE(waitUntil([&] { return order() == QStringList{"C", "A", "B"}; }));
    const auto toast = [&] { return window().notifier(feedback::currentToastProvider).current(); };
    EXPECT_FALSE(toast()) << "manual already: nothing to say";

    // The saved manual order is still C, A, B underneath, while the alphabetical list shows A, B,
    // C.
    runTask(goals::setGoalSort(window(), models::GoalSortOption::alphabetical));
    ASSERT_TRUE(waitUntil([&] { return order() == QStringList{"A", "B", "C"}; }));
    // Positions refer to the list as shown, so 2 is C and the result is C, A, B. Applied to the
    // saved manual order instead, 2 would be B and the result B, C, A, which the last check of
    // this test would catch.
    screen.dropGoal(2, 0, false); // C before A once more, as the list now shows it
    ASSERT_TRUE(waitUntil([&] { return toast().has_value(); }));
    EXPECT_EQ(toast()->message(), "Sorted manually now, drag to reorder");
    EXPECT_EQ(window().read(goals::goalSortProvider(QStringLiteral("goals_list"))), models::GoalSortOption::manual);
    // The message is cleared so that any toast seen after the next drop must be a new one.
    window().notifier(feedback::currentToastProvider).dismiss(toast()->identity());

    screen.dropGoal(1, 2, false); // just below itself: its start
    // Nothing can be waited for when nothing should happen, so the test gives a late toast or a
    // late reorder a fixed time to appear.
    QTest::qWait(200);
    EXPECT_FALSE(toast()) << "a second drop says nothing";
    EXPECT_EQ(order(), (QStringList{"C", "A", "B"}));
    (void)a;
    (void)b;
    (void)c;
}

TEST_F(GoalsScreenOnServer, TheGridSendsItsOrderEvenForADropOnItsStartWhereTheListSendsNothing)
{
    (void)serverGoal("A");
    (void)serverGoal("B");
    goals::GoalsScreen screen(window());
    ASSERT_TRUE(settled(screen, 2));
    const auto toast = [&] { return window().notifier(feedback::currentToastProvider).current(); };
    // The refusal stays armed until a reorder request arrives, which makes a request visible as a
    // toast. The two list drops must leave it unused, and the grid drop below then runs into it.
    refuseNext("POST", "/goals/reorder"); // the next order sent fails, and says so
    screen.dropGoal(0, 0, false);
    screen.dropGoal(0, 1, false);
    QTest::qWait(200);
    EXPECT_FALSE(toast()) << "the list sends nothing for a drop on its start";
    // The same positions as the list drop just before, where 0 to 1 changed nothing; the last
    // argument alone makes the difference, and the order is sent.
    screen.dropGoal(0, 1, true);
    ASSERT_TRUE(waitUntil([&] { return toast().has_value(); }));
    EXPECT_EQ(toast()->message(), "Couldn't save the new order");
    // With two cards a target of 3 is out of range, and the result is empty, not clamped to the
    // end.
    EXPECT_FALSE(goals::droppedCardOrder({"a", "b"}, 0, 3)) << "outside the list: nothing";
}

TEST_F(GoalsScreenOnServer, EachCardIsAnAccessibleItemWithTheButtonsOfItsRow)
{
    const Goal parent = serverGoal("Parent");
    (void)serverGoal("Step one", Json{{"parent_goal_id", text(parent.id)}});
    (void)serverGoal("Done", Json{{"status", "completed"}});
    setListPreference("goals_show_completed", true);
    goals::GoalsScreen screen(window());
    screen.resize(900, 900);
    screen.show();
    ASSERT_TRUE(settled(screen, 3));
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(screen.list());
    // The item's own name comes first and its buttons follow in child order, so one comparison
    // covers both.
    const auto read = [](QAccessibleInterface *item) {
        QStringList texts{item->text(QAccessible::Name)};
        for (int i = 0; i < item->childCount(); ++i)
            texts << item->child(i)->text(QAccessible::Name);
        return texts;
    };
    // Taken as plain strings while the list is still showing, so they stay usable after the switch
    // to the grid.
    const QStringList rowParent = read(list->child(0));
    const QStringList rowDone = read(list->child(1));

    setListPreference("goals_view_mode", QStringLiteral("grid"));
    ASSERT_TRUE(waitUntil([&] { return screen.shown() == Shown::grid; }));
    // Lets the newly shown grid lay itself out before the rectangles of its cards and buttons are
    // read.
    QCoreApplication::processEvents();
    QAccessibleInterface *grid = QAccessible::queryAccessibleInterface(screen.grid());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->role(), QAccessible::List);
    ASSERT_EQ(grid->childCount(), 2) << "the cards; the header and the summary are none";
    EXPECT_EQ(read(grid->child(0)), rowParent) << "a card reads as its row";
    EXPECT_EQ(read(grid->child(1)), rowDone);
    for (int card = 0; card < 2; ++card) {
        QAccessibleInterface *item = grid->child(card);
        // Parent links are checked as well as child links, because assistive software walks the
        // tree in both directions.
        EXPECT_EQ(item->parent(), grid);
        for (int i = 0; i < item->childCount(); ++i) {
            SCOPED_TRACE(item->child(i)->text(QAccessible::Name).toStdString());
            EXPECT_EQ(item->child(i)->role(), QAccessible::Button);
            EXPECT_EQ(item->child(i)->parent(), item);
            EXPECT_FALSE(item->child(i)->rect().isEmpty());
            EXPECT_TRUE(item->rect().contains(item->child(i)->rect()));
        }
    }

    // The completion circle's press completes the goal on the server.
    QAccessibleInterface *circle = grid->child(0)->child(1);
    // Child 0 is the reorder button, so the circle is child 1. The name is checked before the
    // press, so a changed order fails here and not with the wrong button pressed.
    ASSERT_EQ(circle->text(QAccessible::Name), "Mark goal complete");
    circle->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(waitUntil([&] { return send("GET", "/goals/" + parent.id)["completed_at"].is_string(); }));
}

// Cards 0 1 2 on the first line, 3 4 on the second (three columns at 900 px).
TEST_F(GoalsScreenOnServer, ArrowsWalkTheCardsTabTheirButtonsAndSpaceOrEnterPress)
{
    // Kept for their ids: after the grid changes, made[i] still names the goal by creation order,
    // whatever its current position.
    QList<Goal> made;
    for (const char *title : {"One", "Two", "Three", "Four", "Five"})
        made << serverGoal(QString::fromUtf8(title), Json{{"goal_type", "binary"}});
    setListPreference("goals_view_mode", QStringLiteral("grid"));
    goals::GoalsScreen screen(window());
    screen.resize(940, 900);
    screen.show();
    ASSERT_TRUE(settled(screen, 5));
    goals::GoalCardGrid *grid = screen.grid();
    // The whole key table below assumes three columns; with another number its expected cards
    // would be wrong, so the test stops here.
    ASSERT_EQ(grid->columns(), 3);
    grid->setFocus();
    ASSERT_TRUE(waitUntil([&] { return grid->hasFocus(); }));
    EXPECT_EQ(grid->currentRow(), 0) << "focus lands on the first card";

    struct Step {
        Qt::Key key;
        int card;
    };
    // Right and Left go through the cards in order and cross lines, as from 3 back to 2. Up and
    // Down move by a column of three, 1 to 4 and 4 to 1. A key with no card to go to leaves the
    // current one: Right on 4, Up on 2, Left on 0, Down on 3.
    for (const Step step : {Step{Qt::Key_Right, 1}, Step{Qt::Key_Down, 4}, Step{Qt::Key_Right, 4}, Step{Qt::Key_Left, 3},
                            Step{Qt::Key_Left, 2}, Step{Qt::Key_Up, 2}, Step{Qt::Key_Home, 0}, Step{Qt::Key_Left, 0},
                            Step{Qt::Key_Down, 3}, Step{Qt::Key_Down, 3}, Step{Qt::Key_End, 4}, Step{Qt::Key_Up, 1}}) {
        QTest::keyClick(grid, step.key);
        EXPECT_EQ(grid->currentRow(), step.card) << "after key " << step.key;
    }
    QAccessibleInterface *cards = QAccessible::queryAccessibleInterface(grid);
    // The walk ended on card 1, so the focused accessible child has to be the second goal.
    ASSERT_NE(cards->focusChild(), nullptr);
    EXPECT_EQ(cards->focusChild()->text(QAccessible::Name), "Two") << "a screen reader follows the card";
    EXPECT_TRUE(cards->focusChild()->state().focused);

    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(screen.focusedPart(), goals::GoalRowPart::completion) << "Tab reaches the card's circle";
    EXPECT_TRUE(grid->hasFocus());
    // Steps back from the circle to the card; the Tab after it returns to the circle, which the
    // Space below needs.
    QTest::keyClick(grid, Qt::Key_Backtab);
    EXPECT_EQ(screen.focusedPart(), goals::GoalRowPart::none) << "back on the card itself";
    QTest::keyClick(grid, Qt::Key_Tab);
    QTest::keyClick(grid, Qt::Key_Space);
    // made[1] is "Two", the card the arrow walk ended on.
    ASSERT_TRUE(waitUntil([&] { return send("GET", "/goals/" + made[1].id)["completed_at"].is_string(); }));
    ASSERT_TRUE(waitUntil([&] { return grid->rows().size() == 4; }));
    // The current card is not passed on to a neighbour, so a further key press cannot act on a
    // goal the user never chose. A new current card has to be set before the Enter below.
    EXPECT_EQ(grid->currentRow(), -1) << "the completed card has left the grid";

    QStringList opened;
    entities::EntityNavigator navigator;
    // Stands in for real navigation by recording the location, so pressing Enter opens nothing. It
    // has to be in place before the key is sent.
    navigator.push = [&](const QString &location) { opened << location; };
    window().notifier(entities::entityNavigatorProvider).set(std::move(navigator));
    // With "Two" gone the cards are One, Three, Four and Five, so card 2 is "Four", which is
    // made[3].
    grid->setCurrentRow(2);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{"/goals/" + made[3].id}) << "Enter on a card opens its goal";
}

// The outline marks the current card only after the keyboard moved; a click leaves none.
TEST_F(GoalsScreenOnServer, TheGridsFocusOutlineShowsOnlyAfterTheKeyboardMoves)
{
    (void)serverGoal("One", Json{{"goal_type", "binary"}});
    (void)serverGoal("Two", Json{{"goal_type", "binary"}});
    setListPreference("goals_view_mode", QStringLiteral("grid"));
    goals::GoalsScreen screen(window());
    screen.resize(940, 700);
    screen.show();
    ASSERT_TRUE(settled(screen, 2));
    goals::GoalCardGrid *grid = screen.grid();
    const QColor accent = theme::appColorsOf(grid).accent;
    // Counts the pixels of the exact accent colour within the card. The top and bottom edges of an
    // outline alone come to about two card widths, so more than one width means an outline, while
    // a few accent pixels elsewhere on the card do not.
    const auto outlined = [&](int card) {
        QCoreApplication::processEvents();
        const QImage shot = grid->viewport()->grab().toImage();
        const QRect rect = grid->rowRect(card);
        int marked = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x)
                marked += QColor(shot.pixel(x, y)) == accent ? 1 : 0;
        return marked > rect.width();
    };
    const QRect second = grid->rowRect(1);
    // Aimed near the card's upper edge, not at its centre. The click must both focus the grid and
    // make the card current, as the two checks below require.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(second.center().x(), second.top() + 20));
    ASSERT_TRUE(grid->hasFocus());
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_FALSE(outlined(1)) << "a click marks nothing";
    // Moves from card 1 to card 0; the outline must appear there and must not stay behind on the
    // card just left.
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_TRUE(outlined(0));
    EXPECT_FALSE(outlined(1));
}

TEST_F(GoalsScreenOnServer, APullPastTheTopRefreshesTheListAndTheGrid)
{
    // Module registration and sign-in both come before the screen is built.
    goals::registerModule();
    signInWindow();
    (void)serverGoal("Run");
    goals::GoalsScreen screen(window());
    screen.resize(900, 700);
    screen.show();
    ASSERT_TRUE(settled(screen, 1));
    // Static, so the touch device is created once and reused for each gesture.
    static QPointingDevice *finger = QTest::createTouchDevice();
    // Plays a finger starting 30 px below the top and moving down 300 px in 12 steps of 25 px, 16
    // ms apart. The steps and pauses make it a drag rather than a jump, and the short wait at the
    // end lets the release be handled.
    const auto pullDown = [&](QAbstractScrollArea *area) {
        QWidget *viewport = area->viewport();
        const QPoint from(viewport->width() / 2, 30);
        QTest::touchEvent(viewport, finger).press(0, from, viewport);
        QTest::qWait(20);
        for (int i = 1; i <= 12; ++i) {
            QTest::touchEvent(viewport, finger).move(0, from + QPoint(0, 300 * i / 12), viewport);
            QTest::qWait(16);
        }
        QTest::touchEvent(viewport, finger).release(0, from + QPoint(0, 300), viewport);
        QTest::qWait(50);
    };
    (void)serverGoal("Swim");
    // "Swim" was made after the screen had settled with one goal, so the second row shows that the
    // pull brought in the new list.
    pullDown(screen.list());
    EXPECT_TRUE(waitUntil([&] { return screen.model()->rows().size() == 2; })) << "the list pulled";

    setListPreference("goals_view_mode", QStringLiteral("grid"));
    ASSERT_TRUE(waitUntil([&] { return screen.shown() == Shown::grid; }));
    (void)serverGoal("Climb");
    // The list's refresh may still run on a slow machine, and a pull then joins it: pull again,
    // as a person would.
    bool pulled = false;
    // Stops at the first success. Each try waits up to four seconds for the third card, so a real
    // failure costs some sixteen seconds before it is reported.
    for (int attempt = 0; attempt < 4 && !pulled; ++attempt) {
        pullDown(screen.grid());
        pulled = waitUntil([&] { return screen.grid()->rows().size() == 3; }, std::chrono::seconds(4));
    }
    EXPECT_TRUE(pulled) << "the grid pulled";
}

TEST_F(GoalsScreenOnServer, Renders)
{
    testing_support::PictureHost host(testing_support::encodedPicture(QSize(1200, 800), "PNG"));
    const Goal trip = serverGoal("Trip to Lisbon", Json{{"goal_type", "currency"}, {"unit", "EUR"},
                                                        {"target_value", 2000}, {"current_value", 850},
                                                        {"description", "Flights, two nights and the tram"},
                                                        {"cover_image_url", text(host.url())}});
    (void)serverGoal("Read 20 books", Json{{"current_value", 7}, {"target_value", 20},
                                           {"cover_image_url", "http://127.0.0.1:1/missing.png"}});
    (void)serverGoal("Learn to swim", Json{{"goal_type", "binary"}, {"status", "not_started"}});
    (void)serverGoal("Launch the site", Json{{"goal_type", "deadline"}, {"target_date", "2026-09-01"}, {"start_date", "2025-06-01"},
                                             {"status", "on_hold"}});
    (void)serverGoal("Book the hotel", Json{{"parent_goal_id", text(trip.id)}, {"goal_type", "binary"}});
    (void)serverGoal("Run a 10k", Json{{"goal_type", "binary"}, {"status", "completed"}});
    (void)goalList();
    // A fixed wait, as there is no single state that says every part of the picture has been
    // painted.
    const auto settle = [] { QTest::qWait(500); };
    screen_shots::renderInBothThemes(
        "goals/goals_list", QSize(1000, 700),
        [&](QWidget *w) {
            // The builder makes a new screen for each rendering, and Qt's parent ownership deletes
            // it along with the widget it is given.
            auto *screen = new goals::GoalsScreen(window(), w);
            w->layout()->addWidget(screen);
            // Pressed right after construction with no wait, so the goals must already be loaded
            // and the trip with its sub-goal must be row 0 by then.
            screen->pressPart(0, goals::GoalRowPart::subgoals);
        },
        settle);
    setListPreference("goals_view_mode", QStringLiteral("grid"));
    // Set by the grid builder and read by the settling steps, which must therefore run after it.
    // It points at the latest screen and is good only as long as that screen's parent widget
    // lives.
    goals::GoalsScreen *shown = nullptr;
    const auto grid = [&](QWidget *w) {
        shown = new goals::GoalsScreen(window(), w);
        w->layout()->addWidget(shown);
    };
    // Until the missing cover has failed (its address is tried again after a pause).
    const auto coversSettled = [&] {
        settle();
        (void)waitUntil([&] {
            // The outcome of this wait is dropped: if the cover never fails, the picture is still
            // taken, just without the broken cover.
            return shown->grid()->coverState("http://127.0.0.1:1/missing.png") == goals::GoalCardGrid::CoverState::failed;
        });
    };
    screen_shots::renderInBothThemes("goals/goals_grid", QSize(1000, 800), grid, coversSettled);
    // The keyboard on the second card's completion circle.
    screen_shots::renderInBothThemes("goals/goals_grid_keyboard", QSize(1000, 800), grid, [&] {
        coversSettled();
        // A widget gets keyboard focus only in an active window, so activation comes before
        // setFocus() and the wait for it.
        shown->window()->activateWindow();
        shown->grid()->setFocus();
        (void)waitUntil([&] { return shown->grid()->hasFocus(); });
        // Focus lands on the first card, Right moves to the second, and Tab goes on to its
        // completion circle.
        QTest::keyClick(shown->grid(), Qt::Key_Right);
        QTest::keyClick(shown->grid(), Qt::Key_Tab);
        QTest::qWait(50);
    });
    setListPreference("goals_show_completed", true);
    screen_shots::renderInBothThemes("goals/goals_grid_completed", QSize(1000, 1100), grid, coversSettled);
    // The preference outlives each screen, so the list has to be chosen again; completed goals are
    // still switched on from the step before.
    setListPreference("goals_view_mode", QStringLiteral("list"));
    screen_shots::renderInBothThemes(
        "goals/goals_completed", QSize(560, 900),
        [&](QWidget *w) { w->layout()->addWidget(new goals::GoalsScreen(window(), w)); }, settle);
    setListPreference("goals_show_completed", false);
    // Empties the window's own list and leaves the goals on the server. Completed goals are
    // switched off first, and the screen is then built on a list with nothing in it.
    window().notifier(goals::goalsProvider).setGoals({});
    screen_shots::renderInBothThemes(
        "goals/goals_empty", QSize(1000, 600),
        [&](QWidget *w) { w->layout()->addWidget(new goals::GoalsScreen(window(), w)); }, settle);
}

} // namespace
