// The routed task views given their lists: the header and its progress, sections following the
// day across midnight, the empty state, the view-options dot and menu, the board, selection
// ranges by modifier clicks, drops on a day header and the fly-back of a drag dropped nowhere.
#include "app/components/add_buttons/ui/show_composer.h"
#include "app/components/display/ui/collapsible_option_section.h"
#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/paging/state/column_width.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/pickers/ui/today_empty_state.h"
#include "app/components/structure/ui/section_header.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/services/timezone_service.h"
#include "app/features/organize/state/drop_model.h"
#include "app/features/tasks/state/list_selection.h"
#include "app/features/habits/state/habit_units.h"
#include "app/features/habits/ui/today_habits_section.h"
#include "app/features/task_lists/state/list_sources.h"
#include "app/features/task_lists/ui/day_board.h"
#include "app/features/task_lists/ui/list_page_header.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_lists/ui/task_view_screen.h"
#include "app/features/task_lists/ui/view_options_menu.h"
#include "app/features/task_lists/ui/today_slots.h"
#include "app/components/menus/ui/sort_menu_button.h"
#include "app/features/projects/state/list_view_units.h"
#include "app/features/calendar/state/calendar_units.h"
#include "app/features/calendar/state/calendar_view_state.h"
#include "app/features/calendar/state/dismissed_events.h"
#include "app/features/calendar/ui/task_timeline_adapter.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/events/ui/compact_event_list.h"
#include "app/components/interaction/ui/focusable_list_row.h"
#include "app/features/task_views/state/today_sources.h"
#include "app/features/panels/state/panel_units.h"
#include "app/features/task_views/state/derived_task_units.h"
#include "app/features/task_views/state/list_preferences.h"
#include "app/features/notes/state/note_list_units.h"
#include "tests/app/features/task_lists/task_lists_test_support.h"
#include "tests/app/features/task_views/task_views_test_support.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

namespace task_view_screen_test {

using task_lists::ItemKind;
using task_lists::TaskViewKind;
using task_lists::TaskViewScreen;
using task_views_testing::dueOn;
using task_views_testing::task;
using toolkit::time::LocalDate;
using toolkit::time::Timestamp;

// Shared setup of the screen tests: one container, one fake clock and at most one kept screen. A
// test normally gives its lists, sets preferences, opens a view and then reads the widgets. The
// member order matters, since members are destroyed in reverse: the screen goes first, while the
// container it was built on and the clock still exist.
class ScreenTest : public ::testing::Test {
protected:
    // The clock starts at noon UTC on Thursday, January 15, 2026, so advancing it by twelve hours
    // and one second lands just past midnight on Friday the 16th.
    ScreenTest() : zone("UTC"), time(Timestamp::utc(2026, 1, 15, 12)) {}

    // The service is one instance for the whole process, so state from an earlier test would carry
    // over. SetUp runs after the constructor, when the zone and the fake clock are already in
    // place.
    void SetUp() override { services::TimezoneService::instance().resetForTesting(); }

    // Sets tasks only, leaving notes, projects and paging at their defaults. It also resets the
    // tag and project providers, so a test that wants its own values there must override them
    // afterwards.
    void give(QList<models::Task> active, QList<models::Task> completed = {})
    {
        task_lists_testing::giveLists(c, std::move(active), std::move(completed));
    }

    // Opens a view and returns it settled. The pointer is owned by the fixture and is valid until
    // the next open or the end of the test. On a second call the new screen is built before the
    // old one is destroyed.
    TaskViewScreen *open(TaskViewKind kind)
    {
        screen = std::make_unique<TaskViewScreen>(c, kind);
        // Tests rely on this width: at 900 pixels the detail panel doesn't fit, which puts the
        // daily note into the list.
        screen->resize(900, 800);
        screen->show();
        settle();
        return screen.get();
    }

    // Brings the widgets up to date with the state, in order: container changes first, then the
    // events they posted, then the screen's pending rebuild, then the events that rebuild posted.
    // Checking widgets without it could show the state from before a change.
    void settle()
    {
        c.flush();
        QApplication::processEvents();
        // A preference may be set before any screen is open, and then there is nothing to rebuild.
        if (screen)
            screen->flushRebuild();
        QApplication::processEvents();
    }

    // Lists the ids of the task rows from top to bottom. Headers, slots and notes are skipped, and
    // tasks of a collapsed section don't appear because the list holds no items for them.
    QStringList rowIds() const
    {
        QStringList ids;
        for (const task_lists::ListItem &item : screen->list()->items())
            if (item.kind == ItemKind::task)
                ids << item.task->id;
        return ids;
    }

    // Sets one list preference and settles, so an expectation can follow directly. It works before
    // open too, in which case the screen is built with the value already there.
    void setPreference(const QString &key, task_views::PreferenceValue value)
    {
        (void)c.notifier(task_views::listPreferencesProvider).set(key, value);
        settle();
    }

