// The habits list in the real main window: a habit another device made is listed, its ring
// checks it in on the server, the row is spoken with the ring's label, and its text opens the
// habit's page.

#include "tests/flows/flow_test.h"

namespace flows {
namespace {

class HabitsFlow : public FlowTest {};

TEST_P(HabitsFlow, TheRingChecksInAndTheRowOpensTheHabit)
{
    createAccount();
    const QString read = create(QStringLiteral("/habits"), Json{{"title", "Read"}});
    signInThroughApi();
    go(QStringLiteral("/habits"));

    QWidget *list = waitFor(QStringLiteral("habitsList"));
    ASSERT_NE(list, nullptr);
    std::optional<AccessibleItem> row = waitForItem(list, QStringLiteral("Read, Not done. Tap to check in."));
    ASSERT_TRUE(row) << "the row speaks its ring";
    // The ring stands after the handle's room, centred in the row.
    click(list, QPoint(row->rect.left() + 4 + 24 + 22, row->rect.center().y()));
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/habits/") + read)["today_value"] == 1.0; }))
        << "the habit was not checked in";
    row = waitForItem(list, QStringLiteral("Read, Done. Tap to undo today."));
    ASSERT_TRUE(row);
    click(list, QPoint(row->rect.left() + 120, row->rect.center().y()));
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/habits/") + read; }));
}

VARNOSET_FLOW_WIDTHS(HabitsFlow);

} // namespace
} // namespace flows
