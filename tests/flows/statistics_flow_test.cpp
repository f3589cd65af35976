// The statistics page in the real main window over a seeded year: opened from the sidebar (or
// the narrow window's drawer), the headline and tiles of the past 7 days, the range switched to
// "Past year" and "Past 5 years" (the tiles follow what the server counts), and a project opened
// from its row.

#include "tests/flows/flow_test.h"

#include <QApplication>
#include <QScrollArea>

namespace flows {
namespace {

// Reaches the statistics page by clicks in the navigation, reads its figures from accessible names
// and compares them with the server's analytics replies or the seeded totals. The test seeds
// history and the sidebar setting before it signs in, then calls the fixture's helpers for
// navigation, range choice and the tiles' summary. Page changes arrive some time after a click, so
// the checks that follow one poll until the expected text or location appears.
class StatisticsFlow : public FlowTest {
protected:
    void openFromNavigation()
    {
        // No sidebarList is taken for the narrow layout: the drawer is opened and its navRowList
        // searched for the same row.
        QWidget *list = find(QStringLiteral("sidebarList"));
        if (!list) {
            click(QStringLiteral("Open navigation"));
            list = waitFor(QStringLiteral("navRowList"));
        }
        ASSERT_NE(list, nullptr);
        const std::optional<AccessibleItem> row = waitForItem(list, QStringLiteral("Statistics"));
        ASSERT_TRUE(row);
        click(list, row->rect.center());
        ASSERT_TRUE(waitUntil([&] { return location() == QStringLiteral("/statistics"); })) << location().toStdString();
    }
    // The tile group's spoken summary: "N completed, M created, ...".
    QString overview()
    {
        // Empty while the tiles are missing, so a polling caller just tries again.
        QWidget *tiles = find(QStringLiteral("overviewTiles"));
        return tiles ? tiles->accessibleName() : QString();
    }
    void pickRange(const QString &label)
    {
        QWidget *selector = waitFor(QStringLiteral("Time range"));
        ASSERT_NE(selector, nullptr);
        const std::optional<AccessibleItem> option = waitForItem(selector, label);
        ASSERT_TRUE(option) << label.toStdString();
        click(selector, option->rect.center());
    }
};

TEST_P(StatisticsFlow, OpenSwitchRangesAndOpenAProject)
{
    createAccount();
    const Json seeded = post(QStringLiteral("/_test/history"),
                             Json{{"days", 365}, {"completions", 700}, {"open", 40}, {"projects", 4}, {"areas", 2}, {"seed", 9}});
    (void)put(QStringLiteral("/users/me/preferences"), Json{{"sidebar_config", Json{{"item_statistics", true}}}});
    signInThroughApi();

    openFromNavigation();
    // How many seeded tasks fall in this week is not fixed here, so the expected figures come from
    // the server.
    const Json week = stored(QStringLiteral("/analytics/stats?range=week"));
    const QString weekTiles = QStringLiteral("%1 completed, %2 created")
                                  .arg(week["tasks"]["completed"].get<qint64>())
                                  .arg(week["tasks"]["created"].get<qint64>());
    ASSERT_TRUE(waitUntil([&] { return overview().startsWith(weekTiles); })) << overview().toStdString();
    EXPECT_TRUE(overview().endsWith(QStringLiteral("in the past 7 days.")));
    QWidget *streaks = find(QStringLiteral("streakTiles"));
    ASSERT_NE(streaks, nullptr);
    const Json streakReply = stored(QStringLiteral("/analytics/streaks"));
    // Stopping at "day" lets the prefix match both "1 day" and "3 days".
    EXPECT_TRUE(streaks->accessibleName().startsWith(
        QStringLiteral("Current streak %1 day").arg(streakReply["daily_completion"]["current"].get<qint64>())));

    pickRange(QStringLiteral("Past year"));
    // 700 completed plus 40 left open make 740 created.
    EXPECT_TRUE(waitUntil([&] { return overview().startsWith(QStringLiteral("700 completed, 740 created")); }))
        << overview().toStdString();
    pickRange(QStringLiteral("Past 5 years"));
    // The completed count is 700 for both ranges, so only the ending tells that the new range has
    // arrived; it is waited for before the count is checked.
    EXPECT_TRUE(waitUntil([&] { return overview().endsWith(QStringLiteral("in the past 5 years.")); }));
    EXPECT_TRUE(overview().startsWith(QStringLiteral("700 completed")));

    // The busiest project's row opens its page.
    const Json projects = stored(QStringLiteral("/analytics/projects?range=all"));
    const Json &top = projects["top_by_completions"][0];
    // The sections below are built as they scroll in.
    QWidget *scroll = find(QStringLiteral("statisticsScroll"));
    ASSERT_NE(scroll, nullptr);
    QWidget *rows = nullptr;
    // The assignment in the condition ends the scrolling as soon as the rows exist; after 40 turns
    // without them, rows is still null and the assertion below fails.
    for (int turn = 0; turn < 40 && !(rows = find(QStringLiteral("projectRows"))); ++turn) {
        wheel(scroll, scroll->rect().center(), QPoint(0, -240));
        settle();
    }
    ASSERT_NE(rows, nullptr);
    // Rows can exist while still outside the visible part. They are scrolled in and left to settle
    // before the row's rectangle is read, since the click uses that position.
    if (auto *area = qobject_cast<QScrollArea *>(scroll))
        area->ensureWidgetVisible(rows, 0, 0);
    settle(std::chrono::milliseconds(200));
    const QString name = QString::fromStdString(top["project_name"].get<std::string>());
    const std::optional<AccessibleItem> shown = waitForItem(rows, name);
    ASSERT_TRUE(shown) << name.toStdString();
    click(rows, shown->rect.center());
    const QString id = QString::fromStdString(top["project_id"].get<std::string>());
    EXPECT_TRUE(waitUntil([&] { return location() == QStringLiteral("/projects/") + id; })) << location().toStdString();
}

VARNOSET_FLOW_WIDTHS(StatisticsFlow);

} // namespace
} // namespace flows
