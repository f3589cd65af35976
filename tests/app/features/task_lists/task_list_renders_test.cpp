// The task views as a person sees them, light and dark, under build/screens/tasks: each view,
// an empty Today, the boards, a hovered row, the view menu with its sections open, selection
// mode, a drag in progress, the row's menu and the move-to picker.
#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/features/organize/state/move_destinations.h"
#include "app/features/projects/state/project_units.h"
#include "app/features/tasks/state/list_selection.h"
#include "app/features/habits/state/habit_units.h"
#include "app/features/task_lists/ui/day_board.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_lists/ui/task_view_screen.h"
#include "app/features/task_lists/ui/view_options_menu.h"
#include "app/features/task_views/state/list_preferences.h"
#include "tests/app/features/task_lists/task_lists_test_support.h"
#include "tests/app/features/task_views/task_views_test_support.h"
#include "tests/support/screen_shots.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QLayout>
#include <QTest>
#include <gtest/gtest.h>

#include "app/features/calendar/state/calendar_units.h"
#include "app/features/calendar/state/dismissed_events.h"
#include "app/features/task_views/state/today_sources.h"
#include "app/features/task_lists/ui/day_board.h"

namespace task_list_renders_test {

using task_lists::TaskViewKind;
using task_lists::TaskViewScreen;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// The fixture sets its fake clock to this same day. Due dates are offset from it, but completion
// times and calendar events are written out as literals, so moving the day means changing those
// too.
const LocalDate kToday(2026, 1, 15);

// Titles are decoded as UTF-8 and may hold any character; ids are read as Latin-1 and should stay
// plain ASCII.
models::Task make(const char *id, const char *title, qint64 order)
{
    models::Task t = task_views_testing::task(QString::fromLatin1(id), order);
    t.title = QString::fromUtf8(title);
    return t;
}

// Sets a due date the given number of days from kToday. A negative hour means a day without a
// time, stored as UTC midnight with hasDueTime off; so due(t, -2) is 13 January. With an hour it
// is an instant in UTC: due(t, 0, 14) is 15 January at 14:00. Hour 0 counts as a time, and only
// the flag tells it from an untimed day. The task is taken by value, so callers must use the
// result.
models::Task due(models::Task t, int days, int hour = -1)
{
    if (hour < 0) {
        t.dueDate = kToday.addDays(days).toUtcMidnight();
        t.hasDueTime = false;
    } else {
        const LocalDate day = kToday.addDays(days);
        t.dueDate = Timestamp::utc(day.year(), day.month(), day.day(), hour);
        t.hasDueTime = true;
    }
    return t;
}

// The ids used with this helper, "p-work" and "p-home", have to match the projectId values in
// aWeek(), which is how the tasks refer to their projects.
models::Project project(const char *id, const char *name, const char *color)
{
    models::Project p;
    p.id = QString::fromLatin1(id);
    p.name = QString::fromUtf8(name);
    p.color = QString::fromLatin1(color);
    return p;
}

// A week of someone's tasks: overdue, due today at a time, with deadlines, repeat rules,
// reminders, descriptions, subtasks and projects.
QList<models::Task> aWeek()
{
    // Several tests find rows by "task:" followed by these ids, notably the ones ending in 3, 4
    // and 5. Changing an id here means changing those lookups. This task is two days overdue, due
    // on 13 January.
    models::Task invoice = due(make("11111111-0000-4000-8000-000000000001", "Send the invoice to Ada", 1000), -2);
    invoice.priority = models::TaskPriority::high;
    invoice.projectId = QStringLiteral("p-work");
    // Both the due date and the deadline were yesterday, so the row shows an overdue day and a
    // passed deadline together.
    models::Task dentist = due(make("11111111-0000-4000-8000-000000000002", "Call the dentist", 2000), -1);
    dentist.deadline = kToday.addDays(-1).toUtcMidnight();
    // The fullest row: a long title, a time, a priority, a reminder, a project and a description.
    // It is due at 14:00, three hours after the fixture's clock, so it is still ahead. The hover,
    // row menu and picker shots use it.
    models::Task review = due(make("11111111-0000-4000-8000-000000000003",
                                   "Prepare the quarterly review with the finance team and send the draft", 3000),
                              0, 14);
    review.priority = models::TaskPriority::medium;
    review.reminderOffsets = {15};
    review.projectId = QStringLiteral("p-work");
    review.description = QStringLiteral("Numbers from the last three months, and the hiring plan.");
    models::Task plants = due(make("11111111-0000-4000-8000-000000000004", "Water the plants", 4000), 0);
    plants.isRecurring = true;
    plants.recurrenceFrequency = models::RecurrenceFrequency::weekly;
    // Monday and Thursday. 15 January 2026 is a Thursday, so the due date agrees with the rule.
    plants.recurrenceWeekdays = QList<qint64>{0, 3};
    models::Task groceries = due(make("11111111-0000-4000-8000-000000000005", "Buy groceries", 5000), 0);
    groceries.priority = models::TaskPriority::low;
    // Two days ahead, 17 January, which is inside the range of 0 to 3 days where a deadline counts
    // as approaching.
    groceries.deadline = kToday.addDays(2).toUtcMidnight();
    models::Task milk = make("11111111-0000-4000-8000-000000000006", "Milk", 6000);
    // Makes this a subtask of the groceries, so that task must be built first. It is given the
    // same due day as its parent.
    milk.parentId = groceries.id;
    milk = due(milk, 0);
    models::Task trip = due(make("11111111-0000-4000-8000-000000000007", "Book the train to Lyon", 7000), 1, 9);
    trip.projectId = QStringLiteral("p-home");
    models::Task gym = due(make("11111111-0000-4000-8000-000000000008", "Gym", 8000), 3);
    // The later dates spread over the week: the gym falls on 18 January and the tax return on 21
    // January, the seventh day when today is counted as the first.
    models::Task taxes = due(make("11111111-0000-4000-8000-000000000009", "File the tax return", 9000), 6);
    taxes.priority = models::TaskPriority::high;
    // This task and the next have neither a due date nor a project.
    models::Task read = make("11111111-0000-4000-8000-000000000010", "Read the new design book", 10000);
    models::Task piano = make("11111111-0000-4000-8000-000000000011", "Learn a piano piece", 11000);
    piano.priority = models::TaskPriority::medium;
    return {invoice, dentist, review, plants, groceries, milk, trip, gym, taxes, read, piano};
}

// Despite the name, only the first task was completed on kToday; the others were completed on 14
// and 12 January, which gives the completed view more than one day to show. The first is also the
// only one with a due date.
QList<models::Task> doneToday()
{
    models::Task a = make("22222222-0000-4000-8000-000000000001", "Reply to Sam", 1);
    a.completedAt = Timestamp::utc(2026, 1, 15, 8, 40);
    a.dueDate = kToday.toUtcMidnight();
    models::Task b = make("22222222-0000-4000-8000-000000000002", "Pay the rent", 2);
    b.completedAt = Timestamp::utc(2026, 1, 14, 17, 5);
    models::Task c = make("22222222-0000-4000-8000-000000000003", "Renew the passport", 3);
    c.completedAt = Timestamp::utc(2026, 1, 12, 11, 0);
    return {a, b, c};
}

class TaskListRenders : public ::testing::Test {
protected:
    // Runs once for each suite, so it runs again for the fixture derived from this one. That does
    // no harm to the folder, since mkpath succeeds when the path already exists.
    static void SetUpTestSuite()
    {
        screen_shots::prepareApplication();
        QDir().mkpath(screen_shots::screensDir() + QStringLiteral("/tasks"));
    }

