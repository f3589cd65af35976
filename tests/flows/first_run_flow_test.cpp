// What a new user meets first: signing up (one session), the welcome page, a task added with the
// quick add, completed and brought back with Undo.

#include "tests/flows/flow_test.h"

namespace flows {
namespace {

class FirstRunFlow : public FlowTest {};

TEST_P(FirstRunFlow, SignUpWelcomeQuickAddCompleteAndUndo)
{
    signUpThroughUi();
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/onboarding"); }))
        << "after sign-up at " << location().toStdString();
    EXPECT_TRUE(showsText(QStringLiteral("You are signed in. Check your email to verify your address.")));
    // One session for the sign-up, beside the one this test reads the server with.
    EXPECT_EQ(stored(QStringLiteral("/users/me/sessions")).size(), 2u) << "the sign-up left more than one session";

    click(waitFor(QStringLiteral("Enter Varnoset")));
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/tasks/today"); }));
    EXPECT_TRUE(waitUntil([&] {
        return stored(QStringLiteral("/users/me/preferences"))["sidebar_config"].value("onboarding_completed", false);
    })) << "the server keeps the welcome as seen";

    // Q opens the capture bar with its title field focused.
    key(Qt::Key_Q);
    QWidget *title = waitFor(QStringLiteral("Task name"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isAncestorOf(qApp->focusWidget()) || title->hasFocus());
    type(QStringLiteral("Buy milk"));
    key(Qt::Key_Return);
    // The bar stays for the next task; Escape closes it.
    key(Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !find(QStringLiteral("Task name")); }));

    QWidget *list = waitFor(QStringLiteral("taskListView"));
    const std::optional<AccessibleItem> row = waitForItem(list, QStringLiteral("Task: Buy milk"));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->name, QStringLiteral("Task: Buy milk, Due: Today, Not completed"));
    const Json active = stored(QStringLiteral("/tasks"))["tasks"];
    ASSERT_TRUE(active.is_array() && active.size() == 1) << active.dump();
    const QString id = QString::fromStdString(active[0]["id"].get<std::string>());
    EXPECT_EQ(active[0]["title"], "Buy milk");

    const std::optional<AccessibleItem> box = row->part(QStringLiteral("Not completed task"));
    ASSERT_TRUE(box);
    click(list, box->rect.center());
    EXPECT_TRUE(waitUntil([&] { return !stored(QStringLiteral("/tasks/") + id)["completed_at"].is_null(); }))
        << "the server stores the task completed";
    QWidget *undo = waitFor(QStringLiteral("Undo"));
    ASSERT_NE(undo, nullptr);

    click(undo);
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/tasks/") + id)["completed_at"].is_null(); }))
        << "Undo brings the task back on the server";
    const std::optional<AccessibleItem> back = waitForItem(list, QStringLiteral("Task: Buy milk"));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->name.endsWith(QStringLiteral("Not completed"))) << back->name.toStdString();
}

VARNOSET_FLOW_WIDTHS(FirstRunFlow);

} // namespace
} // namespace flows