    task_views_testing::SystemZone zone;
    // Keeps motion reduced for the whole test, so a flying ghost lands at once and doesn't linger
    // into later checks.
    toolkit::motion::ReducedMotionScope still{true};
    toolkit::time::FakeTime time;
    toolkit::state::Container c;
    std::unique_ptr<TaskViewScreen> screen;
};

TEST_F(ScreenTest, TodayShowsItsDayAndProgressAndFollowsMidnight)
{
    const LocalDate today(2026, 1, 15);
    // A task completed at nine this morning gives the header some progress to show in its badge.
    models::Task done = task(QStringLiteral("done"));
    done.completedAt = Timestamp::utc(2026, 1, 15, 9);
    give({dueOn(task(QStringLiteral("late")), today.addDays(-1)), dueOn(task(QStringLiteral("now")), today),
          dueOn(task(QStringLiteral("soon")), today.addDays(1))},
         {done});
    open(TaskViewKind::today);
    EXPECT_EQ(screen->bodyState(), QStringLiteral("list"));
    EXPECT_EQ(screen->header()->titleLabel()->text(), QStringLiteral("Today"));
    EXPECT_EQ(screen->header()->subtitleLabel()->text(), QStringLiteral("Thursday, Jan 15"));
    EXPECT_TRUE(screen->header()->isBadgeShown());
    // "soon" is due on the 16th, so on the 15th only the overdue task and today's task have rows.
    EXPECT_EQ(rowIds(), (QStringList{"late", "now"}));
    // The header widget is found by its item key, and the section header sits inside it as a
    // child.
    auto *overdue = screen->list()->headerWidget(QStringLiteral("header:overdue"))->findChild<structure::SectionHeader *>();
    ASSERT_TRUE(overdue);
    EXPECT_EQ(overdue->inputs().count, 1);

    // At midnight the anchor renews: yesterday's "now" is overdue and tomorrow's task is due.
    time.advance(std::chrono::hours(12) + std::chrono::seconds(1));
    // Noon plus twelve hours and one second is 00:00:01 on the 16th. Settling lets the units that
    // watch the anchor recompute and the list rebuild.
    settle();
    EXPECT_EQ(screen->header()->subtitleLabel()->text(), QStringLiteral("Friday, Jan 16"));
    EXPECT_EQ(rowIds(), (QStringList{"late", "now", "soon"}));
    // Looked up again instead of reusing the earlier pointer, since the rebuild may have replaced
    // the header's widget.
    overdue = screen->list()->headerWidget(QStringLiteral("header:overdue"))->findChild<structure::SectionHeader *>();
    // Now "late" (the 14th) and "now" (the 15th) both lie before the 16th, which makes two.
    EXPECT_EQ(overdue->inputs().count, 2);
}

TEST_F(ScreenTest, CollapsingOverdueKeepsItsHeader)
{
    const LocalDate today(2026, 1, 15);
    give({dueOn(task(QStringLiteral("late")), today.addDays(-3)), dueOn(task(QStringLiteral("now")), today)});
    open(TaskViewKind::today);
    auto *overdue = screen->list()->headerWidget(QStringLiteral("header:overdue"))->findChild<structure::SectionHeader *>();
    // The tap target is checked along with the header because the click below needs a real widget
    // to land on.
    ASSERT_TRUE(overdue && overdue->tapTarget());
    EXPECT_EQ(overdue->buttonLabel(), QStringLiteral("Collapse Overdue section"));
    QTest::mouseClick(overdue->tapTarget(), Qt::LeftButton);
    settle();

    // The "late" row is gone while its header stays, since the header is the way to open the
    // section again.
    EXPECT_EQ(rowIds(), (QStringList{"now"}));
    EXPECT_TRUE(screen->list()->headerWidget(QStringLiteral("header:overdue")));
}

TEST_F(ScreenTest, ARowShowsTheTagsTheTagCacheHoldsForItsTask)
{
    const LocalDate today(2026, 1, 15);
    give({dueOn(task(QStringLiteral("tagged")), today), dueOn(task(QStringLiteral("bare")), today)});
    // This has to come after give, which sets the same provider to an empty map. The key is the
    // task's id, and "bare" has no entry.
    c.overrideValue(task_lists::knownTaskTagsProvider,
                    {{QStringLiteral("tagged"), QStringList{QStringLiteral("Work"), QStringLiteral("Home")}}});
    open(TaskViewKind::today);
    // Collects the tag texts of one row from its computed geometry, in the order they are laid
    // out. Chips of other kinds, such as one for the date, would otherwise mix into the result.
    const auto tagChips = [&](const QString &id) {
        QStringList texts;
        const task_lists::RowGeometry *g = screen->list()->geometryOf(screen->list()->indexOfKey("task:" + id));
        if (g)
            for (const task_lists::RowGeometry::Chip &chip : g->chips)
                if (chip.kind == task_lists::RowGeometry::Chip::Kind::tag)
                    texts << chip.text;
        return texts;
    };
    // The cache holds plain names and the row adds the hash sign, so "Work" becomes "#Work"; the
    // order of the cache is kept.
    EXPECT_EQ(tagChips(QStringLiteral("tagged")), (QStringList{"#Work", "#Home"}));
    EXPECT_TRUE(tagChips(QStringLiteral("bare")).isEmpty());
}

TEST_F(ScreenTest, AnEmptyTodayDrawsOnePairAndKeepsIt)
{
    // The task has no due date, so it doesn't show in Today, yet it means the user has tasks. With
    // none at all the view shows the first-time text instead.
    give({task(QStringLiteral("someday"))});
    open(TaskViewKind::today);
    // Reads the title from whatever widget stands in the slot now. If that is not the empty state,
    // the result is an empty string, which matches none of the accepted titles.
    const auto shownTitle = [&] {
        auto *empty = dynamic_cast<pickers::TodayEmptyState *>(screen->list()->slotWidget(task_lists::kNoticeSlot));
        return empty ? empty->view()->titleLabel()->text() : QString();
    };
    const QString title = shownTitle();
    // Which title is drawn is not fixed, so the test accepts any of these four and then checks
    // that the drawn one stays.
    const QStringList firstFour{"All clear.", "Clean slate today.", "Nothing waiting.", "Today is yours."};
    EXPECT_TRUE(firstFour.contains(title)) << title.toStdString();
    // Refreshes the list's decorations while the view is still empty. Were a pair drawn on every
    // refresh, the title could change here.
    screen->list()->refreshDecor();
    settle();
    EXPECT_EQ(shownTitle(), title) << "the pair stays while the empty state does";
}

// Wraps a value in a coroutine for providers whose build is asynchronous. Nothing is awaited, so
// the task finishes as soon as it is called.
template<typename T>
QCoro::Task<T> ready(T value)
{
    co_return value;
}

// Returns the keys of the slot items in list order, so a test can check which slots are present
// and how they are arranged in one comparison.
QStringList slotKeys(const task_lists::TaskListView &list)
{
    QStringList keys;
    for (const task_lists::ListItem &item : list.items())
        if (item.kind == ItemKind::slot)
            keys << item.key;
    return keys;
}

TEST_F(ScreenTest, TodayShowsItsEventsHabitsMemoryAndNoteWhileTheirGatesAreOpen)
{
    // The notes feature's card stands in the slot.
    task_lists::setDailyNoteCardBuilder([](toolkit::state::Container &, bool, QWidget *parent) {
        // The parent owns the card, and the object name lets the test recognise this widget in the
        // slot later.
        auto *card = new QWidget(parent);
        card->setObjectName(QStringLiteral("dailyNoteCard"));
        return card;
    });
    // The builder is set outside the container and would outlast this test. The guard clears it
    // even when a failed ASSERT returns early.
    const auto unset = qScopeGuard([] { task_lists::setDailyNoteCardBuilder({}); });
    models::GoogleCalendarEvent standup;
    standup.id = QStringLiteral("standup");
    standup.summary = QStringLiteral("Standup");
    // The start is given as a date and time, not as a whole day. The fixture's zone is UTC, so
    // nine o'clock Zulu falls on the anchor day.
    standup.start = models::GoogleEventDateTime{std::nullopt, QStringLiteral("2026-01-15T09:00:00Z"), std::nullopt};
    models::Memory memory;
    memory.id = QStringLiteral("m1");
    memory.headline = QStringLiteral("A year ago you finished the garden");
    models::Habit walk;
    walk.id = QStringLiteral("walk");
    walk.title = QStringLiteral("Walk");
    walk.isExpectedToday = true;
    // From here on each gate is opened together with its content: the calendar connection with an
    // event, then the memory, then the habits setting with one habit due.
    c.overrideValue(calendar::googleCalendarConnectedProvider, toolkit::state::AsyncValue<bool>::data(true));
    c.overrideValue(calendar::todayEventsProvider,
                    toolkit::state::AsyncValue<QList<models::GoogleCalendarEvent>>::data(QList{standup}));
    // This provider is asynchronous, so it gets a build function returning a finished task and not
    // a plain value. The memory is captured by copy because the function is kept by the container.
    c.overrideBuild(task_views::todayMemoryProvider,
                    [memory](toolkit::state::Ref) { return ready(std::optional(memory)); });
    c.overrideValue(habits::showHabitsInTodayProvider, true);
    c.overrideValue(habits::habitsDueTodayProvider, QList{walk});
    models::Task done = task(QStringLiteral("done"));
    done.completedAt = Timestamp::utc(2026, 1, 15, 9);
    // The only open task has no due date, so Today has no task rows and the notice slot has a
    // reason to appear.
    give({task(QStringLiteral("someday"))}, {done});
    open(TaskViewKind::today);
    // One more pass after the one in open, as the memory arrives through a coroutine and its slot
    // may need a further rebuild.
    settle();

    // The window is too narrow for the detail panel, so today's note stands in the list.
    EXPECT_FALSE(c.read(panels::panelLayoutCoordinatorProvider).detailFits);
    // Comparing the whole list checks the order as well as the presence: events, memory and note
    // stand above the notice, and the habits below it.
    EXPECT_EQ(slotKeys(*screen->list()),
              (QStringList{task_lists::kEventsSlot, task_lists::kLookingBackSlot, task_lists::kDailyNoteSlot,
                           task_lists::kNoticeSlot, task_lists::kHabitsSlot}));
    auto *agenda = dynamic_cast<events::EventAgendaBox *>(screen->list()->slotWidget(task_lists::kEventsSlot));
    ASSERT_TRUE(agenda);
    ASSERT_EQ(agenda->cards().size(), 1);
    EXPECT_EQ(agenda->cards().first()->inputs().event.id, QStringLiteral("standup"));
    EXPECT_TRUE(dynamic_cast<task_lists::LookingBackBar *>(screen->list()->slotWidget(task_lists::kLookingBackSlot)));
    QWidget *card = screen->list()->slotWidget(task_lists::kDailyNoteSlot);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->objectName(), QStringLiteral("dailyNoteCard"));
    auto *habits = dynamic_cast<habits::TodayHabitsSection *>(screen->list()->slotWidget(task_lists::kHabitsSlot));
    ASSERT_TRUE(habits);
    EXPECT_EQ(habits->shownTitles(), QStringList{QStringLiteral("Walk")});
    // The cast tells the two notices apart: a text label is the one-line form, while the full
    // empty state is a different widget type.
    auto *notice = dynamic_cast<theme::TextLabel *>(screen->list()->slotWidget(task_lists::kNoticeSlot));
    ASSERT_TRUE(notice) << "with habits due, a one-line notice instead of the empty card";
    EXPECT_EQ(notice->text(), QStringLiteral("No tasks left for today."));

