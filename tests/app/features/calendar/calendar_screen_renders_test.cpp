// The calendar screen rendered light and dark under build/screens/calendar/ against the stand-in
// provider's seeded week: the month with its agenda, the time grid of 1, 3, 7 and 14 days with
// overlaps, pills, the all-day row and the now line, the year, 560 px wide, a date's page (and
// with its tasks selected), the
// offline banner and the next occurrences of a recurring event.
#include "app/features/calendar/state/calendar_view_state.h"
#include "app/features/calendar/state/year_heatmap.h"
#include "app/features/calendar/ui/calendar_screen.h"
#include "app/features/calendar/ui/date_page.h"
#include "app/features/calendar/ui/google_sync_banner.h"
#include "app/features/calendar/ui/next_occurrences.h"
#include "app/features/calendar/ui/task_timeline_adapter.h"
#include "app/features/calendar/ui/time_grid_view.h"
#include "app/features/tasks/state/task_list_units.h"
#include "app/features/task_lists/ui/embedded_task_rows.h"
#include "app/features/tasks/state/list_selection.h"
#include "tests/app/features/calendar/calendar_server_fixture.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"

#include <QTest>
#include <QVBoxLayout>

namespace calendar_screen_renders_test {

using namespace calendar_testing;
using toolkit::time::LocalDate;

class CalendarScreenRenders : public CalendarOnServer {
protected:
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }

    void SetUp() override
    {
        CalendarOnServer::SetUp();
        if (HasFatalFailure())
            return;
        // The agenda's task rows as the app has them.
        calendar::setAgendaTaskRowFactory(&task_lists::makeCalendarAgendaRows);
        connect();
        const toolkit::time::Timestamp noon = LocalDate::of(m_time.now()).toUtcMidnight().addSeconds(12 * 3600);
        const auto at = [&](int hour, int minute) { return noon.addSeconds((hour - 12) * 3600 + minute * 60).toIso8601().toStdString(); };
        (void)makeServerTask(QStringLiteral("Write the quarterly report"),
                             tasks_test::Json{{"due_date", at(9, 0)}, {"has_due_time", true}, {"duration_minutes", 90},
                                              {"priority", "high"}});
        (void)makeServerTask(QStringLiteral("Review pull requests"),
                             tasks_test::Json{{"due_date", at(9, 30)}, {"has_due_time", true}, {"duration_minutes", 60},
                                              {"priority", "medium"}});
        (void)makeServerTask(QStringLiteral("Call the plumber"),
                             tasks_test::Json{{"due_date", at(16, 0)}, {"has_due_time", true}, {"priority", "low"}});
        (void)makeServerTask(QStringLiteral("Pay the rent"),
                             tasks_test::Json{{"due_date", LocalDate::of(m_time.now()).toUtcMidnight().toIso8601().toStdString()}});
        (void)makeServerTask(QStringLiteral("Late pill"),
                             tasks_test::Json{{"due_date", at(23, 55)}, {"has_due_time", true}});
    }

    void TearDown() override
    {
        calendar::setAgendaTaskRowFactory({});
        CalendarOnServer::TearDown();
    }

    void settleFor(int ms)
    {
        for (int i = 0; i < ms / 20; ++i)
            QTest::qWait(20);
    }

    // `ready`, when given, is waited for with the clock moving before the picture is taken.
    void render(const QString &name, QSize size, const std::function<void(calendar::CalendarNotifier &)> &set,
                const std::function<bool(calendar::CalendarScreen *)> &ready = {})
    {
        toolkit::motion::ReducedMotionScope still(true);
        set(window().notifier(calendar::calendarProvider));
        calendar::CalendarScreen *screen = nullptr;
        screen_shots::renderInBothThemes(
            QStringLiteral("calendar/") + name, size,
            [&](QWidget *w) {
                screen = new calendar::CalendarScreen(window(), w);
                w->layout()->addWidget(screen);
            },
            [&] {
                ASSERT_TRUE(waitUntil([&] { return screen->shown() == calendar::CalendarScreen::Shown::body; }));
                ASSERT_TRUE(waitUntil([&] {
                    const auto connected = window().read(calendar::googleCalendarConnectedProvider);
                    return connected.isData();
                }));
                if (ready)
                    ASSERT_TRUE(waitMoving([&] { return ready(screen); }));
                settleFor(600);
            });
    }
};