    // 11:00 UTC on the same day as kToday. The hour matters too: it separates what is already over
    // from what is still to come.
    TaskListRenders() : zone("UTC"), time(Timestamp::utc(2026, 1, 15, 11)) {}

    // Fills the container with the given tasks plus one note, two projects and the paging state.
    // Tests call it before render(), so the screen is built on data that is already there.
    void give(QList<models::Task> active, QList<models::Task> completed = {})
    {
        models::Note note;
        note.id = QStringLiteral("33333333-0000-4000-8000-000000000001");
        note.title = QStringLiteral("Ideas for the garden");
        note.updatedAt = Timestamp::utc(2026, 1, 15, 9);
        task_lists::CompletedPaging paging;
        // The size must be read before the list is moved into the call below. With doneToday()
        // this gives 3 loaded out of a total of 128, so the completed view is drawn as having more
        // to load.
        paging.loaded = completed.size();
        paging.total = 128;
        paging.hasMore = true;
        task_lists_testing::giveLists(c, std::move(active), std::move(completed), {note},
                                      {project("p-work", "Work", "#3E5766"), project("p-home", "Home", "#7A8560")},
                                      paging);
    }

    // Renders the view and hands it to `more` before the shot.
    void render(const QString &name, TaskViewKind kind, const std::function<void(TaskViewScreen &)> &more = {},
                QSize size = {900, 820})
    {
        // The first callback builds the screen inside the window it is handed; the second brings
        // that screen to the state to be photographed. The container is shared by the renders of
        // one test, so preferences and selection carry over from one to the next until they are
        // changed.
        screen_shots::renderInBothThemes(
            QStringLiteral("tasks/") + name, size,
            [&](QWidget *window) {
                // Adding the screen to the layout gives it to the window, which deletes it. The
                // member kept here is only a borrowed pointer to the latest screen and must not be
                // used once its window is gone.
                auto *screen = new TaskViewScreen(c, kind);
                window->layout()->addWidget(screen);
                shown = screen;
            },
            [&] {
                // One pass delivers state changes, handles the events they cause and rebuilds the
                // list. A rebuild can leave new work behind, so the pass is repeated to let the
                // screen settle before anything is measured or clicked.
                for (int i = 0; i < 3; ++i) {
                    c.flush();
                    QApplication::processEvents();
                    shown->flushRebuild();
                }
                // The callback is empty by default, and calling an empty std::function throws.
                if (more)
                    more(*shown);
                // Handles what the callback left in the event queue, so its effects are in the
                // picture.
                QApplication::processEvents();
            });
    }