    // Dismissing the only event keeps it in the box, offering Restore; collapsing the habits
    // keeps their header.
    c.notifier(calendar::dismissedEventsProvider).dismiss(QStringLiteral("standup"));
    settle();
    // Slot widgets are fetched again after each change, since a rebuild may have put a new one in
    // place.
    agenda = dynamic_cast<events::EventAgendaBox *>(screen->list()->slotWidget(task_lists::kEventsSlot));
    ASSERT_TRUE(agenda && agenda->cards().size() == 1);
    EXPECT_TRUE(agenda->cards().first()->inputs().dismissed);
    // Collapsing goes through the stored preference, the same state the section is built from. The
    // titles then disappear while the header reports itself collapsed.
    setPreference(QStringLiteral("today_habits_collapsed"), true);
    habits = dynamic_cast<habits::TodayHabitsSection *>(screen->list()->slotWidget(task_lists::kHabitsSlot));
    ASSERT_TRUE(habits);
    EXPECT_TRUE(habits->shownTitles().isEmpty());
    EXPECT_TRUE(habits->header()->inputs().collapsed);
}

TEST_F(ScreenTest, TheInboxNotesHeaderChoosesTheNoteOrder)
{
    // The two notes sort in opposite ways by date and by title: "Zoo trip" changed last, on the
    // 14th against the 10th, but "Bread recipe" comes first in the alphabet. Each order therefore
    // gives a result the other can't.
    models::Note older;
    older.id = QStringLiteral("n-b");
    older.title = QStringLiteral("Bread recipe");
    older.updatedAt = Timestamp::utc(2026, 1, 10);
    models::Note newer = older;
    newer.id = QStringLiteral("n-z");
    newer.title = QStringLiteral("Zoo trip");
    newer.updatedAt = Timestamp::utc(2026, 1, 14);
    // Calls the helper directly because the fixture's give has no parameter for notes.
    task_lists_testing::giveLists(c, {}, {}, {older, newer});
    open(TaskViewKind::inbox);
    const auto noteIds = [&] {
        QStringList ids;
        for (const task_lists::ListItem &item : screen->list()->items())
            if (item.kind == ItemKind::note)
                ids << item.note->id;
        return ids;
    };
    // Finds the sort menu in the notes header anew on each call, and gives null when the header is
    // absent. A pointer kept across a change of order might belong to a replaced header.
    const auto chooser = [&] {
        QWidget *header = screen->list()->headerWidget(QStringLiteral("header:notes"));
        return header ? header->findChild<menus::NoteSortMenu *>() : nullptr;
    };
    EXPECT_EQ(noteIds(), (QStringList{"n-z", "n-b"})) << "most recently changed first until chosen";
    menus::NoteSortMenu *menu = chooser();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->inputs().current, models::NoteSortOption::dateModified);

    // Calls the menu's own callback, which is what choosing an entry leads to, without opening a
    // popup.
    menu->inputs().onChange(models::NoteSortOption::alphabetical);
    settle();
    EXPECT_EQ(noteIds(), (QStringList{"n-b", "n-z"}));
    ASSERT_TRUE(chooser());
    EXPECT_EQ(chooser()->inputs().current, models::NoteSortOption::alphabetical) << "the chooser shows the new order";
    // The choice is kept per view, here under "inbox", and not only in the widget.
    EXPECT_EQ(c.read(task_views::noteSortForViewProvider(QStringLiteral("inbox"))), models::NoteSortOption::alphabetical);
}

