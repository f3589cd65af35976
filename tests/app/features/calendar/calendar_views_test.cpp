// The calendar's painted views on their own: the time grid's header taps, half-hour slots, item
// hits and initial scroll; the month grid's select-then-open taps and its 42 days; the agenda's
// empty text; and the keys of the shortcut scope.
#include "app/features/calendar/state/calendar_view_state.h"
#include "app/features/calendar/state/date_skeletons.h"
#include "app/features/calendar/ui/calendar_shortcut_scope.h"
#include "app/features/calendar/ui/day_agenda.h"
#include "app/features/calendar/ui/month_view.h"
#include "app/features/calendar/ui/task_timeline_adapter.h"
#include "app/features/calendar/ui/time_grid_view.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/features/panels/panels_module.h"
#include "app/components/theme/ui/app_colors.h"
#include "tests/app/components/add_buttons/composer_support.h"
#include "tests/app/features/task_views/task_views_test_support.h"
#include "toolkit/router/motion.h"
#include "toolkit/state/state.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace calendar_views_test {

using calendar::TimeGridView;
using toolkit::time::LocalDate;
using toolkit::time::LocalDateTime;
using toolkit::time::Timestamp;

// Drives the calendar's widgets with synthetic clicks, keys and accessibility actions, and checks
// what reaches the callbacks, the fake composer, the navigator or the state container. The grid
// tests hand a view its tasks by day and its events, then read back the columns, names or pixels
// made of them. Due times are given in UTC while slots are local, so tests that depend on the hour
// use a fixture with a fixed zone and clock. Pointer and focus tests first wait for the window to
// be exposed or active, because input sent earlier could miss.
models::Task timedTask(const char *id, Timestamp due, std::optional<qint64> minutes = std::nullopt)
{
    models::Task task;
    task.id = QString::fromLatin1(id);
    task.title = QString::fromLatin1(id);
    task.dueDate = due;
    task.hasDueTime = true;
    task.durationMinutes = minutes;
    return task;
}

// Pins zone, clock and motion for a test's whole life. The tests that need neither a fixed hour
// nor a fixed today are plain TESTs further down.
class Views : public ::testing::Test {
protected:
    // Berlin is one hour ahead of UTC on the March days with timed items here, so a task due at
    // 13:00 UTC belongs at 14:00 in the grid.
    Views() : zone("Europe/Berlin") {}
    task_views_testing::SystemZone zone;
    // Monday 16 March 2026, 10:40 in Berlin.
    toolkit::time::FakeTime clock{Timestamp::utc(2026, 3, 16, 9, 40)};
    // Reduced motion keeps checks made right after a click or a show from depending on how far an
    // animation has run.
    toolkit::motion::ReducedMotionScope still{true};
};

TEST_F(Views, TimeGridHeaderTapOpensThatDayAndSlotsAreHalfHours)
{
    // Both results start empty, so a callback that never fires fails the comparison instead of
    // passing on a default value.
    std::optional<LocalDate> shown;
    std::optional<LocalDateTime> composed;
    calendar::TimeGridActions actions;
    actions.showDay = [&](const LocalDate &day) { shown = day; };
    actions.emptySlot = [&](const LocalDateTime &at) { composed = at; };
    TimeGridView grid({2026, 3, 16}, 7, actions);
    // The hour gutter takes 48 pixels and the seven days share the other 700, which makes each
    // column exactly 100 wide and the click positions below easy to work out.
    grid.resize(48 + 7 * 100, 700);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    // Wednesday is the third column.
    QTest::mouseClick(grid.header(), Qt::LeftButton, {}, QPoint(48 + 2 * 100 + 50, 20));
    // The click lands at x = 48 + 200 + 50 = 298, the middle of the column from 248 to 348.
    // Counting from Monday the 16th, that is the 18th.
    EXPECT_EQ(shown, LocalDate(2026, 3, 18));

    calendar::TimeGridHours *hours = grid.hours();
    // The grid has already scrolled itself towards the current hour, so the offset must be read
    // after the window is shown and taken off the content position.
    const int scroll = hours->verticalScrollBar()->value();
    // An hour is 48 pixels tall, so 14:30 begins at 14 * 48 + 24 = 696. The click at 702 is six
    // pixels into that half hour and must be rounded down to its start.
    const QPoint at1430(48 + 10, 14 * 48 + 30 - scroll);
    QTest::mouseClick(hours->viewport(), Qt::LeftButton, {}, at1430);
    EXPECT_EQ(composed, LocalDateTime(LocalDate(2026, 3, 16), 14, 30));
}

