// The calendar screen against the server: the sync banner under the agenda's title and the
// grid's day row (why events are missing, and "Try again" loading them again), the fade between
// views (none for another date, none with animations off), the day-count stepper's limits,
// the agenda's tasks as the shared task rows and
// the year's own placeholder and failure.
#include "app/components/feedback/ui/error_view.h"
#include "app/components/controls/ui/segmented_control.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/features/calendar/state/calendar_view_state.h"
#include "app/features/calendar/ui/calendar_screen.h"
#include "app/features/calendar/ui/calendar_shortcut_scope.h"
#include "app/features/calendar/ui/day_agenda.h"
#include "app/features/calendar/ui/google_sync_banner.h"
#include "app/features/calendar/ui/task_timeline_adapter.h"
#include "app/features/calendar/ui/year_heatmap_view.h"
#include "app/features/task_lists/ui/embedded_task_rows.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "tests/app/features/calendar/calendar_server_fixture.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace calendar_screen_test {

using namespace calendar_testing;
using toolkit::time::LocalDate;

class CalendarScreenOnServer : public CalendarOnServer {
protected:
    calendar::CalendarScreen *open()
    {
        m_screen = std::make_unique<calendar::CalendarScreen>(window());
        m_screen->resize(1000, 760);
        static_cast<QWidget *>(m_screen.get())->show();
        EXPECT_TRUE(waitUntil([&] { return m_screen->shown() == calendar::CalendarScreen::Shown::body; }));
        return m_screen.get();
    }
    calendar::CalendarNotifier &ops() { return window().notifier(calendar::calendarProvider); }
    void TearDown() override
    {
        m_screen.reset();
        CalendarOnServer::TearDown();
    }
    std::unique_ptr<calendar::CalendarScreen> m_screen;
};

TEST_F(CalendarScreenOnServer, TheBannerSaysWhyEventsAreMissingAndTryAgainLoadsThem)
{
    toolkit::motion::ReducedMotionScope still(true);
    calendar::CalendarScreen *screen = open();
    ASSERT_TRUE(screen->agendaBanner());
    calendar::GoogleSyncBanner *banner = screen->agendaBanner();
    ASSERT_TRUE(waitUntil([&] { return banner->state() == GoogleSyncState::notConnected; }));
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(banner->message(), QStringLiteral("Connect Google Calendar to see your events here."));
    EXPECT_EQ(banner->actionButton()->text(), QStringLiteral("Connect"));
    EXPECT_FALSE(screen->agenda()->showsNothingScheduled()) << "the banner says it instead";

    connect();
    calendar::invalidateGoogleCalendarUnits(window());
    ASSERT_TRUE(waitUntil([&] { return !banner->state(); }));
    EXPECT_FALSE(banner->isVisible());

    // Every calendar fails the event load: the status is fine, the load is not.
    failEveryCalendar(500);
    // A day not loaded before: no cached events stand in for the failed load.
    ops().selectDate(LocalDate::of(m_time.now().toLocal()).addDays(70));
    // Five failures in a row on one path open the client's breaker: the load then reads as no
    // connection, with the same Try again.
    ASSERT_TRUE(waitMoving([&] {
        return banner->state() == GoogleSyncState::failed || banner->state() == GoogleSyncState::offline;
    }));
    if (banner->state() == GoogleSyncState::failed)
        EXPECT_EQ(banner->message(), QStringLiteral("Your events could not be loaded."));
    EXPECT_EQ(banner->actionButton()->text(), QStringLiteral("Try again"));
    failEveryCalendar(std::nullopt);
    pass(std::chrono::seconds(31)); // past an open breaker's wait, as a person trying again later
    QTest::mouseClick(banner->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitMoving([&] { return !banner->state(); }));
    ASSERT_TRUE(waitUntil([&] { return screen->agenda()->rowCount() > 0 || screen->agenda()->showsNothingScheduled(); }));

    // The grid has its own under its day row, read from its own range.
    state(tasks_test::Json{{"email", kEmail.toStdString()}, {"revoked", true}});
    (void)send("POST", QStringLiteral("/_test/calendar/sync"), tasks_test::Json{{"email", kEmail.toStdString()}});
    ops().showDay(LocalDate::of(m_time.now().toLocal()));
    calendar::invalidateGoogleCalendarUnits(window());
    ASSERT_TRUE(screen->timeline());
    calendar::GoogleSyncBanner *gridBanner = screen->timeline()->banner();
    ASSERT_TRUE(waitUntil([&] { return gridBanner->state() == GoogleSyncState::needsReauth; }));
    EXPECT_EQ(gridBanner->message(),
              QStringLiteral("Google stopped syncing ") + kEmail + QStringLiteral(". Reconnect to see those events again."));
    EXPECT_EQ(gridBanner->actionButton()->text(), QStringLiteral("Reconnect"));
}