TEST_F(ScreenTest, ABrandNewUserIsAskedToStartWithOneThing)
{
    // Neither open nor completed tasks exist, which is what separates this case from a Today that
    // is merely empty.
    give({});
    open(TaskViewKind::today);
    auto *empty = dynamic_cast<pickers::TodayEmptyState *>(screen->list()->slotWidget(task_lists::kNoticeSlot));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->view()->titleLabel()->text(), QStringLiteral("Start with one thing."));

    // "Add task" opens the composer on today.
    std::optional<add_buttons::ComposerPreset> asked;
    // Replaces the composer with one that only records what it was asked for and returns no note.
    // The recorder is captured by reference, so it must outlive the click below.
    c.notifier(add_buttons::composerOpenerProvider)
        .set([&asked](QWidget *, add_buttons::ComposerPreset preset) -> QCoro::Task<std::optional<models::Note>> {
            asked = std::move(preset);
            co_return std::nullopt;
        });
    auto *add = empty->findChild<QWidget *>(QStringLiteral("todayAddTask"));
    ASSERT_TRUE(add);
    QTest::mouseClick(add, Qt::LeftButton);
    settle();
    // Checked before it is read: if the button never reached the opener, the optional is still
    // empty.
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->initialDate, QDate(2026, 1, 15));
}