// The app's own slot action: the composer opens on the half hour, not on the day.
TEST_F(Views, AnEmptySlotOpensTheComposerAtItsTime)
{
    toolkit::state::Container state;
    add_buttons_test::FakeComposer composer;
    state.notifier(add_buttons::composerOpenerProvider).set(composer.opener());
    QWidget host;
    calendar::appTimeGridActions(state, &host).emptySlot(LocalDateTime(LocalDate(2026, 3, 16), 14, 30));
    // The composer is awaited, as the action need not have opened it by the time emptySlot
    // returns. The assertion also guards the index 0 used below.
    ASSERT_TRUE(testing_support::waitUntil([&] { return !composer.opened.empty(); }));
    EXPECT_EQ(composer.opened[0].initialDate, QDate(2026, 3, 16));
    EXPECT_EQ(composer.opened[0].initialTime, QTime(14, 30));
    composer.close();
    // The test stays until the waiting count is back to zero, so no pending open outlives the
    // container and the host widget declared above.
    ASSERT_TRUE(testing_support::waitUntil([&] { return composer.waiting == 0; }));
}

// A narrow window has no room for the detail panel: a task tapped in the grid opens its page.
TEST_F(Views, ATaskTappedInTheGridOpensItsPageWhereNoPanelFits)
{
    toolkit::state::Container state;
    QStringList pushed;
    entities::EntityNavigator navigator;
    // The navigator only records locations, so the test sees the route asked for without any page
    // being built.
    navigator.push = [&](const QString &location) { pushed << location; };
    panels::addPanelNavigation(state, navigator);
    // The navigator is published after addPanelNavigation has had it, so the provider holds the
    // version with the panel handling. Setting it first would leave the plain one in the
    // container.
    state.notifier(entities::entityNavigatorProvider).set(navigator);
    // This is the precondition of the test: were a panel to fit, the tap would be free to go there
    // and the pushed list would prove nothing.
    ASSERT_FALSE(panels::canShowDetailPanel(state));
    QWidget host;
    models::Task task;
    task.id = QStringLiteral("0b5f3f0c-3a55-4d2e-9c1c-6f1f7f0e2a11");
    calendar::appTimeGridActions(state, &host).openTask(task);
    EXPECT_EQ(pushed, QStringList{QStringLiteral("/tasks/") + task.id});
}

TEST_F(Views, InitialScrollGoesToTheHourBeforeNowOrToSeven)
{
    struct Case {
        LocalDate start;
        int hour;
    };
    // The first week holds the fixture's today at 10:40, so the hour before is 9 and the offset 9
    // * 48 = 432. The second week lies after today and falls back to 7, which gives 336.
    for (const Case &c : {Case{{2026, 3, 16}, 9}, Case{{2026, 3, 23}, 7}}) {
        TimeGridView grid(c.start, 7, {});
        // The height is well below the 24 * 48 = 1152 pixels of a full day, so the scroll bar has
        // room to reach both offsets.
        grid.resize(48 + 700, 500);
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
        EXPECT_EQ(grid.hours()->verticalScrollBar()->value(), c.hour * 48) << c.start.toKey().toStdString();
    }
}

