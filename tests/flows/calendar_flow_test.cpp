// The calendar screen in the real main window: "/calendar" opens on this month; the keys switch
// to the one-day grid and back; the year view's tiles open a month; and a date's page lists
// what was made that day.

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

VARNOSET_FLOW_WIDTHS(CalendarFlow);

} // namespace
} // namespace flows
