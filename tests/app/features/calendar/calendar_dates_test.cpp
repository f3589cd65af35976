// The page of one date and the year's numbers: the offset sent for a day (none in UTC, the
// noon offset on a clock-change day), the grouped sections and the rows' routes, a route text
// that is no date sending nothing, and both reads against a real server.
#include "app/core/services/timezone_service.h"
#include "app/features/calendar/state/date_entities.h"
#include "app/features/calendar/state/year_heatmap.h"
#include "app/features/calendar/ui/date_page.h"
#include "app/features/task_actions/ui/selection_action_bar.h"
#include "app/features/tasks/state/list_selection.h"
#include "app/features/tasks/state/task_list_units.h"
#include "tests/app/features/calendar/calendar_server_fixture.h"

#include <QLocale>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

namespace calendar_dates_test {

using models::DateEntity;

// Puts the shared timezone service on one zone for as long as the object lives. The service is a
// singleton, so the zone holds for the whole process until the destructor resets it. Two of these
// must not overlap: the end of the inner one would also take away the outer one's zone.
class InZone {
public:
    explicit InZone(const char *zone)
    {
        services::TimezoneService &zones = services::TimezoneService::instance();
        zones.resetForTesting();
        // The name is captured as a QString of its own, so the detector does not depend on the
        // caller's pointer staying valid. It has to be in place before init() starts.
        zones.setDetector([name = QString::fromLatin1(zone)] { return std::optional<QString>(name); });
        // A QCoro task starts running as soon as it is called, so init() gets going here although
        // nothing awaits it. The detector answers at once with a plain value, which lets the tests
        // use the zone right after construction.
        QCoro::Task<> starting = zones.init();
        (void)starting;
    }
    ~InZone() { services::TimezoneService::instance().resetForTesting(); }
};

TEST(DateOffsets, NoonOffsetOfTheUsersZone)
{
    // `minutes` counts east of UTC as positive, and `query` is the exact parameter list expected,
    // in order.
    struct Case {
        const char *zone;
        const char *date;
        int minutes;
        QList<QPair<QString, QString>> query;
    };
    // The hours are the minutes cut toward zero: 330 gives 5, and -210 gives -3, not -4. An offset
    // of zero gives an empty query rather than two zero parameters.
    const Case cases[] = {
        {"UTC", "2026-03-05", 0, {}},
        {"Asia/Kolkata", "2026-03-05", 330, {{"tz_offset_minutes", "330"}, {"tz_offset_hours", "5"}}},
        {"America/St_Johns", "2026-01-05", -210, {{"tz_offset_minutes", "-210"}, {"tz_offset_hours", "-3"}}},
        // The clocks go forward at 02:00 on 29 March: noon is already summer time.
        {"Europe/Berlin", "2026-03-29", 120, {{"tz_offset_minutes", "120"}, {"tz_offset_hours", "2"}}},
    };
    for (const Case &c : cases) {
        // Made inside the loop body so that it is destroyed, and the service reset, before the
        // next case sets its own zone.
        InZone zone(c.zone);
        const int minutes = calendar::dateTzOffsetMinutes(QString::fromLatin1(c.date));
        EXPECT_EQ(minutes, c.minutes) << c.zone;
        EXPECT_EQ(calendar::dateEntitiesQuery(minutes), c.query) << c.zone;
    }
}

TEST(DatePaths, OnlyADateIsSent)
{
    EXPECT_EQ(calendar::dateEntitiesPath(QStringLiteral("2026-03-05")), QStringLiteral("/dates/2026-03-05/entities"));
    // A text must be a real calendar day as well as look like one: 2026-02-30 has the right form
    // and is still refused. "../tasks" and "2026-03-05/x" would lead to another path if they were
    // put into the route, and the empty text would leave the date out of it.
    for (const char *text : {"today", "2026-02-30", "../tasks", "2026-03-05/x", ""})
        EXPECT_FALSE(calendar::dateEntitiesPath(QString::fromLatin1(text))) << text;
}

// Builds an entity with the least the grouping and routing tests need; the title repeats the id
// and the other fields keep their defaults.
DateEntity entity(const char *type, const char *id)
{
    DateEntity e;
    e.entityType = QString::fromLatin1(type);
    e.entityId = QString::fromLatin1(id);
    e.title = e.entityId;
    return e;
}

TEST(DateSections, KindOrderWithUnknownKindsLast)
{
    // The input is out of section order and keeps the two tasks apart, so the result shows both
    // the gathering by kind and the sorting of the kinds.
    const QList<calendar::DateEntityGroup> groups = calendar::groupDateEntities(
        {entity("note", "n1"), entity("goal", "g1"), entity("task", "t1"), entity("area", "a1"), entity("task", "t2")});
    QStringList kinds;
    for (const calendar::DateEntityGroup &group : groups)
        kinds << calendar::dateSectionTitle(group.kind) + QLatin1Char(':') + QString::number(group.entities.size());
    // "goal" was second in the input and comes last here. It has no section title, so its raw kind
    // is shown; the entities of an unknown kind are kept, not dropped.
    EXPECT_EQ(kinds, (QStringList{"Tasks created:2", "Notes:1", "Areas:1", "goal:1"}));
    // A completed task has an entity kind of its own but leads to the same page as any task.
    EXPECT_EQ(calendar::dateEntityRoute(entity("task_completed", "t9")), QStringLiteral("/tasks/t9"));
}

class DatesOnServer : public calendar_testing::CalendarOnServer {};

TEST_F(DatesOnServer, TheDaysEntitiesAndTheYearsCountsComeFromTheServer)
{
    // With UTC as the user's zone, the day asked for has no offset and is the same day for the
    // test and the server. The server's clock is then set to the test's, since the creation times
    // decide which day the tasks belong to.
    InZone zone("UTC");
    (void)send("POST", QStringLiteral("/_test/clock"), tasks_test::Json{{"now_ms", m_time.now().millisecondsSinceEpoch()}});
    const models::Task made = makeServerTask(QStringLiteral("Made today"));
    (void)makeServerTask(QStringLiteral("Done today"),
                         tasks_test::Json{{"completed_at", m_time.now().toIso8601().toStdString()}});
    // The key is taken from the test clock, not the machine's, to match the time just given to the
    // server.
    const QString today = toolkit::time::LocalDate::of(m_time.now()).toKey();

    auto repository = window().read(calendar::dateRepositoryProvider);
    const models::DateEntitiesResponse day = tasks_test::runTask(repository->entitiesForDate(today));
    EXPECT_EQ(day.date, today);
    // Two tasks were created and one of them completed. The completed one counts twice, once as
    // created and once as completed, which makes 2 + 1 = 3.
    EXPECT_EQ(day.total, 3);
    ASSERT_FALSE(day.entities.isEmpty());
    EXPECT_EQ(day.entities.first().entityId, made.id);
    // A text that is no date ends in an exception from the awaited task, not in an empty day.
    EXPECT_THROW((void)tasks_test::runTask(repository->entitiesForDate(QStringLiteral("today"))), std::invalid_argument);

    const calendar::DayCounts counts =
        tasks_test::runTask(calendar::fetchCompletionCounts(window().read(api::apiClientProvider), 2026));
    // The whole map is compared, so this also shows that days without a completion have no entry,
    // and that the task merely created is not counted.
    EXPECT_EQ(counts, (calendar::DayCounts{{today, 1}}));
}

TEST_F(DatesOnServer, APageOfNoDateShowsItsTextAndLoadsNothing)
{
    // The default locale is process-wide and decides the month and weekday names below, so it is
    // set before the pages are built.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    calendar::DatePage page(window(), QStringLiteral("not-a-date"));
    EXPECT_EQ(page.title(), QStringLiteral("not-a-date"));
    EXPECT_EQ(page.shown(), calendar::DatePage::Shown::nothing);
    calendar::DatePage dated(window(), QStringLiteral("2026-03-05"));
    EXPECT_EQ(dated.title(), QStringLiteral("March 5, 2026"));
    EXPECT_EQ(dated.subtitle(), QStringLiteral("Thursday"));
}

// The tasks created that day form the page's selection list "date_<date>": a long press starts
// it, a tap then selects instead of opening, other kinds stay out, Escape ends it, and the bar's
// bulk actions act on the selected tasks on the server.
TEST_F(DatesOnServer, TheDaysCreatedTasksAreSelectedForBulkActions)
{
    // The zone and the server's clock are set before any task is made, so that the three tasks
    // fall on the day whose page is opened.
    InZone zone("UTC");
    (void)send("POST", QStringLiteral("/_test/clock"), tasks_test::Json{{"now_ms", m_time.now().millisecondsSinceEpoch()}});
    const models::Task first = makeServerTask(QStringLiteral("First"));
    const models::Task second = makeServerTask(QStringLiteral("Second"));
    const models::Task done = makeServerTask(QStringLiteral("Done"),
                                             tasks_test::Json{{"completed_at", m_time.now().toIso8601().toStdString()}});
    const QString today = toolkit::time::LocalDate::of(m_time.now()).toKey();
    // The listener ignores what it gets; holding the subscription keeps the tasks provider in use
    // until the end of the test, where its value is awaited before the bulk action.
    const toolkit::state::Subscription tasksHeld = window().listen(tasks::tasksProvider, [](const auto *, const auto &) {});
    QWidget host;
    // The page is a child of `host` and is deleted with it at the end of the test.
    auto *page = new calendar::DatePage(window(), today, &host);
    host.resize(800, 600);
    page->resize(800, 600);
    host.show();
    ASSERT_TRUE(tasks_test::waitUntil([&] { return page->shown() == calendar::DatePage::Shown::list; }));
    calendar::DateEntitiesView *list = page->list();
    EXPECT_EQ(page->listKey(), QStringLiteral("date_") + today);
    // The finished task is in the list too, because it was also created that day. Its completed
    // row adds no second id.
    EXPECT_EQ(list->taskIds(), (QStringList{first.id, second.id, done.id}));
    // The bar does not exist until a selection starts. Once made it stays, and is hidden when the
    // selection ends, as the check after Escape shows.
    EXPECT_EQ(page->selectionBar(), nullptr);

    // Rows 0-2 are the tasks created, row 3 the completed one.
    const QPoint firstRow = list->rowRect(0)->center().toPoint();
    // A long press without real waiting: the test clock is moved by the press time while the
    // button is down.
    QTest::mousePress(list, Qt::LeftButton, {}, firstRow);
    m_time.advance(calendar::DateEntitiesView::kLongPress);
    QTest::mouseRelease(list, Qt::LeftButton, {}, firstRow);
    // Reads the provider anew at each call, so the checks see the current selection and not a copy
    // from before.
    const auto selected = [&] { return window().read(tasks::selectedIdsProvider(page->listKey())); };
    EXPECT_EQ(selected(), QSet<QString>{first.id});
    // The selected ids are right at once, but the view and the bar follow the state later, so they
    // are waited for.
    ASSERT_TRUE(tasks_test::waitUntil([&] { return list->isSelecting() && page->selectionBar(); }));
    EXPECT_TRUE(page->selectionBar()->isVisibleTo(&host));

    list->openRow(1);
    list->openRow(3); // a completed task's row is no item of the list
    EXPECT_EQ(selected(), (QSet<QString>{first.id, second.id}));

    window().flush();
    // The page's scroll area holds the keyboard for the rows.
    QTest::keyClick(page->findChild<QScrollArea *>(), Qt::Key_Escape);
    // The state ends with the key press itself; the view follows, so it gets a wait of its own.
    EXPECT_FALSE(window().read(tasks::isSelectionActiveProvider(page->listKey())));
    ASSERT_TRUE(tasks_test::waitUntil([&] { return !list->isSelecting(); }));
    EXPECT_FALSE(page->selectionBar()->isVisibleTo(&host));

    // Escape emptied the selection, so both tasks are picked again before the bulk action.
    QTest::mousePress(list, Qt::LeftButton, {}, firstRow);
    m_time.advance(calendar::DateEntitiesView::kLongPress);
    QTest::mouseRelease(list, Qt::LeftButton, {}, firstRow);
    list->openRow(1);
    ASSERT_EQ(selected(), (QSet<QString>{first.id, second.id}));
    // The task list must have arrived before the action runs on its tasks.
    ASSERT_TRUE(tasks_test::waitUntil([&] { return window().read(tasks::tasksProvider).hasValue(); }));
    tasks_test::runTask(page->selectionBar()->runAction(0)); // "Complete"
    // Asks the server and not the window, whose own state could change before the request is done.
    // A task that is not found counts as not yet completed, so the wait goes on.
    for (const models::Task &task : {first, second})
        ASSERT_TRUE(tasks_test::waitUntil([&] {
            const std::optional<tasks_test::Json> stored = serverTask(task.id);
            return stored && !(*stored)["completed_at"].is_null();
        })) << task.title.toStdString();
}

} // namespace calendar_dates_test