TEST_F(CalendarScreenOnServer, AFailedLoadOverCachedEventsSaysSoAndKeepsThem)
{
    toolkit::motion::ReducedMotionScope still(true);
    connect();
    calendar::CalendarScreen *screen = open();
    // A day past the server's own copy of the week, asked of the calendars themselves: loaded
    // once, so its events are in the cache.
    ops().selectDate(LocalDate::of(m_time.now().toLocal()).addDays(70));
    calendar::GoogleSyncBanner *banner = screen->agendaBanner();
    ASSERT_TRUE(waitUntil([&] { return screen->agenda()->rowCount() > 0 && !banner->state(); }))
        << "the weekday standup";
    const int rows = screen->agenda()->rowCount();

    failEveryCalendar(500);
    window().invalidate(calendar::calendarEventsRevisionProvider);
    ASSERT_TRUE(waitMoving([&] {
        return banner->state() == GoogleSyncState::failed || banner->state() == GoogleSyncState::offline;
    }));
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(screen->agenda()->rowCount(), rows) << "the cached events stay";

    failEveryCalendar(std::nullopt);
    pass(std::chrono::seconds(31)); // past an open breaker's wait
    QTest::mouseClick(banner->actionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitMoving([&] { return !banner->state(); }));
    EXPECT_EQ(screen->agenda()->rowCount(), rows);
}

TEST_F(CalendarScreenOnServer, TheKeysWorkFromTheHeaderAndAfterAClickOnItsEmptySpace)
{
    toolkit::motion::ReducedMotionScope still(true);
    calendar::CalendarScreen *screen = open();
    QApplication::setActiveWindow(screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    QPushButton *next = nullptr;
    for (QPushButton *button : screen->findChildren<QPushButton *>())
        if (button->accessibleName() == QStringLiteral("Next"))
            next = button;
    ASSERT_TRUE(next);
    QTest::mouseClick(next, Qt::LeftButton);
    next->setFocus(Qt::MouseFocusReason); // as a pointer press gives it
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y);
    EXPECT_EQ(window().read(calendar::calendarProvider).mode, models::CalendarViewMode::year)
        << "a key from a header button";

    // The title row's empty space: the arrows, which only the body's own focus takes, work again.
    QTest::mouseClick(screen, Qt::LeftButton, {}, QPoint(screen->width() / 3, 24));
    EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(screen->shortcutScope()));
    const QString year = screen->periodLabel();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_NE(screen->periodLabel(), year);
}

// The agenda's tasks are the task lists' shared rows, told the agenda's day, under the painted
// event rows; the agenda grows with them and leaves their clicks to them.
TEST_F(CalendarScreenOnServer, TheAgendaShowsTheDaysTasksAsTheSharedRowsUnderItsEvents)
{
    toolkit::motion::ReducedMotionScope still(true);
    calendar::setAgendaTaskRowFactory(&task_lists::makeCalendarAgendaRows);
    const LocalDate today = LocalDate::of(m_time.now().toLocal());
    const std::string noon = today.toUtcMidnight().addSeconds(12 * 3600).toIso8601().toStdString();
    const models::Task first =
        makeServerTask(QStringLiteral("Water the plants"), tasks_test::Json{{"due_date", noon}, {"has_due_time", true}});
    const models::Task second = makeServerTask(QStringLiteral("Pay the rent"),
                                               tasks_test::Json{{"due_date", today.toUtcMidnight().toIso8601().toStdString()}});
    calendar::CalendarScreen *screen = open();
    ops().setView(models::CalendarViewMode::month);
    ops().selectDate(today);
    ASSERT_TRUE(waitUntil([&] { return screen->agenda() && screen->agenda()->taskRows(); }));
    calendar::DayAgenda *agenda = screen->agenda();
    auto *rows = dynamic_cast<task_lists::TaskListView *>(agenda->taskRows());
    ASSERT_TRUE(rows);
    ASSERT_TRUE(waitUntil([&] { return task_lists::taskIdsOf(rows->items()).size() == 2; }));
    QStringList dayOrder;
    for (const models::Task &task : window().read(task_views::tasksForDateProvider(today)))
        dayOrder << task.id;
    EXPECT_EQ(task_lists::taskIdsOf(rows->items()), dayOrder);
    EXPECT_TRUE(dayOrder.contains(first.id) && dayOrder.contains(second.id));
    for (const task_lists::ListItem &item : rows->items())
        if (item.task)
            EXPECT_EQ(item.row.context->day, today);
    EXPECT_TRUE(rows->isVisibleTo(agenda));
    EXPECT_GT(rows->height(), 0);
    EXPECT_EQ(agenda->paintedRowCount(), 0) << "no events: the agenda paints no row of its own";
    // Not connected: the banner stands between the title and the rows.
    ASSERT_TRUE(screen->agendaBanner()->isVisible());
    EXPECT_EQ(rows->y(), screen->agendaBanner()->geometry().bottom() + 2);
    EXPECT_GE(agenda->sizeHint().height(), rows->y() + rows->height());
    calendar::setAgendaTaskRowFactory({});
}