TEST_F(Views, ItemsSplitOverMidnightAndOverlapsShareTheWidth)
{
    QList<models::GoogleCalendarEvent> events;
    models::GoogleCalendarEvent late;
    late.id = QStringLiteral("late");
    late.start = models::GoogleEventDateTime{};
    // The event runs from 23:30 to 00:30 local time, so it must appear once in each of the two
    // days although the list holds it once.
    late.start->dateTime = QStringLiteral("2026-03-16T23:30:00+01:00");
    late.end = models::GoogleEventDateTime{};
    late.end->dateTime = QStringLiteral("2026-03-17T00:30:00+01:00");
    events.append(late);
    calendar::TasksByDayMap tasks;
    // 22:55 UTC is 23:55 in Berlin, inside the late event's first half. With no duration the task
    // becomes a pill, and it still competes with the event for width.
    tasks[{2026, 3, 16}] = {timedTask("pill", Timestamp::utc(2026, 3, 16, 22, 55))};
    TimeGridView grid({2026, 3, 16}, 2, {});
    grid.resize(48 + 200, 600);
    // The window is never shown: setData alone has to fill the columns that are read next.
    grid.setData(tasks, events);
    const QList<QList<calendar::TimelineItem>> &columns = grid.hours()->columns();
    ASSERT_EQ(columns.size(), 2);
    ASSERT_EQ(columns[0].size(), 2);
    // Segments count minutes from local midnight: 23:30 is 23 * 60 + 30 = 1410, and the part for
    // this day is cut at 1440.
    EXPECT_EQ(columns[0][0].segment, (calendar::DaySegment{1410, 1440}));
    // The pill overlaps the event, so the event gets the first of two side-by-side slots instead
    // of the full width.
    EXPECT_EQ(columns[0][0].column, (calendar::SlotColumn{0, 2}));
    EXPECT_EQ(columns[0][1].kind, calendar::TimelineItem::Kind::taskPill);
    ASSERT_EQ(columns[1].size(), 1);
    // The rest of the event starts the second day at minute 0 and ends at 30. It is alone there,
    // the pill belonging to the first day only.
    EXPECT_EQ(columns[1][0].segment, (calendar::DaySegment{0, 30}));
    // An event that crosses midnight but has times is not an all-day item, so it must not bring up
    // that row.
    EXPECT_FALSE(grid.allDayRowShown());
}

// A screen reader walks the painted grid: the day cells by their dates (today marked), then the
// blocks and pills day by day in time order, whatever order the columns hold them in; pressing
// one does what a click does.
TEST_F(Views, AScreenReaderWalksTheGridsDaysAndItemsInTimeOrder)
{
    QList<models::GoogleCalendarEvent> events;
    models::GoogleCalendarEvent standup;
    standup.id = QStringLiteral("standup");
    standup.summary = QStringLiteral("Standup");
    standup.start = models::GoogleEventDateTime{std::nullopt, QStringLiteral("2026-03-17T09:00:00+01:00"), std::nullopt};
    standup.end = models::GoogleEventDateTime{std::nullopt, QStringLiteral("2026-03-17T09:30:00+01:00"), std::nullopt};
    events.append(standup);
    calendar::TasksByDayMap tasks;
    models::Task report = timedTask("report", Timestamp::utc(2026, 3, 16, 13), 60);
    report.title = QStringLiteral("Report");
    // The completion time is what should add the "completed" ending to the spoken name checked
    // below.
    report.completedAt = Timestamp::utc(2026, 3, 16, 15);
    models::Task call = timedTask("call", Timestamp::utc(2026, 3, 16, 7));
    call.title = QStringLiteral("Call");
    // The 14:00 report is put before the 08:00 call on purpose: a walk that merely followed the
    // input order would fail.
    tasks[{2026, 3, 16}] = {report, call};
    tasks[{2026, 3, 17}] = {timedTask("late", Timestamp::utc(2026, 3, 17, 20))};
    std::optional<LocalDate> shown;
    QStringList opened;
    calendar::TimeGridActions actions;
    actions.showDay = [&](const LocalDate &day) { shown = day; };
    actions.openTask = [&](const models::Task &task) { opened << task.id; };
    TimeGridView grid({2026, 3, 16}, 2, actions);
    grid.resize(48 + 400, 600);
    grid.setData(tasks, events);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));

    QAccessibleInterface *header = QAccessible::queryAccessibleInterface(grid.header());
    ASSERT_TRUE(header);
    ASSERT_EQ(header->childCount(), 2);
    // The fixture's clock makes the 16th today, so only the first cell carries the suffix. The
    // date text comes from the same formatter, which keeps the test free of a spelled-out date.
    EXPECT_EQ(header->child(0)->text(QAccessible::Name), calendar::longWeekdayMonthDay({2026, 3, 16}) + QStringLiteral(", today"));
    EXPECT_EQ(header->child(1)->text(QAccessible::Name), calendar::longWeekdayMonthDay({2026, 3, 17}));
    // Pressing through the accessibility interface must end in the same showDay callback as a
    // pointer click on the header.
    header->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(shown, LocalDate(2026, 3, 17));

    QAccessibleInterface *hours = QAccessible::queryAccessibleInterface(grid.hours());
    ASSERT_TRUE(hours);
    QStringList names;
    for (int i = 0; i < hours->childCount(); ++i)
        names << hours->child(i)->text(QAccessible::Name);
    // Two tasks and an event plus one task make four children. The assertion stops the test before
    // a shorter list is indexed.
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names[0], QStringLiteral("Call")) << "08:00 before 14:00 on the first day";
    // Only the beginning and the end are compared for the items that have a length, as their names
    // carry more text in between. The two pills without a duration are read by title alone.
    EXPECT_TRUE(names[1].startsWith(QStringLiteral("Report, "))) << names[1].toStdString();
    EXPECT_TRUE(names[1].endsWith(QStringLiteral(", completed"))) << names[1].toStdString();
    EXPECT_TRUE(names[2].startsWith(QStringLiteral("Standup, "))) << names[2].toStdString();
    EXPECT_EQ(names[3], QStringLiteral("late"));
    // Child 0 is the first in time order, not the first in the task list, so the press must open
    // the call and not the report.
    hours->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(opened, QStringList{QStringLiteral("call")});
}