    // Stores a view preference under its key, where the view's name is part of the key, as in
    // "task_view_today". Tests set these before rendering the view concerned. The result of the
    // call is discarded and not checked.
    void prefer(const QString &key, task_views::PreferenceValue value)
    {
        (void)c.notifier(task_views::listPreferencesProvider).set(key, value);
    }

    // Declaration order matters: the zone and the clock are in place before the container is
    // built, and the container is destroyed before they are undone.
    task_views_testing::SystemZone zone;
    // Asks for reduced motion during the whole test, so that pictures do not depend on how far an
    // animation has run.
    toolkit::motion::ReducedMotionScope still{true};
    toolkit::time::FakeTime time;
    toolkit::state::Container c;
    TaskViewScreen *shown = nullptr;
};

TEST_F(TaskListRenders, EachView)
{
    QList<models::Task> week = aWeek();
    models::Task inbox = make("44444444-0000-4000-8000-000000000001", "Sort out the photos", 1);
    week.append(inbox);
    give(week, doneToday());
    // The key names Today, so this is a setting for the first picture; the other views are drawn
    // without any preference set here.
    prefer(QStringLiteral("show_completed_today"), true);
    render(QStringLiteral("today"), TaskViewKind::today);
    render(QStringLiteral("inbox"), TaskViewKind::inbox);
    render(QStringLiteral("tomorrow"), TaskViewKind::tomorrow);
    render(QStringLiteral("next7days"), TaskViewKind::next7days);
    render(QStringLiteral("someday"), TaskViewKind::someday);
    render(QStringLiteral("completed"), TaskViewKind::completed);
}

// Titles holding item links: pills in running text, wrapped onto a second line, on a completed
// (struck) row, and a row with a board of them.
TEST_F(TaskListRenders, TitlesWithPills)
{
    // Targets for the links in the titles below. The same person and note ids are used in more
    // than one title.
    const QString ann = QStringLiteral("55555555-0000-4000-8000-00000000000a");
    const QString plan = QStringLiteral("55555555-0000-4000-8000-00000000000b");
    const QString design = QStringLiteral("55555555-0000-4000-8000-00000000000c");
    // Takes a QString because the titles are assembled with arg(). make() gets an empty title,
    // which is replaced straight away.
    const auto titled = [](const char *id, const QString &title, qint64 order) {
        models::Task t = make(id, "", order);
        t.title = title;
        return t;
    };
    // A link is a label in brackets followed by its kind and id; a note's label carries double
    // brackets of its own. The numbering restarts in each title, so %1 is the person in the first
    // and the tag in the second.
    QList<models::Task> tasks{
        titled("55555555-0000-4000-8000-000000000001",
               QStringLiteral("Call [@Ann Lee](person:%1) about [[[Budget 2026]]](note:%2)").arg(ann, plan), 1),
        titled("55555555-0000-4000-8000-000000000002",
               QStringLiteral("Review the [#design](tag:%1) notes with [@Ann Lee](person:%2) and send the summary to "
                              "everyone on the launch list before the Friday meeting")
                   .arg(design, ann),
               2),
        titled("55555555-0000-4000-8000-000000000003", QStringLiteral("Water the plants"), 3)};
    tasks[0].priority = models::TaskPriority::high;
    // due() returns a changed copy, so the result has to be assigned back through the reference.
    // Without this the tasks would have no due date and would not belong to Today.
    for (models::Task &t : tasks)
        t = due(t, 0);
    // Goes into the completed list and not into the tasks above; its completion time and due date
    // are both on kToday.
    models::Task done = titled("55555555-0000-4000-8000-000000000004",
                               QStringLiteral("Send [[[Budget 2026]]](note:%1) to finance").arg(plan), 4);
    done.completedAt = Timestamp::utc(2026, 1, 15, 8, 40);
    done.dueDate = kToday.toUtcMidnight();
    give(tasks, {done});
    prefer(QStringLiteral("show_completed_today"), true);
    // Narrower than the default width of 900, so the long title has to wrap with a pill in it.
    render(QStringLiteral("title_pills"), TaskViewKind::today, {}, {720, 560});
}

// Wraps a value in a task that is already finished: the coroutine awaits nothing, so whoever waits
// for it gets the value without a delay.
template<typename T>
QCoro::Task<T> ready(T value)
{
    co_return value;
}

// Today with a calendar connected, a memory, habits due and the daily note card.
class TodaysParts : public TaskListRenders {
protected:
    // The base fixture is constructed first, so the container exists when the overrides are made.
    // They are in place before the test body gives its tasks and builds a screen.
    TodaysParts()
    {
    // Only the middle field, the date with its time, is filled in; the other two stay unset. The
    // strings are in UTC and on the day of kToday.
    auto event = [](const char *id, const char *title, const char *start, const char *end) {
        models::GoogleCalendarEvent e;
        e.id = QString::fromLatin1(id);
        e.summary = QString::fromUtf8(title);
        e.start = models::GoogleEventDateTime{std::nullopt, QString::fromLatin1(start), std::nullopt};
        e.end = models::GoogleEventDateTime{std::nullopt, QString::fromLatin1(end), std::nullopt};
        return e;
    };
    // With the clock at 11:00 the first event is over and the second is still ahead, so the
    // picture holds one of each.
    const QList<models::GoogleCalendarEvent> events{
        event("e1", "Team standup", "2026-01-15T09:30:00Z", "2026-01-15T09:45:00Z"),
        event("e2", "Lunch with Ada", "2026-01-15T12:30:00Z", "2026-01-15T13:30:00Z")};
    models::Memory memory;
    memory.id = QStringLiteral("m1");
    memory.headline = QStringLiteral("A year ago you planted the apple tree");
    memory.body = QStringLiteral("You wrote: \"Finally in the ground, let's see if it survives the winter.\"");
    models::Habit walk;
    walk.id = QStringLiteral("h1");
    walk.title = QStringLiteral("Walk 30 minutes");
    walk.currentStreak = 12;
    // A copy, so it needs an id of its own to be a separate habit. The streak goes from 12 to 0 to
    // show a habit with a streak beside one without.
    models::Habit read = walk;
    read.id = QStringLiteral("h2");
    read.title = QStringLiteral("Read 20 pages");
    read.currentStreak = 0;
    // Overriding the providers gives the screen fixed answers, so the picture does not depend on a
    // connected account.
    c.overrideValue(calendar::googleCalendarConnectedProvider, toolkit::state::AsyncValue<bool>::data(true));
    c.overrideValue(calendar::todayEventsProvider,
                    toolkit::state::AsyncValue<QList<models::GoogleCalendarEvent>>::data(events));
    // This provider is built by a function that returns a task, hence ready(). The memory is
    // captured by value because the function can run after this constructor has returned and its
    // locals are gone.
    c.overrideBuild(task_views::todayMemoryProvider,
                    [memory](toolkit::state::Ref) { return ready(std::optional(memory)); });
    c.overrideValue(habits::showHabitsInTodayProvider, true);
    c.overrideValue(habits::habitsDueTodayProvider, QList{walk, read});
    }
};

TEST_F(TodaysParts, BesideItsTasks)
{
    // The window is taller than usual, 1300 against 820, to make room for the extra parts above
    // and below the tasks.
    give(aWeek());
    render(QStringLiteral("today_parts"), TaskViewKind::today, {}, {900, 1300});
}

TEST_F(TodaysParts, WithNoTaskLeft)
{
    // No active tasks, only completed ones, so the other parts of Today have to carry the page.
    give({}, doneToday());
    render(QStringLiteral("today_parts_no_tasks"), TaskViewKind::today, {}, {900, 900});
}

// A card's own menu on the Today board.
TEST_F(TaskListRenders, TheBoardCardMenu)
{
    give(aWeek());
    // Must be set before the render: the callback asks the screen for its board and searches it
    // for columns, which are task lists of their own.
    prefer(QStringLiteral("task_view_today"), QStringLiteral("board"));
    render(QStringLiteral("today_board_card_menu"), TaskViewKind::today, [&](TaskViewScreen &screen) {
        QList<task_lists::TaskListView *> columns = screen.board()->findChildren<task_lists::TaskListView *>();
        // Guards the front() below, which is undefined on an empty list. A failed ASSERT leaves
        // only this lambda; the picture is still taken, but the test is marked as failed.
        ASSERT_FALSE(columns.isEmpty());
        task_lists::TaskListView *column = columns.front();
        // The first item of the first column, in the viewport's coordinates. The event below needs
        // this point twice, once as it is and once mapped to the screen.
        const QPoint at = column->itemRect(0).center();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, column->viewport()->mapToGlobal(at));
        // The context menu event is sent directly to the viewport, with no right button press
        // before it.
        QApplication::sendEvent(column->viewport(), &menu);
        // Runs the event loop for a moment so the menu can open and be painted before the shot.
        QTest::qWait(50);
    }, {1200, 820});
}