TEST_F(CalendarScreenRenders, MonthDaysYearAndNarrow)
{
    const LocalDate today = LocalDate::of(m_time.now().toLocal());
    render(QStringLiteral("month"), QSize(1000, 760), [](calendar::CalendarNotifier &) {});
    render(QStringLiteral("month_560"), QSize(560, 760), [](calendar::CalendarNotifier &) {});
    for (int days : {1, 3, 7, 14}) {
        render(QStringLiteral("days_%1").arg(days), QSize(1280, 800), [&](calendar::CalendarNotifier &ops) {
            ops.showDay(today);
            ops.setDayCount(days);
        });
    }
    render(QStringLiteral("days_3_560"), QSize(560, 760), [&](calendar::CalendarNotifier &ops) {
        ops.showDay(today);
        ops.setDayCount(3);
    });
    render(QStringLiteral("year"), QSize(1000, 900), [](calendar::CalendarNotifier &ops) {
        ops.setView(models::CalendarViewMode::year);
    });
}

// The event load found no server: the banner under the day row and under the agenda's title
// says so and offers "Try again".
TEST_F(CalendarScreenRenders, OfflineBanner)
{
    // The task list and the accounts loaded, then the server goes away.
    hold(tasks::tasksProvider);
    hold(calendar::googleSyncStatusProvider);
    ASSERT_TRUE(waitUntil([&] {
        return window().read(tasks::tasksProvider).hasValue() && window().read(calendar::googleSyncStatusProvider).isData();
    }));
    server().stop();
    // Days the seeded week's cached events do not reach, so nothing stands in for the load.
    const LocalDate later = LocalDate::of(m_time.now().toLocal()).addDays(70);
    const auto offline = [](calendar::GoogleSyncBanner *banner) {
        return banner && banner->state() == GoogleSyncState::offline;
    };
    render(QStringLiteral("offline_day"), QSize(1000, 600), [&](calendar::CalendarNotifier &ops) { ops.showDay(later); },
           [&](calendar::CalendarScreen *s) { return s->timeline() && offline(s->timeline()->banner()); });
    render(
        QStringLiteral("offline_month"), QSize(1000, 760),
        [&](calendar::CalendarNotifier &ops) {
            ops.showDay(later);
            ops.setView(models::CalendarViewMode::month);
        },
        [&](calendar::CalendarScreen *s) { return offline(s->agendaBanner()); });
}

// The next occurrences of the seeded weekday standup: six lines, the first still to come.
TEST_F(CalendarScreenRenders, NextOccurrences)
{
    const auto week = calendar::googleCalendarEventsProvider(seededWeek());
    hold(week);
    ASSERT_TRUE(waitUntil([&] { return window().read(week).isData() && !window().read(week).value().isEmpty(); }));
    std::optional<GoogleCalendarEvent> recurring;
    const QList<GoogleCalendarEvent> events = window().read(week).value(); // a copy: the read is a temporary
    for (const GoogleCalendarEvent &event : events)
        if (calendar::isRecurringEvent(event) && !recurring)
            recurring = event;
    ASSERT_TRUE(recurring);
    calendar::NextOccurrencesList *list = nullptr;
    screen_shots::renderInBothThemes(
        QStringLiteral("calendar/next_occurrences"), QSize(360, 300),
        [&](QWidget *w) {
            list = new calendar::NextOccurrencesList(window(), *recurring, w);
            w->layout()->setContentsMargins(16, 16, 16, 16);
            w->layout()->addWidget(list);
        },
        [&] {
            ASSERT_TRUE(waitUntil([&] { return !list->isLoading(); }));
            EXPECT_EQ(list->shownLines().size(), 6) << list->shownLines().join(QLatin1Char('|')).toStdString();
            settleFor(200);
        });
}

TEST_F(CalendarScreenRenders, DatePage)
{
    const QString today = LocalDate::of(m_time.now()).toKey();
    // At rest, then with two of the tasks created that day selected.
    for (const bool selecting : {false, true}) {
        calendar::DatePage *page = nullptr;
        screen_shots::renderInBothThemes(
            QStringLiteral("calendar/date_page") + (selecting ? QStringLiteral("_selecting") : QString()), QSize(1000, 640),
            [&](QWidget *w) {
                page = new calendar::DatePage(window(), today, w);
                w->layout()->addWidget(page);
            },
            [&] {
                ASSERT_TRUE(waitUntil([&] { return page->shown() == calendar::DatePage::Shown::list; }));
                if (selecting) {
                    const QStringList ids = page->list()->taskIds();
                    ASSERT_GE(ids.size(), 2);
                    auto &selection = window().notifier(tasks::listSelectionProvider);
                    selection.startSelection(page->listKey(), QStringLiteral("task"), ids[0]);
                    selection.toggleSelected(page->listKey(), ids[1]);
                }
                settleFor(200);
            });
        window().notifier(tasks::listSelectionProvider).clearSelection(QStringLiteral("date_") + today);
    }
}

} // namespace calendar_screen_renders_test