// Tab walks the grid's items in time order before it leaves the grid, Shift+Tab comes back to the
// last; Enter and Space press the item; its outline shows only while the keyboard navigates.
TEST_F(Views, TabWalksTheGridsItemsInTimeOrderAndEnterOrSpacePressesThem)
{
    calendar::TasksByDayMap tasks;
    // The afternoon task is listed before the morning one, so the walk has to sort by time within
    // the day before it moves to the next day.
    tasks[{2026, 3, 16}] = {timedTask("afternoon", Timestamp::utc(2026, 3, 16, 13), 60),
                            timedTask("morning", Timestamp::utc(2026, 3, 16, 7), 60)};
    tasks[{2026, 3, 17}] = {timedTask("next", Timestamp::utc(2026, 3, 17, 8), 60)};
    QStringList opened;
    calendar::TimeGridActions actions;
    actions.openTask = [&](const models::Task &task) { opened << task.id; };
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *before = new QPushButton(QStringLiteral("Before"));
    auto *grid = new TimeGridView({2026, 3, 16}, 2, actions);
    auto *after = new QPushButton(QStringLiteral("After"));
    layout->addWidget(before);
    layout->addWidget(grid, 1);
    layout->addWidget(after);
    window.resize(48 + 400, 700);
    grid->setData(tasks, {});
    window.show();
    // Keyboard focus only works in an active window, so the test activates it and waits before it
    // relies on focusWidget().
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    calendar::TimeGridHours *hours = grid->hours();
    // Each pair is a day column and an index within it. The focused item is a position in this
    // list, not an index into a column.
    const QList<std::pair<int, int>> order = hours->itemsInTimeOrder();
    ASSERT_EQ(order.size(), 3);
    const auto idAt = [&](int position) {
        // A position of -1 means that no item is focused. It gives an empty id here, so a failed
        // walk shows up in the comparison and not as a bad index.
        return position < 0 ? QString() : hours->columns()[order[position].first][order[position].second].id;
    };

    before->setFocus(Qt::OtherFocusReason);
    QStringList walked;
    for (int i = 0; i < 3; ++i) {
        // The key goes to whichever widget has focus: the first Tab leaves the button for the
        // grid, the next two stay in the grid and only move its focused item.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), hours) << i;
        walked << idAt(hours->focusedItem());
    }
    EXPECT_EQ(walked, (QStringList{QStringLiteral("morning"), QStringLiteral("afternoon"), QStringLiteral("next")}));
    QTest::keyClick(hours, Qt::Key_Return);
    EXPECT_EQ(opened, QStringList{QStringLiteral("next")});
    QTest::keyClick(hours, Qt::Key_Tab);
    // After the last item Tab is no longer kept by the grid, and leaving that way also resets the
    // focused item to -1.
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(hours->focusedItem(), -1);

    QTest::keyClick(after, Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), hours);
    EXPECT_EQ(idAt(hours->focusedItem()), QStringLiteral("next"));
    // From "next" one step back is "afternoon", the item Space must open. The earlier Return entry
    // stays in the list, so both presses are checked together.
    QTest::keyClick(hours, Qt::Key_Backtab);
    QTest::keyClick(hours, Qt::Key_Space);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("next"), QStringLiteral("afternoon")}));

    // The outline: the accent just outside the item's left edge, there only after navigation keys.
    const theme::AppColors colors = theme::appColorsOf(hours);
    const auto outlined = [&] {
        // Position 1 in time order is the afternoon task, the one focused after the step back.
        const QRectF box = hours->itemRect(order[1].first, hours->columns()[order[1].first][order[1].second]);
        const QImage shot = hours->viewport()->grab().toImage();
        const qreal ratio = shot.devicePixelRatio();
        // The grabbed image is in device pixels while the rectangle is in logical ones, so the
        // point is scaled by the ratio. Without that the sample would miss the edge on a
        // high-density screen.
        return shot.pixelColor(QPoint(int((box.left() - 1) * ratio), int(box.center().y() * ratio))) == colors.accent;
    };
    EXPECT_TRUE(outlined());
    QTest::mousePress(after, Qt::LeftButton);
    QTest::mouseRelease(after, Qt::LeftButton);
    hours->setFocus(Qt::OtherFocusReason);
    // The item is still the focused one here, so the missing outline below comes from the pointer
    // press and not from lost focus.
    EXPECT_EQ(idAt(hours->focusedItem()), QStringLiteral("afternoon"));
    EXPECT_FALSE(outlined()) << "a pointer press hides the keyboard's outline";
}