TEST_F(ScreenTest, TheDotAndTheMenuFollowTheListsPreferences)
{
    give({dueOn(task(QStringLiteral("a")), LocalDate(2026, 1, 15))});
    open(TaskViewKind::today);
    task_lists::ViewOptionsButton *button = screen->viewOptions();
    ASSERT_TRUE(button);
    // With no preference set the dot is off, so the later checks show what turns it on.
    EXPECT_FALSE(button->isActive());
    setPreference(QStringLiteral("task_sort_today"), QStringLiteral("dueDate"));
    EXPECT_TRUE(button->isActive());
    button->openMenu();
    settle();
    auto *menu = qobject_cast<task_lists::TaskViewMenu *>(button->menuContent());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->sortValueText(), QStringLiteral("Due Date · Earliest first"));
    // Setting the priority order turns the dot off again, so for Today this value counts as the
    // default even when it is stored explicitly.
    setPreference(QStringLiteral("task_sort_today"), QStringLiteral("priority"));
    EXPECT_FALSE(button->isActive());

    // The sort is back at its default here, so the layout alone must light the dot.
    setPreference(QStringLiteral("task_view_today"), QStringLiteral("board"));
    EXPECT_TRUE(button->isActive()) << "the board lights it";
    EXPECT_EQ(screen->bodyState(), QStringLiteral("board"));
    ASSERT_TRUE(screen->board());
    // The only task is due today, which leaves the single column for the day itself.
    EXPECT_EQ(screen->board()->columns().size(), 1) << "no overdue task, no overdue column";
    setPreference(QStringLiteral("task_view_today"), QStringLiteral("calendar"));
    EXPECT_EQ(screen->bodyState(), QStringLiteral("calendar"));
}

// Sort and Filter open in place under their headers, so their size animation plays and the
// menu keeps its rows.
TEST_F(ScreenTest, TheMenusSortAndFilterSectionsOpenInPlace)
{
    give({dueOn(task(QStringLiteral("a")), LocalDate(2026, 1, 15))});
    open(TaskViewKind::today);
    task_lists::ViewOptionsButton *button = screen->viewOptions();
    ASSERT_TRUE(button);
    button->openMenu();
    settle();
    auto *menu = qobject_cast<task_lists::TaskViewMenu *>(button->menuContent());
    ASSERT_TRUE(menu);
    // The menu's rows as its layout holds them now (earlier builds' rows wait for deletion).
    const auto shownSections = [menu] {
        // Reads the layout in order, so the result also gives the position of each section. Rows
        // that aren't option sections fail the cast and are skipped.
        QList<display::CollapsibleOptionSection *> out;
        for (int i = 0; i < menu->layout()->count(); ++i)
            if (auto *section = dynamic_cast<display::CollapsibleOptionSection *>(menu->layout()->itemAt(i)->widget()))
                out << section;
        return out;
    };
    const QList<display::CollapsibleOptionSection *> sections = shownSections();
    ASSERT_EQ(sections.size(), 2);
    EXPECT_EQ(sections[0]->inputs().title, QStringLiteral("Sort"));
    EXPECT_EQ(sections[1]->inputs().title, QStringLiteral("Filter"));
    for (display::CollapsibleOptionSection *section : sections)
        EXPECT_FALSE(section->inputs().expanded);
    // Remembered before opening, as the later check compares against this height and not against a
    // fixed number.
    const int collapsed = sections[0]->height();

    sections[0]->inputs().onToggle(); // as the header's tap
    // Waiting keeps the event loop running so the animation can advance, and gives up after three
    // seconds instead of hanging.
    ASSERT_TRUE(QTest::qWaitFor([&] { return sections[0]->progress() == 1.0; }, 3000));
    EXPECT_TRUE(menu->sortExpanded());
    EXPECT_FALSE(sections[1]->inputs().expanded);
    // This compares pointers, not contents: equal lists mean that the very same widgets are still
    // in the layout.
    EXPECT_EQ(shownSections(), sections) << "opened in place, not rebuilt";
    // The surface grows to the menu once the layouts have run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sections[0]->height() > collapsed; }, 2000));
    // The same callback closes the section again, and the progress has to run back to zero.
    sections[0]->inputs().onToggle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sections[0]->progress() == 0.0; }, 3000));
    EXPECT_FALSE(menu->sortExpanded());
}

