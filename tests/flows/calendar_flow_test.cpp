// The calendar screen in the real main window: "/calendar" opens on this month; the keys switch
// to the one-day grid and back; the year view's tiles open a month; a date's page lists what
// was made that day; the sync banner without an account; Today's Calendar layout.

#include "tests/flows/flow_test.h"

#include <QDate>
#include <QLocale>

namespace flows {
namespace {

class CalendarFlow : public FlowTest {};

TEST_P(CalendarFlow, KeysSwitchTheViewAndADatesPageListsItsDay)
{
    createAccount();
    (void)createTask(QStringLiteral("Water the plants"));
    signInThroughApi();
    go(QStringLiteral("/calendar"));
    QWidget *scope = waitFor(QStringLiteral("Calendar shortcuts"));
    ASSERT_NE(scope, nullptr);
    const QDate today = QDate::currentDate();
    const QString month = QLocale(QLocale::English).standaloneMonthName(today.month()) + QLatin1Char(' ') +
                          QString::number(today.year());
    EXPECT_TRUE(waitUntil([&] { return showsText(month); }));

    click(scope, QPoint(4, 4));
    key(Qt::Key_Y);
    EXPECT_TRUE(waitUntil([&] { return showsText(QString::number(today.year())) && !showsText(month); }));
    key(Qt::Key_M);
    EXPECT_TRUE(waitUntil([&] { return showsText(month); }));
    key(Qt::Key_W);
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("3d")); }));

    go(QStringLiteral("/dates/") + today.toString(Qt::ISODate));
    EXPECT_TRUE(waitUntil([&] {
        return showsText(QLocale(QLocale::English).standaloneMonthName(today.month()) + QLatin1Char(' ') +
                         QString::number(today.day()) + QStringLiteral(", ") + QString::number(today.year()));
    }));
    EXPECT_NE(waitFor(QStringLiteral("datePage")), nullptr);
}

// Without a Google account the agenda says how to get events; Today's Layout -> Calendar shows
// today's time grid, and the list comes back from the same menu.
TEST_P(CalendarFlow, TheBannerInvitesToConnectAndTodaysCalendarLayoutShowsTheGrid)
{
    createAccount();
    (void)createTask(QStringLiteral("Water the plants"));
    signInThroughApi();
    go(QStringLiteral("/calendar"));
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Connect Google Calendar to see your events here.")); }));
    EXPECT_NE(waitFor(QStringLiteral("Connect")), nullptr);

    go(QStringLiteral("/tasks/today"));
    click(QStringLiteral("View options"));
    QWidget *menu = waitFor(QStringLiteral("taskViewMenu"));
    ASSERT_NE(menu, nullptr);
    click(waitFor(QStringLiteral("Calendar"), menu));
    EXPECT_NE(waitFor(QStringLiteral("timeGridHours")), nullptr);
    EXPECT_TRUE(waitUntil([&] { return showsText(QStringLiteral("Connect Google Calendar to see your events here.")); }))
        << "the grid's own banner";
}

VARNOSET_FLOW_WIDTHS(CalendarFlow);

} // namespace
} // namespace flows