TEST_F(TaskListRenders, EmptyToday)
{
    // No active and no completed tasks, though give() still supplies its note and projects.
    give({});
    render(QStringLiteral("today_empty"), TaskViewKind::today);
}

TEST_F(TaskListRenders, Boards)
{
    give(aWeek());
    prefer(QStringLiteral("task_view_today"), QStringLiteral("board"));
    prefer(QStringLiteral("task_view_next7days"), QStringLiteral("board"));
    // Boards get wider windows than the lists, and the week's is wider than Today's because it has
    // more days to lay out.
    render(QStringLiteral("today_board"), TaskViewKind::today, {}, {1200, 820});
    render(QStringLiteral("next7days_board"), TaskViewKind::next7days, {}, {1400, 820});
}

// Layout -> Calendar: Today's one day and the week's seven in the time grid.
TEST_F(TaskListRenders, CalendarLayouts)
{
    // aWeek() has both kinds of due date: the review at 14:00 today and the train at 9:00 tomorrow
    // have an hour, while the other dated tasks have only a day.
    give(aWeek());
    prefer(QStringLiteral("task_view_today"), QStringLiteral("calendar"));
    prefer(QStringLiteral("task_view_next7days"), QStringLiteral("calendar"));
    render(QStringLiteral("today_calendar"), TaskViewKind::today, {}, {1200, 820});
    render(QStringLiteral("next7days_calendar"), TaskViewKind::next7days, {}, {1400, 820});
}