TEST_F(CalendarScreenOnServer, AnotherViewFadesInAnotherDateDoesNot)
{
    toolkit::motion::ReducedMotionScope moving(false);
    calendar::CalendarScreen *screen = open();
    QTest::qWait(50);
    ops().setView(models::CalendarViewMode::year);
    EXPECT_TRUE(screen->isFading()) << "month to year";
    ASSERT_TRUE(waitUntil([&] { return !screen->isFading(); }));
    ops().nextPeriod();
    EXPECT_FALSE(screen->isFading()) << "the next year rebuilds in place";
    ops().showDay(LocalDate::of(m_time.now().toLocal()));
    EXPECT_TRUE(screen->isFading()) << "year to one day";
    ASSERT_TRUE(waitUntil([&] { return !screen->isFading(); }));
    ops().setDayCount(3);
    EXPECT_TRUE(screen->isFading()) << "another day count";
    ASSERT_TRUE(waitUntil([&] { return !screen->isFading(); }));
    {
        toolkit::motion::ReducedMotionScope still(true);
        ops().setView(models::CalendarViewMode::month);
        EXPECT_FALSE(screen->isFading()) << "no fade with animations off";
    }
}

TEST_F(CalendarScreenOnServer, TheStepperShowsInTheTimelineAndStopsAtOneAndFourteen)
{
    toolkit::motion::ReducedMotionScope still(true);
    calendar::CalendarScreen *screen = open();
    EXPECT_FALSE(screen->dayStepper()->isVisible()) << "month";
    ops().showMultipleDays();
    const struct Case {
        int set;
        bool fewer, more;
        const char *count;
    } cases[] = {{1, false, true, "1d"}, {2, true, true, "2d"}, {14, true, false, "14d"}};
    for (const Case &c : cases) {
        ops().setDayCount(c.set);
        EXPECT_TRUE(screen->dayStepper()->isVisible()) << c.set;
        EXPECT_EQ(screen->fewerDays()->isEnabled(), c.fewer) << c.set;
        EXPECT_EQ(screen->moreDays()->isEnabled(), c.more) << c.set;
        auto *count = screen->dayStepper()->findChild<QLabel *>();
        ASSERT_TRUE(count);
        EXPECT_EQ(count->text(), QString::fromLatin1(c.count));
    }
    ops().setView(models::CalendarViewMode::day);
    EXPECT_TRUE(screen->dayStepper()->isVisible()) << "\"Day\" is the timeline of one day";
    EXPECT_FALSE(screen->fewerDays()->isEnabled());
    ops().setView(models::CalendarViewMode::year);
    EXPECT_FALSE(screen->dayStepper()->isVisible());
}

// The year's figures load on their own: the placeholder, then the failure with its retry, which
// loads them again.
TEST_F(CalendarScreenOnServer, TheYearShowsItsOwnPlaceholderAndFailureWithARetry)
{
    toolkit::motion::ReducedMotionScope still(true);
    calendar::CalendarScreen *screen = open();
    for (int i = 0; i < 10; ++i)
        (void)send("POST", QStringLiteral("/_test/refuse"),
                   tasks_test::Json{{"method", "GET"}, {"path", "/tasks/completion-counts"}, {"status", 500}});
    ops().setView(models::CalendarViewMode::year);
    EXPECT_TRUE(dynamic_cast<loading::DelayedSkeleton *>(screen->yearStatus()));
    ASSERT_TRUE(waitMoving([&] { return dynamic_cast<feedback::ErrorView *>(screen->yearStatus()) != nullptr; }));
    EXPECT_FALSE(screen->yearView()->isVisible());
    const QString year = QString::number(LocalDate::of(m_time.now().toLocal()).year());
    for (int i = 0; i < 10; ++i) {
        try {
            (void)send("GET", QStringLiteral("/tasks/completion-counts?year=") + year);
            break;
        } catch (...) {
        }
    }
    QPushButton *retry = nullptr;
    for (QPushButton *button : screen->yearStatus()->findChildren<QPushButton *>())
        if (button->text() == QStringLiteral("Try again"))
            retry = button;
    ASSERT_TRUE(retry);
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(waitMoving([&] { return !screen->yearStatus() && screen->yearView()->isVisible(); }));
}

} // namespace calendar_screen_test
