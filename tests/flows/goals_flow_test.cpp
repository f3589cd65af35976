// The goals screen in the real main window: goals another device made are listed, the completion
// circle completes one on the server, and a row opens its goal's page; in the grid a card dragged
// by its handle moves before another on the server, and a card opens its goal.

#include "app/features/goals/ui/goal_card_grid.h"
#include "app/features/goals/ui/goals_screen.h"
#include "tests/flows/flow_test.h"

namespace flows {
namespace {

// The two flows cover the same goals as a list and as a grid of cards. The list is painted, so its
// rows are found through their accessible items, while the grid is asked for its own row and part
// rectangles. Completing or moving a goal shifts what is on screen, so each flow waits for the new
// arrangement and reads positions again before the next click.
class GoalsFlow : public FlowTest {};

TEST_P(GoalsFlow, TheCircleCompletesAGoalAndARowOpensIt)
{
    createAccount();
    const QString run = create(QStringLiteral("/goals"), Json{{"title", "Run a marathon"}, {"goal_type", "binary"},
                                                              {"status", "active"}});
    const QString read = create(QStringLiteral("/goals"), Json{{"title", "Read 20 books"}, {"goal_type", "numeric"},
                                                               {"status", "active"}, {"target_value", 20},
                                                               {"current_value", 7}});
    signInThroughApi();
    go(QStringLiteral("/goals"));

    QWidget *list = waitFor(QStringLiteral("goalsList"));
    ASSERT_NE(list, nullptr);
    // The prefix takes in the progress, so a row named by its title alone would not match.
    const std::optional<AccessibleItem> books = waitForItem(list, QStringLiteral("Read 20 books, 7 / 20"));
    ASSERT_TRUE(books) << "the progress is part of the row's name";
    std::optional<AccessibleItem> marathon = waitForItem(list, QStringLiteral("Run a marathon"));
    ASSERT_TRUE(marathon);
    // The circle sits after the drag handle's room (the sort is manual).
    click(list, QPoint(marathon->rect.left() + 44, marathon->rect.top() + 26));
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/goals/") + run)["completed_at"].is_string(); }))
        << "the goal was not completed";
    // The rows are read anew at each poll, and the size is tested first so that items[0] is never
    // taken from an empty list.
    EXPECT_TRUE(waitUntil([&] {
        const QList<AccessibleItem> items = accessibleItems(list);
        return items.size() == 1 && items[0].name.startsWith(QStringLiteral("Read 20 books"));
    })) << "a completed goal leaves the active list";

    // The earlier rectangle may be stale, since the list has lost a row; this one is taken after
    // the row has come to rest.
    const std::optional<AccessibleItem> moved = waitForItem(list, QStringLiteral("Read 20 books"));
    ASSERT_TRUE(moved);
    click(list, moved->rect.center());
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/goals/") + read; }));
}

TEST_P(GoalsFlow, InTheGridACardMovesByItsHandleAndOpensItsGoal)
{
    createAccount();
    const QString bike = create(QStringLiteral("/goals"), Json{{"title", "Save for a bike"}, {"goal_type", "currency"},
                                                               {"status", "active"}, {"target_value", 900},
                                                               {"current_value", 300}});
    const QString words = create(QStringLiteral("/goals"), Json{{"title", "Learn Portuguese"}, {"goal_type", "binary"},
                                                                {"status", "active"}});
    signInThroughApi();
    go(QStringLiteral("/goals"));

    click(QStringLiteral("Grid view"));
    // The cast gives null both when nothing is found and when the widget is of another type, so
    // one assertion covers both.
    auto *grid = dynamic_cast<goals::GoalCardGrid *>(waitFor(QStringLiteral("goalsGrid")));
    ASSERT_NE(grid, nullptr);
    // Both cards must be there before row 1 is measured and its handle looked up.
    ASSERT_TRUE(waitUntil([&] { return grid->isVisible() && grid->rows().size() == 2; }));
    settle();
    const QRect first = grid->rowRect(0);
    const QRect second = grid->rowRect(1);
    // The handle belongs to the second card, "Learn Portuguese", made after the bike goal.
    const QPoint handle = goals::GoalCardGrid::partRect(grid->rows()[1], second, goals::GoalRowPart::handle).center();
    // The drop point lies 12 pixels inside the first card's left edge at mid-height, so the card
    // goes before it: a first card starting at x 16 gives a drop at x 28.
    drag(grid->viewport(), handle, QPoint(first.left() + 12, first.center().y()));
    // Only the relative order counts, so the test does not depend on the numbers the server keeps.
    EXPECT_TRUE(waitUntil([&] {
        return stored(QStringLiteral("/goals/") + words)["sort_order"].get<qint64>()
               < stored(QStringLiteral("/goals/") + bike)["sort_order"].get<qint64>();
    })) << "the dragged card was not saved first";
    // Until the grid itself shows the new order, card 0 could still be the bike goal and the click
    // below would open the wrong page.
    ASSERT_TRUE(waitUntil([&] { return grid->rows().size() == 2 && grid->rows()[0].goal.title == "Learn Portuguese"; }));

    click(grid->viewport(), grid->rowRect(0).topLeft() + QPoint(grid->rowRect(0).width() / 2, 40));
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/goals/") + words; }));
}

VARNOSET_FLOW_WIDTHS(GoalsFlow);

} // namespace
} // namespace flows
