// A goal's page in the real main window: a row of the goals list opens it, its title is renamed
// in place, progress is recorded through Update, Back returns to the list, and archiving or
// deleting from the menu closes the page.

#include "tests/flows/flow_test.h"

namespace flows {
namespace {

// Both flows make their goals through the API before the sign-in, so the lists the program loads
// at start already hold them, then work the window by visible names. Each action is checked on the
// server through stored(), in the window through location() or showsText(), or both. A save
// reaches the server some time after the click, so these checks poll with waitUntil. The first
// flow is one chain: the goal it renames and updates is archived near its end.
class GoalPageFlow : public FlowTest {};

TEST_P(GoalPageFlow, RenameRecordProgressAndGoBack)
{
    createAccount();
    const QString id = create(QStringLiteral("/goals"), Json{{"title", "Read 20 books"}, {"goal_type", "numeric"},
                                                             {"status", "active"}, {"target_value", 20},
                                                             {"current_value", 7}, {"unit", "books"}});
    // A second goal for the deletion step, because the first one is already archived by then.
    const QString spare = create(QStringLiteral("/goals"), Json{{"title", "Learn to juggle"}, {"goal_type", "binary"},
                                                                {"status", "active"}});
    signInThroughApi();
    go(QStringLiteral("/goals"));
    QWidget *list = waitFor(QStringLiteral("goalsList"));
    ASSERT_NE(list, nullptr);
    const std::optional<AccessibleItem> row = waitForItem(list, QStringLiteral("Read 20 books"));
    ASSERT_TRUE(row);
    click(list, row->rect.center());
    ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/goals/") + id; }));

    QWidget *title = waitFor(QStringLiteral("Goal title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(editableText(title), QStringLiteral("Read 20 books"));
    click(title);
    // The click leaves the caret wherever it landed in the title; End makes the typed words a
    // suffix, giving "Read 20 books this year".
    key(Qt::Key_End);
    type(QStringLiteral(" this year"));
    key(Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/goals/") + id)["title"] == "Read 20 books this year"; }));

    click(QStringLiteral("Update progress"));
    QWidget *value = waitFor(QStringLiteral("New value"));
    ASSERT_NE(value, nullptr);
    click(value);
    // Selects what the field holds so that the 9 replaces it; beside a 7 it would make 79 or 97.
    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("9"));
    click(QStringLiteral("valueConfirm"));
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/goals/") + id)["current_value"] == 9.0; }));
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Progress updated")); }));

    click(QStringLiteral("Back"));
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/goals"); }));

    // Archiving from the menu closes the page.
    go(QStringLiteral("/goals/") + id);
    click(QStringLiteral("Goal options"));
    click(QStringLiteral("Archive"));
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/goals/") + id)["archived_at"].is_string(); }));
    // Only leaving the goal's route is checked, not which page comes next.
    EXPECT_TRUE(waitUntil([&] { return location() != QStringLiteral("/goals/") + id; })) << "the page closes";

    // So does deleting; nothing linked to it, so nothing is asked and Undo is offered.
    go(QStringLiteral("/goals/") + spare);
    click(QStringLiteral("Goal options"));
    click(QStringLiteral("Delete"));
    EXPECT_TRUE(waitUntil([&] { return location() != QStringLiteral("/goals/") + spare; })) << "the page closes";
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Goal \u201CLearn to juggle\u201D deleted")); }));
}

TEST_P(GoalPageFlow, AnArchivedGoalIsRestoredFromItsSettingsPage)
{
    createAccount();
    const QString id = create(QStringLiteral("/goals"), Json{{"title", "Learn Portuguese"}, {"goal_type", "binary"},
                                                             {"status", "active"}});
    (void)post(QStringLiteral("/goals/") + id + QStringLiteral("/archive"), Json::object());
    signInThroughApi();
    go(QStringLiteral("/settings/archived-goals"));
    QWidget *rows = waitFor(QStringLiteral("archivedGoalRows"));
    ASSERT_NE(rows, nullptr);
    // The widget can be found before its rows give it a height, and the click below needs a row to
    // land on.
    ASSERT_TRUE(waitUntil([&] { return rows->height() > 0; }));
    // Halfway across and 26 pixels down falls in the first row, which is this goal's, the only one
    // archived.
    click(rows, QPoint(rows->width() / 2, 26));
    click(QStringLiteral("Restore"));
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/goals/") + id)["archived_at"].is_null(); }));
    // The empty text can appear only because no other goal was archived.
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("No archived goals")); }));
}

VARNOSET_FLOW_WIDTHS(GoalPageFlow);

} // namespace
} // namespace flows