// "See next occurrences" only for an event of a series: one with rules or an instance of one.
TEST(GridEventMenu, OccurrencesOnlyForARecurringEvent)
{
    models::GoogleCalendarEvent once;
    once.id = QStringLiteral("once");
    models::GoogleCalendarEvent rules = once;
    rules.recurrence = QList<QString>{QStringLiteral("RRULE:FREQ=WEEKLY")};
    models::GoogleCalendarEvent instance = once;
    instance.recurringEventId = QStringLiteral("series");
    // Joining the labels checks their wording, their number and their order in one comparison.
    const auto labels = [](const models::GoogleCalendarEvent &event, bool hasNote) {
        QStringList out;
        for (const overlay::PopupMenuItem &item : calendar::gridEventMenuItems(event, hasNote, false))
            out << item.label;
        return out.join(QLatin1Char('|'));
    };
    EXPECT_EQ(labels(once, false), QStringLiteral("Create meeting note|Open in Google Calendar"));
    // A note changes the first label from "Create" to "Open", independently of the occurrences
    // entry that the rules bring in.
    EXPECT_EQ(labels(rules, true), QStringLiteral("Open meeting note|See next occurrences|Open in Google Calendar"));
    EXPECT_EQ(labels(instance, false), QStringLiteral("Create meeting note|See next occurrences|Open in Google Calendar"));
}

TEST(MonthViewTaps, SecondTapOnTheDayTappedLastOpensIt)
{
    QList<LocalDate> selected;
    QList<LocalDate> opened;
    calendar::MonthView month([&](const LocalDate &d) { selected << d; }, [&](const LocalDate &d) { opened << d; });
    month.setMonth({2026, 2, 1}, {2026, 2, 1});
    // 1 February 2026 is a Sunday, so with weeks starting on Monday the grid begins six days
    // earlier, on 26 January. Cell 41 is 41 days on, 8 March.
    EXPECT_EQ(month.dayAt(0), LocalDate(2026, 1, 26));
    EXPECT_EQ(month.dayAt(41), LocalDate(2026, 3, 8));

    month.tap({2026, 3, 14});
    month.tap({2026, 3, 15});
    // The 14th was tapped before, but the 15th came in between, so this tap selects again. Only
    // the tap directly after it repeats the last day and opens it.
    month.tap({2026, 3, 14});
    EXPECT_EQ(selected, (QList<LocalDate>{{2026, 3, 14}, {2026, 3, 15}, {2026, 3, 14}}));
    EXPECT_TRUE(opened.isEmpty());
    month.tap({2026, 3, 14});
    EXPECT_EQ(opened, (QList<LocalDate>{{2026, 3, 14}}));
}

TEST(DayAgendaText, NothingScheduledOnlyWithoutABanner)
{
    calendar::DayAgenda agenda({}, {});
    EXPECT_TRUE(agenda.showsNothingScheduled());
    agenda.setBannerShown(true);
    EXPECT_FALSE(agenda.showsNothingScheduled());
    // The banner is taken away again first, so the task is the only thing left that can hide the
    // text.
    agenda.setBannerShown(false);
    agenda.setTasks({timedTask("a", Timestamp::utc(2026, 3, 16, 9))});
    EXPECT_FALSE(agenda.showsNothingScheduled());
}