TEST_F(TaskListRenders, AHoveredRowAndTheViewMenu)
{
    give(aWeek());
    render(QStringLiteral("today_hovered_row"), TaskViewKind::today, [](TaskViewScreen &screen) {
        task_lists::TaskListView *list = screen.list();
        // Takes the hooks already on the list, replaces just the row button and puts them all
        // back, so the other hooks keep working. Setting a fresh set of hooks would drop them.
        list->setHooks([&] {
            task_lists::TaskListHooks hooks = list->hooks();
            hooks.rowButton = [](const models::Task &, task_lists::RowHandle, task_lists::RowPart, QRect) {};
            return hooks;
        }());
        const int index = list->indexOfKey(QStringLiteral("task:11111111-0000-4000-8000-000000000003"));
        // The row's rectangle is in viewport coordinates, which is what the simulated mouse needs.
        // Moving there is what makes the row hovered.
        QTest::mouseMove(list->viewport(), list->itemRect(index).center());
    });
    render(QStringLiteral("today_view_menu"), TaskViewKind::today, [](TaskViewScreen &screen) {
        screen.viewOptions()->openMenu();
        QApplication::processEvents();
        // The menu content is fetched only after the events of opening have run. The cast gives
        // null if it is missing or of another type, and the ASSERT below stops before it is used.
        auto *menu = qobject_cast<task_lists::TaskViewMenu *>(screen.viewOptions()->menuContent());
        ASSERT_TRUE(menu);
        menu->toggleSort();
        QTest::qWait(400); // past the section's opening
    });
    // A separate render with a new screen, so its menu starts afresh and only the filter section
    // is opened in this picture.
    render(QStringLiteral("today_view_menu_filter"), TaskViewKind::today, [](TaskViewScreen &screen) {
        screen.viewOptions()->openMenu();
        QApplication::processEvents();
        auto *menu = qobject_cast<task_lists::TaskViewMenu *>(screen.viewOptions()->menuContent());
        ASSERT_TRUE(menu);
        menu->toggleFilter();
        QTest::qWait(400); // past the section's opening
    });
}