// Layout -> Calendar shows the time grid of the view's own days: Today from the anchor day,
// Tomorrow the day after, Next 7 Days the seven after it; a new anchor day moves the grid.
TEST_F(ScreenTest, TheCalendarLayoutShowsTheViewsDays)
{
    give({dueOn(task(QStringLiteral("a")), LocalDate(2026, 1, 16))});
    struct Case {
        TaskViewKind kind;
        const char *key;
        LocalDate start;
        int days;
    };
    // The anchor is the 15th, so Today covers the 15th, Tomorrow the 16th, and Next 7 Days the
    // 16th through the 22nd.
    for (const Case &k : {Case{TaskViewKind::today, "task_view_today", {2026, 1, 15}, 1},
                          Case{TaskViewKind::tomorrow, "task_view_tomorrow", {2026, 1, 16}, 1},
                          Case{TaskViewKind::next7days, "task_view_next7days", {2026, 1, 16}, 7}}) {
        SCOPED_TRACE(k.key);
        // Set before open, so that the new screen is built with the calendar layout from the
        // start.
        setPreference(QString::fromLatin1(k.key), QStringLiteral("calendar"));
        open(k.kind);
        EXPECT_EQ(screen->bodyState(), QStringLiteral("calendar"));
        auto *timeline = dynamic_cast<calendar::TaskTimelineAdapter *>(screen->timeline());
        ASSERT_TRUE(timeline);
        EXPECT_TRUE(timeline->isVisible());
        EXPECT_EQ(timeline->grid()->start(), k.start);
        EXPECT_EQ(timeline->grid()->metrics().days, k.days);
    }
    // Past midnight the week starts a day later; the list layout brings the list back.
    time.advance(std::chrono::hours(12) + std::chrono::seconds(1));
    // The last screen opened in the loop was Next 7 Days, and the clock now reads just past
    // midnight on the 16th. Its seven days must therefore begin on the 17th.
    settle();
    auto *timeline = dynamic_cast<calendar::TaskTimelineAdapter *>(screen->timeline());
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->grid()->start(), LocalDate(2026, 1, 17));
    setPreference(QStringLiteral("task_view_next7days"), QStringLiteral("list"));
    EXPECT_EQ(screen->bodyState(), QStringLiteral("list"));
}

// A Next 7 Days event tile opens the calendar on the event's day, as Today's cards do.
TEST_F(ScreenTest, ANextSevenDaysEventTileOpensItsDayInTheCalendar)
{
    models::GoogleCalendarEvent review;
    review.id = QStringLiteral("review");
    review.summary = QStringLiteral("Review");
    // The 18th lies within the seven days shown, which run from the 16th to the 22nd.
    review.start = models::GoogleEventDateTime{std::nullopt, QStringLiteral("2026-01-18T14:00:00Z"), std::nullopt};
    c.overrideValue(calendar::googleCalendarConnectedProvider, toolkit::state::AsyncValue<bool>::data(true));
    // Events come grouped by day, and the key has to be the event's own day for the tile to stand
    // under it.
    c.overrideValue(calendar::upcomingEventsProvider,
                    toolkit::state::AsyncValue<calendar::EventsByDay>::data(
                        calendar::EventsByDay{{LocalDate(2026, 1, 18), QList{review}}}));
    QStringList pushed;
    entities::EntityNavigator navigator;
    // Records the routes instead of opening them. The list is captured by reference and so has to
    // be declared outside the navigator.
    navigator.push = [&](const QString &route) { pushed << route; };
    c.notifier(entities::entityNavigatorProvider).set(std::move(navigator));
    give({});
    open(TaskViewKind::next7days);
    auto *list = dynamic_cast<events::CompactEventList *>(
        screen->list()->slotWidget(task_lists::kEventsSlot + QStringLiteral(":2026-01-18")));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->tiles().size(), 1);
    ASSERT_TRUE(list->tiles().first()->row()->activateRow());
    EXPECT_EQ(pushed, QStringList{QStringLiteral("/calendar")});
    // The pushed route carries no date, so the day has to travel through the calendar's state: the
    // 18th selected, in a span of one day.
    const calendar::CalendarViewState state = c.read(calendar::calendarProvider);
    EXPECT_EQ(state.selectedDate, LocalDate(2026, 1, 18));
    EXPECT_EQ(calendar::shownDayCount(state), 1);
}

