// The knowledge page in the real main window: a task's own words propose a change, which the
// settings row and the Review tab count; approving it from its card stores the entry, which the
// list then shows.

#include "tests/flows/flow_test.h"

namespace flows {
namespace {

class KnowledgeFlow : public FlowTest {};

TEST_P(KnowledgeFlow, AProposalFromATaskIsApprovedFromTheReviewTab)
{
    createAccount();
    (void)createTask(QStringLiteral("I prefer morning meetings"));
    signInThroughApi();
    go(QStringLiteral("/settings"));
    click(QStringLiteral("Manage knowledge"));
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/settings/knowledge"); }));
    ASSERT_NE(waitFor(QStringLiteral("Knowledge base")), nullptr);

    click(QStringLiteral("knowledgeTabReview"));
    QWidget *list = waitFor(QStringLiteral("knowledgePatches"));
    ASSERT_NE(list, nullptr);
    const std::optional<AccessibleItem> approve = waitForItem(list, QStringLiteral("Approve"));
    ASSERT_TRUE(approve);
    click(list, approve->rect.center());
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Knowledge approved and saved!")); }));
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/knowledge/entities")).size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("All caught up")); }));

    click(QStringLiteral("knowledgeTabKnown"));
    QWidget *entries = waitFor(QStringLiteral("knowledgeEntries"));
    ASSERT_NE(entries, nullptr);
    EXPECT_TRUE(waitForItem(entries, QStringLiteral("Preferences")));
}

VARNOSET_FLOW_WIDTHS(KnowledgeFlow);

} // namespace
} // namespace flows