// A click on an event row opens its menu at the row's centre, a secondary click where the
// pointer is; the hovered link opens the event at Google instead; a task row keeps its own open.
TEST(DayAgendaMenu, AnEventRowsClickOpensItsMenuAndTheHoveredLinkOpensTheEvent)
{
    QList<QString> linked;
    QList<QString> opened;
    QList<std::pair<QString, QPoint>> menus;
    calendar::DayAgenda agenda([&](const models::Task &task) { opened << task.id; },
                               [&](const models::GoogleCalendarEvent &event) { linked << event.id; });
    agenda.setEventMenu([&](const models::GoogleCalendarEvent &event, const QPoint &at) { menus.append({event.id, at}); });
    models::GoogleCalendarEvent event;
    event.id = QStringLiteral("standup");
    event.htmlLink = QStringLiteral("https://calendar.example/standup");
    agenda.setEvents({event});
    agenda.setTasks({timedTask("t1", Timestamp::utc(2026, 3, 16, 9))});
    // The height is taken after the rows are set, so that both of them lie inside the widget and
    // can be clicked.
    agenda.resize(400, agenda.sizeHint().height());
    agenda.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&agenda));
    // This is the middle of the first row under the header, where the event sits. The task's row
    // follows directly below.
    const int eventY = calendar::DayAgenda::kHeaderHeight + calendar::DayAgenda::kRowHeight / 2;

    QTest::mouseClick(&agenda, Qt::LeftButton, {}, QPoint(40, eventY));
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0].first, QStringLiteral("standup"));
    // The click was at x = 40, yet the menu belongs at half the width of 400, so 200 is expected.
    EXPECT_EQ(menus[0].second, agenda.mapToGlobal(QPoint(200, eventY)));

    QContextMenuEvent secondary(QContextMenuEvent::Mouse, QPoint(60, eventY), agenda.mapToGlobal(QPoint(60, eventY)));
    QApplication::sendEvent(&agenda, &secondary);
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[1].second, agenda.mapToGlobal(QPoint(60, eventY)));

    // The pointer has to move there first, since the link only takes a click while it is hovered.
    // The menu count must then stay at two.
    QTest::mouseMove(&agenda, QPoint(380, eventY));
    QTest::mouseClick(&agenda, Qt::LeftButton, {}, QPoint(380, eventY));
    EXPECT_EQ(linked, QList<QString>{QStringLiteral("standup")});
    EXPECT_EQ(menus.size(), 2);

    // One row height further down is the task, which goes to the open callback and must not bring
    // up an event menu.
    QTest::mouseClick(&agenda, Qt::LeftButton, {}, QPoint(40, eventY + calendar::DayAgenda::kRowHeight));
    EXPECT_EQ(opened, QList<QString>{QStringLiteral("t1")});
    EXPECT_EQ(menus.size(), 2);
}

TEST_F(Views, ShortcutKeysFollowFocusTextFieldsAndModifiers)
{
    toolkit::state::Container container;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *scope = new calendar::CalendarShortcutScope(container);
    auto *inner = new QVBoxLayout(scope);
    auto *field = new QLineEdit;
    auto *button = new QPushButton(QStringLiteral("Next"));
    inner->addWidget(field);
    inner->addWidget(button);
    layout->addWidget(scope);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Both lambdas read the container anew at each call, so they give the state after the latest
    // key.
    const auto mode = [&] { return container.read(calendar::calendarProvider).mode; };
    const auto selected = [&] { return container.read(calendar::calendarProvider).selectedDate; };

    field->setFocus();
    // With the text field focused the letter is typing, so the view mode must not react to it.
    QTest::keyClick(field, Qt::Key_Y);
    EXPECT_EQ(mode(), models::CalendarViewMode::month);

    scope->setFocus();
    // Shift and Control make these other key combinations, so the mode stays at month. The plain D
    // that follows shows the key itself does work.
    QTest::keyClick(scope, Qt::Key_Y, Qt::ShiftModifier);
    QTest::keyClick(scope, Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(mode(), models::CalendarViewMode::month);
    QTest::keyClick(scope, Qt::Key_D);
    EXPECT_EQ(mode(), models::CalendarViewMode::timeline);

    button->setFocus();
    const LocalDate before = selected();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // The handler is called directly to read its answer: false leaves the arrow to the focused
    // button, and the selected date is untouched.
    EXPECT_FALSE(calendar::handleCalendarKey(container, scope, right));
    scope->setFocus();
    EXPECT_TRUE(calendar::handleCalendarKey(container, scope, right));
    EXPECT_EQ(selected(), before.addDays(1));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_T, Qt::NoModifier);
    // Only presses count. Handling the release as well would run a shortcut twice for one stroke.
    EXPECT_FALSE(calendar::handleCalendarKey(container, scope, release));
}

} // namespace calendar_views_test
