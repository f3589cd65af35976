// A habit's page in the real main window: today's cell of the week strip checks the habit in on
// the server and is spoken done, and "Archive" in the "More habit actions" menu closes the page.

#include "tests/flows/flow_test.h"

namespace flows {
namespace {

class HabitPageFlow : public FlowTest {};

TEST_P(HabitPageFlow, TheStripChecksInTodayAndArchivingClosesThePage)
{
    createAccount();
    const QString read = create(QStringLiteral("/habits"), Json{{"title", "Read"}});
    signInThroughApi();
    go(QStringLiteral("/habits/") + read);

    QWidget *strip = waitFor(QStringLiteral("habitWeekStrip"));
    ASSERT_NE(strip, nullptr);
    const QList<AccessibleItem> days = accessibleItems(strip);
    ASSERT_EQ(days.size(), 7);
    ASSERT_TRUE(days.last().name.endsWith(QStringLiteral(": not done, tap to check in")))
        << days.last().name.toStdString();
    click(strip, days.last().rect.center());
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/habits/") + read)["today_value"] == 1.0; }))
        << "today was not checked in";
    EXPECT_TRUE(waitUntil([&] { return accessibleItems(strip).last().name.endsWith(QStringLiteral(": done, tap to clear")); }));

    click(QStringLiteral("More habit actions"));
    click(QStringLiteral("Archive"));
    EXPECT_TRUE(waitUntil([&] { return stored(QStringLiteral("/habits/") + read)["archived_at"].is_string(); }));
    EXPECT_TRUE(waitUntil([&] { return location() != QStringLiteral("/habits/") + read; })) << "the page closes";
}

VARNOSET_FLOW_WIDTHS(HabitPageFlow);

} // namespace
} // namespace flows