TEST_F(TaskListRenders, SelectionModeAndADrag)
{
    give(aWeek());
    // Selection is kept by list name. Starting it selects the review, and toggling then adds the
    // plants, so two rows are selected in the picture.
    c.notifier(tasks::listSelectionProvider).startSelection(QStringLiteral("today"), QStringLiteral("task"),
                                                            QStringLiteral("11111111-0000-4000-8000-000000000003"));
    c.notifier(tasks::listSelectionProvider).toggleSelected(QStringLiteral("today"),
                                                            QStringLiteral("11111111-0000-4000-8000-000000000004"));
    render(QStringLiteral("today_selection"), TaskViewKind::today);
    // The container outlives the first picture, so without this the next screen would still be in
    // selection mode during the drag.
    c.notifier(tasks::listSelectionProvider).clearSelection(QStringLiteral("today"));
    prefer(QStringLiteral("task_sort_today"), QStringLiteral("manual"));
    render(QStringLiteral("today_drag"), TaskViewKind::today, [](TaskViewScreen &screen) {
        task_lists::TaskListView *list = screen.list();
        const int index = list->indexOfKey(QStringLiteral("task:11111111-0000-4000-8000-000000000004"));
        // The pointer is placed on the row first, so the row is hovered when the rectangle of its
        // handle is asked for.
        QTest::mouseMove(list->viewport(), list->itemRect(index).center());
        const QPoint start = list->partRect(index, task_lists::RowPart::handle).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, start);
        // Built by hand to say that the left button is held during the move; the changed button is
        // none, as for any mouse move. The offset of 30 and 12 pixels is well beyond Qt's default
        // drag distance of 10, so it counts as a drag and not as a shaky click.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(30, 12)),
                         list->viewport()->mapToGlobal(QPointF(start + QPoint(30, 12))), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &move);
        const QRect target = list->itemRect(list->indexOfKey(QStringLiteral("task:11111111-0000-4000-8000-000000000005")));
        // Carries the drag on to the groceries row, with the same offset from its centre as in the
        // first move. No release is sent, so the drag is still in progress when the picture is
        // taken.
        dragdrop::DragLayer::of(list)->moveTo(list->viewport()->mapToGlobal(target.center() + QPoint(30, 12)));
        QApplication::processEvents();
    });
}

// The row's context menu (a right click on the row) and the move-to picker (its hover button).
TEST_F(TaskListRenders, TheRowMenuAndTheMoveToPicker)
{
    give(aWeek());
    // Row keys are the task id with "task:" in front; the same key serves to find the row's index
    // and to press one of its parts.
    const QString review = QStringLiteral("task:11111111-0000-4000-8000-000000000003");
    render(QStringLiteral("today_row_menu"), TaskViewKind::today, [&](TaskViewScreen &screen) {
        task_lists::TaskListView *list = screen.list();
        const QPoint at = list->itemRect(list->indexOfKey(review)).center();
        // The position is passed both in the viewport and on the screen, so the row can be found
        // and the menu placed from the same point.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &event);
        QTest::qWait(50);
    });
    // The picker lists the projects outside areas from their own unit.
    c.overrideValue(organize::standaloneProjectsProvider,
                    QList<models::Project>{project("p-work", "Work", "#3E5766"), project("p-home", "Home", "#7A8560")});
    render(QStringLiteral("today_move_to"), TaskViewKind::today, [&](TaskViewScreen &screen) {
        task_lists::TaskListView *list = screen.list();
        QTest::mouseMove(list->viewport(), list->itemRect(list->indexOfKey(review)).center());
        // Presses the move button by name instead of by position, so the test does not depend on
        // where the button is drawn. The wait after it lets the picker appear.
        list->pressRowPart(review, task_lists::RowPart::move);
        QTest::qWait(50);
    });
}

} // namespace task_list_renders_test