// The day boards size their columns by the rule every board shares, so a Next 7 Days column is
// as wide as a project board's column at the same width.
TEST_F(ScreenTest, DayBoardColumnsTakeTheBoardsSharedWidth)
{
    give({dueOn(task(QStringLiteral("a")), LocalDate(2026, 1, 16))});
    // Both views are set to the board up front, as the cases below open each of them in turn.
    setPreference(QStringLiteral("task_view_next7days"), QStringLiteral("board"));
    setPreference(QStringLiteral("task_view_today"), QStringLiteral("board"));
    struct Case {
        TaskViewKind kind;
        paging::BoardColumnFit fit;
        int windowWidth;
    };
    for (const Case &k : {Case{TaskViewKind::next7days, paging::BoardColumnFit::fill, 900},
                          Case{TaskViewKind::next7days, paging::BoardColumnFit::fill, 1400},
                          Case{TaskViewKind::today, paging::BoardColumnFit::comfortable, 900}}) {
        SCOPED_TRACE(k.windowWidth);
        open(k.kind);
        // The screen opens at 900 pixels and is resized afterwards, so in the 1400 case the
        // columns also have to follow a change of width.
        screen->resize(k.windowWidth, 800);
        settle();
        task_lists::DayBoard *board = screen->board();
        ASSERT_TRUE(board);
        ASSERT_FALSE(board->columns().isEmpty());
        // The expected width comes from the shared function, fed with the real column count and
        // viewport width. Writing numbers here would tie the test to the size of margins and
        // scroll bars.
        const double expected =
            paging::columnWidthFor(int(board->columns().size()), k.fit, false, board->viewport()->width());
        // The rule gives a fraction while a widget has whole pixels, so the value is rounded to
        // the nearest one: 286.6 would become 287.
        for (int i = 0; i < board->columns().size(); ++i)
            EXPECT_EQ(board->columnWidget(i)->width(), int(std::lround(expected))) << i;
    }
}

TEST_F(ScreenTest, ModifierClicksSelectRangesFromTheAnchor)
{
    give({task(QStringLiteral("A"), 1), task(QStringLiteral("B"), 2), task(QStringLiteral("C"), 3),
          task(QStringLiteral("D"), 4), task(QStringLiteral("E"), 5)});
    // Manual order makes the rows follow the rising numbers given to the tasks, so ranges between
    // two letters are predictable.
    setPreference(QStringLiteral("task_sort_inbox"), QStringLiteral("manual"));
    open(TaskViewKind::inbox);
    ASSERT_EQ(rowIds(), (QStringList{"A", "B", "C", "D", "E"}));
    // Clicks the middle of a row. The rectangle is looked up at each click because entering
    // selection mode may shift the rows, and the click goes to the viewport, where the rows are
    // laid out.
    const auto click = [&](const QString &id, Qt::KeyboardModifiers held) {
        const int index = screen->list()->indexOfKey(QStringLiteral("task:") + id);
        QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, held, screen->list()->itemRect(index).center());
        settle();
    };
    // The entry for "inbox" exists only while a selection is active, so this may be called only
    // after one has started.
    const auto selection = [&] { return c.read(tasks::listSelectionProvider).at(QStringLiteral("inbox")); };
    const auto ids = [&](std::initializer_list<const char *> list) {
        QSet<QString> out;
        for (const char *id : list)
            out.insert(QString::fromLatin1(id));
        return out;
    };
    // A control click starts the selection and makes A the anchor from which later shift clicks
    // measure their range.
    click(QStringLiteral("A"), Qt::ControlModifier);
    EXPECT_EQ(selection().ids, ids({"A"}));
    // The range runs from the anchor A to the clicked D, both included, which gives four ids.
    click(QStringLiteral("D"), Qt::ShiftModifier);
    EXPECT_EQ(selection().ids, ids({"A", "B", "C", "D"}));
    click(QStringLiteral("B"), Qt::ShiftModifier);
    EXPECT_EQ(selection().ids, ids({"A", "B", "C", "D"})) << "inside the range: nothing changes";
    EXPECT_EQ(selection().anchorId, QStringLiteral("A"));
    // A plain click in selection mode toggles; Escape ends it.
    click(QStringLiteral("E"), {});
    // The four selected rows plus E, which was not selected before and is added by the toggle.
    EXPECT_EQ(selection().ids.size(), 5);
    QTest::keyClick(screen->list(), Qt::Key_Escape);
    settle();
    // Ending the selection removes the whole entry for the view; an empty one left behind would
    // fail here.
    EXPECT_FALSE(c.read(tasks::listSelectionProvider).count(QStringLiteral("inbox")));
}

