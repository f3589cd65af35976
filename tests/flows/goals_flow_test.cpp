// The goals screen in the real main window: goals another device made are listed, the completion
// circle completes one on the server, and a row opens its goal's page.

#include "tests/flows/flow_test.h"

namespace flows {
namespace {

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
    const std::optional<AccessibleItem> books = waitForItem(list, QStringLiteral("Read 20 books, 7 / 20"));
    ASSERT_TRUE(books) << "the progress is part of the row's name";
    std::optional<AccessibleItem> marathon = waitForItem(list, QStringLiteral("Run a marathon"));
    ASSERT_TRUE(marathon);
    // The circle sits after the drag handle's room (the sort is manual).
    click(list, QPoint(marathon->rect.left() + 44, marathon->rect.top() + 26));
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/goals/") + run)["completed_at"].is_string(); }))
        << "the goal was not completed";
    EXPECT_TRUE(waitUntil([&] {
        const QList<AccessibleItem> items = accessibleItems(list);
        return items.size() == 1 && items[0].name.startsWith(QStringLiteral("Read 20 books"));
    })) << "a completed goal leaves the active list";

    const std::optional<AccessibleItem> moved = waitForItem(list, QStringLiteral("Read 20 books"));
    ASSERT_TRUE(moved);
    click(list, moved->rect.center());
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/goals/") + read; }));
}

VARNOSET_FLOW_WIDTHS(GoalsFlow);

} // namespace
} // namespace flows