TEST_F(ScreenTest, ADayHeaderTakesTasksForItsDay)
{
    const LocalDate today(2026, 1, 15);
    // This task is due on the 17th, so it can be dragged both to another day and onto its own.
    const models::Task friday = dueOn(task(QStringLiteral("f")), today.addDays(2));
    // The second task, due on the 19th, gives the target day a task of its own.
    give({friday, dueOn(task(QStringLiteral("m")), today.addDays(4))});
    open(TaskViewKind::next7days);
    QWidget *header = screen->list()->headerWidget(QStringLiteral("day:") + today.addDays(4).toKey());
    ASSERT_TRUE(header);
    dragdrop::DropReceiver *receiver = nullptr;
    // Receivers are kept in one common list, so the one for this header is found by comparing the
    // area it covers.
    for (dragdrop::DropReceiver *r : dragdrop::DropReceiver::all())
        if (r->dropArea() == header)
            receiver = r;
    ASSERT_TRUE(receiver);
    const dragdrop::Payload payload(organize::DragPayload::ofTask(friday));
    // Resolving only answers what a drop at this point would do. No task is changed, and the
    // result can be inspected.
    const auto hit = receiver->resolveAt(payload, QPoint(10, 10));
    ASSERT_TRUE(hit);
    // The pointer form of the cast gives null for a different type instead of throwing, so the
    // check below reports a plain failure.
    const auto *action = std::any_cast<organize::DropAction>(&hit->change);
    ASSERT_TRUE(action && action->as<organize::DropAction::SetDueDate>());
    // The date comes from the header, the 15th plus four days, and not from the dragged task.
    EXPECT_EQ(action->as<organize::DropAction::SetDueDate>()->date, today.addDays(4));
    // The header of the 17th, where the dragged task already belongs, must offer no drop for it.
    QWidget *own = screen->list()->headerWidget(QStringLiteral("day:") + today.addDays(2).toKey());
    for (dragdrop::DropReceiver *r : dragdrop::DropReceiver::all())
        if (r->dropArea() == own)
            EXPECT_FALSE(r->resolveAt(payload, QPoint(10, 10))) << "its own day changes nothing";
}

TEST_F(ScreenTest, ADragDroppedNowhereFliesBackUnlessAlmostHome)
{
    give({task(QStringLiteral("A"), 1), task(QStringLiteral("B"), 2)});
    setPreference(QStringLiteral("task_sort_inbox"), QStringLiteral("manual"));
    open(TaskViewKind::inbox);
    task_lists::TaskListView *list = screen->list();
    const int index = list->indexOfKey(QStringLiteral("task:A"));
    // Taken once and used for both drags, since neither of them moves the row for good.
    const QRect handle = list->partRect(index, task_lists::RowPart::handle);
    // Ghosts flying right after the release (with motion off one lands at once and goes).
    const auto ghosts = [&] {
        // Counts the ghosts in the whole window by object name, as they are not children of the
        // list itself.
        int count = 0;
        for (QWidget *w : screen->window()->findChildren<QWidget *>())
            count += w->objectName() == QStringLiteral("flyingGhost") ? 1 : 0;
        return count;
    };
    // Runs one whole drag from the handle and returns how many ghosts its release launched. The
    // argument is the distance from the start at which the drag is let go.
    const auto dragBy = [&](QPoint last) {
        const QPoint start = handle.center();
        QTest::mouseMove(list->viewport(), start);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, start);
        // Built by hand so that it carries the held left button. Twelve pixels are enough to turn
        // the press into a drag, which the check on the dragged key confirms.
        QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, 12)),
                         list->viewport()->mapToGlobal(QPointF(start + QPoint(0, 12))), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(list->viewport(), &move);
        EXPECT_TRUE(list->draggingKey());
        const int before = ghosts();
        // The release goes straight to the drag layer with a global position. What counts is
        // therefore the start plus the given distance, not the twelve pixels moved before.
        dragdrop::DragLayer::of(list)->release(list->viewport()->mapToGlobal(start + last));
        // Counted before settling, because with motion off the ghost is gone once events have been
        // processed. Subtracting the earlier count leaves only the new ones.
        const int launched = ghosts() - before;
        settle();
        return launched;
    };
    EXPECT_EQ(dragBy(QPoint(0, 3)), 0) << "3 px from home: no fly-back";
    // The drag has to end even when nothing flies back, or the next one could not begin cleanly.
    EXPECT_FALSE(list->draggingKey());
    // This release is about 360 pixels from the handle and over no target, so exactly one ghost
    // sets off.
    EXPECT_EQ(dragBy(QPoint(200, 300)), 1);
}

} // namespace task_view_screen_test
