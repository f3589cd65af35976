// The habits screen and the habit editor over a real server: the list in its order with today's
// count, the empty state, the ring's tap, a row dragged down and back, a refused order put
// back, the skip toast's Undo; the editor's checks, a title edit that sends the stored values
// back, a save after a conflict, drafts across a close and a sign-out; and their renders.
#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/dragdrop/ui/drop_indicator_line.h"
#include "app/components/motion/ui/completion_burst.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/overlay/state/draft_units.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/structure/ui/section_header.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/auth/state/user_data_reset.h"
#include "app/features/habits/habits_module.h"
#include "app/features/habits/state/habit_actions.h"
#include "app/features/habits/state/today_habit_folds.h"
#include "app/features/habits/ui/habit_editor.h"
#include "app/features/habits/ui/habit_archive_page.h"
#include "app/features/habits/ui/habit_route_page.h"
#include "app/features/habits/ui/habit_rows.h"
#include "app/features/habits/ui/habits_screen.h"
#include "app/features/habits/ui/today_habits_section.h"
#include "app/features/tasks/state/subtask_counts.h"
#include "toolkit/router/motion.h"
#include "tests/app/features/habits/habit_test_support.h"
#include "tests/support/screen_shots.h"

#include <QApplication>
#include <QStyleHints>
#include <QLayout>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using namespace habits_test;
using Shown = habits::HabitsScreen::Shown;

// Base for the tests that put a habits widget on screen against the server started by
// HabitsOnServer. It keeps at most one screen and one host window alive, and every widget is built
// with the base fixture's window(), so both have to be gone before the base is torn down. Habits
// are usually made before the widget is opened, so that its first load already finds them.
class HabitsScreenOnServer : public HabitsOnServer {
protected:
    // Static and inherited, so it runs once for the tests on this fixture and once more for those
    // on TodayHabitsOnServer, each time before the first test of the suite.
    static void SetUpTestSuite() { screen_shots::prepareApplication(); }
    void SetUp() override
    {
        HabitsOnServer::SetUp();
        habits::registerModule();
    }
    void TearDown() override
    {
        // Screen and host hold on to window(), which belongs to the base fixture, so they are
        // destroyed first. GoogleTest calls this after a failed ASSERT too, so a test that stops
        // halfway needs no cleanup of its own.
        m_screen.reset();
        m_host.reset();
        HabitsOnServer::TearDown();
    }
    // Builds a new screen in place of any earlier one and returns once it has left its loading
    // state, so tests can check shown() straight away. The reference is good until the next call
    // or TearDown. A timeout is an EXPECT, since ASSERT cannot be used in a function that returns
    // a value: the test is marked failed but goes on with a screen that is still loading.
    habits::HabitsScreen &openScreen(QSize size = QSize(800, 700))
    {
        m_screen = std::make_unique<habits::HabitsScreen>(window());
        m_screen->resize(size);
        m_screen->show();
        EXPECT_TRUE(waitUntil([&] { return m_screen->shown() != Shown::loading; }));
        // Delivers the events already queued, posted layout requests among them, before a test
        // asks for row or ring rectangles.
        QApplication::processEvents();
        return *m_screen;
    }
    // Reads the list's row model and not the pixels, in row order. It needs openScreen() first,
    // because m_screen is null until then.
    QStringList rowTitles() const
    {
        QStringList titles;
        for (const Habit &habit : m_screen->list()->rows()->habits())
            titles << habit.title;
        return titles;
    }
    // No toast reads as an empty string, so a test can compare with QString() to say that nothing
    // was reported.
    QString toastText()
    {
        const std::optional<feedback::ToastMessage> toast = window().read(feedback::currentToastProvider);
        return toast ? toast->message() : QString();
    }
    // The order as the server has it, asked for over HTTP and not taken from the client's list. A
    // test that compares it with rowTitles() therefore sees whether a move was really stored.
    QStringList serverOrder()
    {
        QList<std::pair<qint64, QString>> order;
        const Json listed = send("GET", "/habits");
        // Archived habits are left out, as they are on the screen, which keeps the two lists
        // comparable.
        for (const Json &habit : listed["habits"])
            if (habit["archived_at"].is_null())
                order.append(std::pair<qint64, QString>{habit["sort_order"].get<qint64>(), QString::fromStdString(habit["title"].get<std::string>())});
        // Pairs compare by sort_order first and by title on a tie, so equal positions still give a
        // fixed result. With Two at 0 and One at 1, the titles come out as Two, One.
        std::sort(order.begin(), order.end());
        QStringList titles;
        for (const auto &entry : order)
            titles << entry.second;
        return titles;
    }
    // The editor opened on a shown host window, as the screens open it.
    habits::HabitEditor *openEditor(std::optional<Habit> habit = std::nullopt)
    {
        // The host is made on the first call and kept until TearDown, so an editor closed and
        // opened again in one test comes back in the same window.
        if (!m_host) {
            m_host = std::make_unique<QWidget>();
            m_host->resize(700, 900);
            m_host->show();
        }
        habits::showHabitEditorDetached(window(), m_host.get(), std::move(habit));
        habits::HabitEditor *editor = nullptr;
        // The call above hands back no editor, so the host's children are searched until one turns
        // up. Hidden editors are passed over, and if two are visible the last one found wins, so
        // an earlier editor should be closed first. On a timeout the result is null, which is why
        // callers assert on it before use.
        EXPECT_TRUE(waitUntil([&] {
            for (QWidget *child : m_host->findChildren<QWidget *>())
                if (auto *found = dynamic_cast<habits::HabitEditor *>(child); found && found->isVisible())
                    editor = found;
            return editor != nullptr;
        }));
        return editor;
    }
    // Dismisses the overlay surface that holds the editor, then gives it a fixed 400 ms to go
    // away. Treat the pointer as dead afterwards: the tests take a fresh one from openEditor().
    void closeEditor(habits::HabitEditor *editor)
    {
        overlay::Surface::of(editor)->dismiss();
        QTest::qWait(400);
    }
    static models::CheckinRequest amount(double value)
    {
        models::CheckinRequest request;
        request.value = value;
        return request;
    }
    // Selecting everything first makes the first key replace the old text. Real key events are
    // used because QLineEdit emits textEdited for typing but not for setText(). An empty text
    // sends no key at all and so leaves the field as it was.
    static void type(QLineEdit *field, const QString &text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // Null until openScreen().
    std::unique_ptr<habits::HabitsScreen> m_screen;
    // Null until the first openEditor().
    std::unique_ptr<QWidget> m_host;
};

TEST_F(HabitsScreenOnServer, TheActiveHabitsInTheirOrderWithTodaysCount)
{
    const Habit read = made(QStringLiteral("Read"));
    const Habit walk = made(QStringLiteral("Walk"));
    const Habit old = made(QStringLiteral("Old"));
    // Archived before the screen opens, so the very first load has to filter it out.
    runTask(repository()->archiveHabit(old.id));
    (void)runTask(repository()->checkIn(walk.id, {}, kToday));
    habits::HabitsScreen &screen = openScreen();
    ASSERT_TRUE(waitUntil([&] { return screen.shown() == Shown::list; }));
    EXPECT_EQ(rowTitles(), (QStringList{"Read", "Walk"})) << "archived habits never show";
    // Old counts on neither side: Read and Walk make the 2, and the check-in on Walk makes the 1.
    EXPECT_EQ(screen.header()->subtitleLabel()->text(), "1 of 2 done today");
    EXPECT_TRUE(screen.addButton()->isVisible());
    EXPECT_EQ(screen.list()->rows()->index(1).data(Qt::AccessibleTextRole).toString(),
              "Walk, Done. Tap to undo today.");
    Q_UNUSED(read);
}

TEST_F(HabitsScreenOnServer, WithoutHabitsTheEmptyStateTakesTheListsPlace)
{
    habits::HabitsScreen &screen = openScreen();
    // openScreen() has already waited for loading to end, and no habit was made, so the state is
    // final here and needs no further wait.
    ASSERT_EQ(screen.shown(), Shown::empty);
    EXPECT_FALSE(screen.header()->subtitleLabel()->isVisible()) << "no progress numbers";
    EXPECT_TRUE(screen.addButton()->isVisible()) << "\"Add a habit\" stays";
    EXPECT_FALSE(screen.list()->isVisible());
    EXPECT_TRUE(screen.findChild<QPushButton *>(QStringLiteral("emptyAddHabit")));
}

TEST_F(HabitsScreenOnServer, TheRingChecksInAndASecondTapTakesTodayBack)
{
    const Habit read = made(QStringLiteral("Read"));
    habits::HabitsScreen &screen = openScreen();
    ASSERT_EQ(screen.shown(), Shown::list);
    // A click on the viewport at the ring's centre goes through the list's own hit testing, unlike
    // a direct call to tapRingAt().
    QTest::mouseClick(screen.list()->viewport(), Qt::LeftButton, {}, screen.list()->ringRect(0).center());
    ASSERT_TRUE(waitUntil([&] { return serverHabit(read.id).todayValue == 1.0; }));
    // The server's 1 shows that the request arrived, and the client's 1 that its own list has
    // caught up. Both are needed before the second tap, which is meant to start from a habit that
    // is done today.
    ASSERT_TRUE(waitUntil([&] { return listed(read.id)->todayValue == 1.0; }));
    QTest::qWait(300);
    QTest::mouseClick(screen.list()->viewport(), Qt::LeftButton, {}, screen.list()->ringRect(0).center());
    EXPECT_TRUE(waitUntil([&] { return serverHabit(read.id).todayValue == 0.0; }));
}

TEST_F(HabitsScreenOnServer, ACheckInRepaintsItsOwnRowAndNotTheList)
{
    for (const char *title : {"One", "Two", "Three", "Four"})
        (void)made(QString::fromLatin1(title));
    habits::HabitsScreen &screen = openScreen();
    habits::HabitListView *list = screen.list();
    // Lets the paints from opening the screen run out before the filter goes in. Any of them
    // landing later would count the whole list as repainted.
    QTest::qWait(100);
    // What the viewport paints from now on.
    struct Painted : QObject {
        // The union of the regions of every paint event seen since the filter was installed.
        QRegion region;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                region += static_cast<QPaintEvent *>(event)->region();
            // False passes the event on, so the viewport still paints as usual while being
            // watched.
            return false;
        }
    } painted;
    list->viewport()->installEventFilter(&painted);
    QList<Habit> changed = list->rows()->habits();
    // Row 2, "Three", is changed in a copy of the rows and handed back with setHabits(). No
    // request is sent, so the repaint can come from nothing but the difference between the two
    // lists.
    changed[2] = habits::withCheckin(changed[2], std::nullopt);
    list->setHabits(changed);
    QTest::qWait(100);
    const QRect row = list->visualRect(list->rows()->index(2));
    ASSERT_FALSE(painted.region.isEmpty());
    // The bounding rectangle has to fit in row 2 with 20 pixels to spare above and below. A
    // repaint of the whole list would start at row 0, and two small paints far apart would also
    // stretch the rectangle past the row, so both fail here.
    EXPECT_TRUE(row.adjusted(0, -20, 0, 20).contains(painted.region.boundingRect()))
        << "painted " << painted.region.boundingRect().y() << "+" << painted.region.boundingRect().height();
    list->viewport()->removeEventFilter(&painted);
}

TEST_F(HabitsScreenOnServer, ARowDraggedOntoItsNeighbourMovesOnePlaceAndBack)
{
    (void)made(QStringLiteral("One"));
    (void)made(QStringLiteral("Two"));
    (void)made(QStringLiteral("Three"));
    habits::HabitsScreen &screen = openScreen();
    ASSERT_EQ(rowTitles(), (QStringList{"One", "Two", "Three"}));
    habits::HabitListView *list = screen.list();
    // Drags the row `from` by its handle and drops it at `to`, a point in the viewport. Only the
    // press is a mouse event; the moves and the release go straight to the drag layer, which takes
    // global coordinates. The ASSERT inside leaves just this lambda, so after a failure the test
    // itself runs on and the order checks below fail as well.
    const auto drag = [&](int from, QPoint to) {
        const QPoint start = list->viewport()->mapToGlobal(list->handleRect(from).center());
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->handleRect(from).center());
        dragdrop::DragLayer *layer = dragdrop::DragLayer::of(&screen);
        ASSERT_TRUE(layer && layer->isDragging());
        layer->moveTo(start + QPoint(0, 8));
        layer->moveTo(list->viewport()->mapToGlobal(to));
        layer->release(list->viewport()->mapToGlobal(to));
    };
    // Just below its neighbour: one place down.
    const QRect second = list->visualRect(list->rows()->index(1));
    // The lower half of row 1 means the gap after it, which is gap 2 while One still sits in row
    // 0. Once One is taken out of the list it lands at index 1, giving Two, One, Three.
    drag(0, QPoint(second.center().x(), second.bottom() - 2));
    ASSERT_TRUE(waitUntil([&] { return rowTitles() == QStringList({"Two", "One", "Three"}); }));
    // The screen shows the new order before the server has answered, so the stored order needs a
    // wait of its own.
    EXPECT_TRUE(waitUntil([&] { return serverOrder() == QStringList({"Two", "One", "Three"}); }));
    // Back on top.
    const QRect first = list->visualRect(list->rows()->index(0));
    // Two pixels below the top of row 0 is in its upper half, which means gap 0: One goes in front
    // of Two again.
    drag(1, QPoint(first.center().x(), first.top() + 2));
    ASSERT_TRUE(waitUntil([&] { return rowTitles() == QStringList({"One", "Two", "Three"}); }));
    EXPECT_TRUE(waitUntil([&] { return serverOrder() == QStringList({"One", "Two", "Three"}); }));
}

TEST_F(HabitsScreenOnServer, WhileDraggingALineMarksWhereTheRowWouldLand)
{
    (void)made(QStringLiteral("One"));
    (void)made(QStringLiteral("Two"));
    (void)made(QStringLiteral("Three"));
    habits::HabitsScreen &screen = openScreen();
    habits::HabitListView *list = screen.list();
    dragdrop::DropIndicatorLine *line = screen.dropIndicator();
    EXPECT_FALSE(line->isShown()) << "none at rest";
    const QPoint start = list->viewport()->mapToGlobal(list->handleRect(0).center());
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->handleRect(0).center());
    dragdrop::DragLayer *layer = dragdrop::DragLayer::of(&screen);
    ASSERT_TRUE(layer && layer->isDragging());
    layer->moveTo(start + QPoint(0, 8));
    // Both rectangles are read once the drag has begun and serve for all three probes and the
    // drop.
    const QRect second = list->visualRect(list->rows()->index(1));
    const QRect third = list->visualRect(list->rows()->index(2));
    // Each half of a row: the edge above it or below it.
    for (const auto &[at, edge] : {std::pair{QPoint(second.center().x(), second.bottom() - 4), third.top()},
                                   std::pair{QPoint(third.center().x(), third.top() + 4), third.top()},
                                   std::pair{QPoint(third.center().x(), third.bottom() - 4), third.bottom() + 1}}) {
        // The first two probes, low in the second row and high in the third, name the same gap and
        // must give the same edge, third.top(). The last one lies under the final row;
        // QRect::bottom() is the last pixel inside the rectangle, hence the + 1 in its expected
        // edge.
        layer->moveTo(list->viewport()->mapToGlobal(at));
        ASSERT_TRUE(line->isShown());
        // As a child of the viewport the line shares the coordinates of visualRect(), which is
        // what lets its geometry be compared with the row edges below.
        EXPECT_EQ(line->parentWidget(), list->viewport());
        // The line is centred on the edge: its top lies half its thickness above it.
        EXPECT_EQ(line->geometry().top() + dragdrop::DropIndicatorLine::kThickness / 2, edge) << at.y();
        EXPECT_EQ(line->width(), list->viewport()->width());
    }
    // The lower half of the last row is gap 3. With One taken out of row 0 it lands at index 2,
    // behind Two and Three.
    layer->release(list->viewport()->mapToGlobal(QPoint(third.center().x(), third.bottom() - 4)));
    EXPECT_FALSE(line->isShown()) << "gone with the drop";
    ASSERT_TRUE(waitUntil([&] { return rowTitles() == QStringList({"Two", "Three", "One"}); }));
}

TEST_F(HabitsScreenOnServer, ADropOnItsOwnPlaceSendsNothingAndARefusedOrderComesBack)
{
    (void)made(QStringLiteral("One"));
    (void)made(QStringLiteral("Two"));
    habits::HabitsScreen &screen = openScreen();
    ASSERT_EQ(rowTitles(), (QStringList{"One", "Two"}));
    // Armed before the first drop. The refusal waits for the next reorder request, so if either of
    // the two drops that change nothing did send one, it would use the refusal up and raise the
    // toast.
    refuseNext("POST", "/habits/reorder", 422);
    // The second argument of dropRow() is a gap counted with the row still in place. For row 0 the
    // gaps 0 and 1 both border on the row itself, so neither moves it; gap 2 is the first that
    // does.
    screen.dropRow(0, 1); // just below itself
    screen.dropRow(0, 0);
    QTest::qWait(200);
    EXPECT_EQ(toastText(), QString()) << "nothing was sent, so the refusal still waits";
    screen.dropRow(0, 2);
    // Runs the pending events without waiting for the reply, so the next check sees the order the
    // screen shows on its own account.
    QApplication::processEvents();
    EXPECT_EQ(rowTitles(), (QStringList{"Two", "One"})) << "shown before the server answers";
    ASSERT_TRUE(waitUntil([&] { return toastText() == "Couldn't save the new order"; }));
    // The old order has to return on the screen by itself, while the server, having refused, never
    // left it.
    EXPECT_TRUE(waitUntil([&] { return rowTitles() == QStringList({"One", "Two"}); }));
    EXPECT_EQ(serverOrder(), (QStringList{"One", "Two"}));
}

TEST_F(HabitsScreenOnServer, TheSkipToastsUndoWaitsForTheSkipAndKeepsTheAmounts)
{
    // A measurable habit with a target of 8. The 3 logged below is a partial amount that the skip
    // and its Undo must leave alone.
    const Habit steps = made(QStringLiteral("Steps"), true, 8);
    (void)loadedHabits();
    (void)runTask(mutations().checkIn(steps.id, std::nullopt, 3.0));
    // The toast is read on the next line without any wait, so it has to be raised within this
    // call, ahead of the server's reply.
    habits::skipWithUndoToast(window(), *listed(steps.id));
    const std::optional<feedback::ToastMessage> toast = window().read(feedback::currentToastProvider);
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->message(), "Skipped Steps");
    // Undo at once, before the skip has answered.
    runTask(toast->action().undo());
    ASSERT_TRUE(waitUntil([&] { return serverHabit(steps.id).todaySkipped == false; }));
    EXPECT_EQ(serverHabit(steps.id).todayValue, 3.0);
    // The one record left is the check-in of 3. A skip that survived its Undo would make it two.
    EXPECT_EQ(serverRecords(steps.id).size(), 1u);
}

// Offline, the skip has no record id: its Undo takes that day's skip alone, queued after it.
TEST_F(HabitsScreenOnServer, AnOfflineSkipsUndoRemovesTheSkipOnReplay)
{
    const Habit steps = made(QStringLiteral("Steps"), true, 8);
    (void)loadedHabits();
    (void)runTask(mutations().checkIn(steps.id, std::nullopt, 3.0));
    // The check-in above was made online and is on the server already, so the queue holds nothing
    // of it.
    goOffline();
    habits::skipWithUndoToast(window(), *listed(steps.id));
    const std::optional<feedback::ToastMessage> toast = window().read(feedback::currentToastProvider);
    ASSERT_TRUE(toast);
    runTask(toast->action().undo());
    // The client's list drops the skip at once, although neither step has reached the server yet.
    EXPECT_TRUE(waitUntil([&] { return listed(steps.id)->todaySkipped == false; }));
    // The skip and its Undo are queued as two operations, in that order. They do not cancel each
    // other out in the queue; replaying them one after the other is what brings the server back to
    // where it was.
    EXPECT_EQ(m_queue->operations().size(), 2);
    goOnline();
    replayQueue();
    EXPECT_TRUE(m_queue->isEmpty());
    EXPECT_EQ(serverHabit(steps.id).todaySkipped, false);
    EXPECT_EQ(serverHabit(steps.id).todayValue, 3.0);
    // As in the online case, the amount's record alone remains after the replay.
    EXPECT_EQ(serverRecords(steps.id).size(), 1u);
}

// A title too long for a narrow row takes a second line, broken between words, before the
// ellipsis; one that fits stays on one.
TEST(HabitTitleLines, ALongTitleTakesTwoLinesBeforeItsEllipsis)
{
    QFont font;
    // A size in pixels keeps the text width independent of the screen's resolution, so that 180
    // pixels is narrow enough to need two lines.
    font.setPixelSize(14);
    const QString title = QStringLiteral("Walk the dog around the lake before breakfast every single morning");
    const QStringList lines = habits::habitTitleLines(title, font, 180);
    ASSERT_EQ(lines.size(), 2);
    // The title must go on with a space right after the first line's text, which proves that the
    // break falls between two words and not inside one.
    EXPECT_TRUE(title.startsWith(lines.at(0) + QLatin1Char(' '))) << lines.at(0).toStdString();
    // U+2026 is the single ellipsis character, not three dots.
    EXPECT_TRUE(lines.at(1).endsWith(QChar(0x2026))) << lines.at(1).toStdString();
    const QFontMetrics metrics(font);
    // Both lines are measured, so the ellipsis has to fit in the width along with the text before
    // it.
    for (const QString &line : lines)
        EXPECT_LE(metrics.horizontalAdvance(line), 180) << line.toStdString();
    EXPECT_EQ(habits::habitTitleLines(QStringLiteral("Read"), font, 180), QStringList{"Read"});
    EXPECT_EQ(habits::habitTitleLines(QStringLiteral("Walk the dog"), font, 1000).size(), 1);
}

// ---- Today ------------------------------------------------------------------------------

class TodayHabitsOnServer : public HabitsScreenOnServer {
protected:
    // Builds a new section and puts it in place of the old one, which is destroyed, so references
    // and list pointers from an earlier call end here. It waits for at least one title, so a habit
    // that is due today has to exist first; without one the wait runs out and the test is marked
    // failed.
    habits::TodayHabitsSection &openToday()
    {
        m_today = std::make_unique<habits::TodayHabitsSection>(window(), false, [] {});
        m_today->resize(600, 300);
        m_today->show();
        EXPECT_TRUE(waitUntil([&] { return !m_today->shownTitles().isEmpty(); }));
        return *m_today;
    }
    void TearDown() override
    {
        // The section uses window() like the screen does, so it goes before the base fixtures take
        // their turn.
        m_today.reset();
        HabitsScreenOnServer::TearDown();
    }
    // Today with "Read", and "No smoking", a quit habit, which has no skip.
    struct TwoHabits {
        Habit read;
        Habit smoking;
    };
    // Makes both habits, loads them and opens Today, so m_today is set when it returns. The change
    // of goal direction goes straight to the server, past the client, which is why the list is
    // refreshed before the section opens. The smoking habit handed back is the copy from before
    // that change, with an outdated version; the tests use just its id.
    TwoHabits skippableAndQuit()
    {
        const Habit read = made(QStringLiteral("Read"));
        const Habit smoking = made(QStringLiteral("No smoking"), false, 0);
        (void)send("PUT", "/habits/" + smoking.id, Json{{"goal_direction", "at_most"}, {"expected_version", smoking.version}});
        (void)runTask(habitList().refreshSilently());
        EXPECT_EQ(openToday().shownTitles().size(), 2);
        return {read, smoking};
    }
    // Clicks the ring of a row in the open section. The rectangle is asked for at each call, since
    // rows move while one of them folds. Needs openToday() first.
    void tapRing(int row)
    {
        habits::HabitListView *list = m_today->list();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->ringRect(row).center());
    }
    // Null until openToday() or skippableAndQuit().
    std::unique_ptr<habits::TodayHabitsSection> m_today;
};

TEST_F(TodayHabitsOnServer, ACompletingTapFoldsTheRowAwayAndTheHabitLeavesToday)
{
    const Habit read = made(QStringLiteral("Read"));
    (void)made(QStringLiteral("Walk"));
    (void)loadedHabits();
    habits::TodayHabitsSection &today = openToday();
    ASSERT_EQ(today.shownTitles(), (QStringList{"Read", "Walk"}));
    EXPECT_EQ(today.header()->inputs().count, 2);
    tapRing(0);
    // Checked without a wait: the row is marked as folding within the tap itself, which is what
    // turns the second tap on the next line into nothing.
    EXPECT_TRUE(today.isCollapsing(read.id));
    tapRing(0); // a second quick tap falls into the fold
    ASSERT_TRUE(waitUntil([&] { return today.shownTitles() == QStringList{"Walk"}; }));
    EXPECT_EQ(serverRecords(read.id).size(), 1u) << "two taps, one check-in";
    // Once the row is gone, no entry may stay behind that would keep the habit on Today.
    EXPECT_TRUE(window().read(habits::habitsKeptTodayProvider).isEmpty());
}

TEST_F(TodayHabitsOnServer, ARefusedCheckInOpensTheRowAgainWithItsToast)
{
    const Habit read = made(QStringLiteral("Read"));
    (void)loadedHabits();
    habits::TodayHabitsSection &today = openToday();
    // The refusal is tied to this habit's own check-in address, so it has to be armed after the
    // habit has an id and before the tap.
    refuseNext("POST", "/habits/" + read.id + "/checkin", 422);
    tapRing(0);
    ASSERT_TRUE(waitUntil([&] { return toastText() == "Couldn't check in Read"; }));
    ASSERT_TRUE(waitUntil([&] { return !today.isCollapsing(read.id); }));
    // The fold is over by now, and the pause gives the row time to open to its full height before
    // that is checked.
    QTest::qWait(300);
    EXPECT_EQ(today.shownTitles(), QStringList{"Read"});
    // 0 is a fully open row, and anything above 0 is a row on its way to being folded.
    EXPECT_EQ(today.list()->rows()->collapseOf(read.id), 0.0) << "opened again";
}

TEST_F(TodayHabitsOnServer, WithAnimationsOffTheTapChecksInWithoutTheFold)
{
    // Reduced motion holds for as long as this object lives, here until the end of the test.
    const toolkit::motion::ReducedMotionScope reduced(true);
    const Habit read = made(QStringLiteral("Read"));
    (void)loadedHabits();
    habits::TodayHabitsSection &today = openToday();
    tapRing(0);
    EXPECT_FALSE(today.isCollapsing(read.id));
    ASSERT_TRUE(waitUntil([&] { return today.shownTitles().isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return serverRecords(read.id).size() == 1u; }));
}

TEST_F(TodayHabitsOnServer, ALongPressSkipsOnlyASkippableHabit)
{
    const TwoHabits two = skippableAndQuit();
    const Habit &read = two.read;
    const Habit &smoking = two.smoking;
    habits::HabitListView *list = m_today->list();
    // Presses in the middle of a row for 100 ms longer than the platform's press-and-hold time,
    // then lets go. The interval is asked for and not written down, so the hold stays long enough
    // under other settings.
    const auto hold = [&](int row) {
        const QPoint at = list->visualRect(list->rows()->index(row)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 100);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
    };
    const int quitRow = list->rows()->rowOf(smoking.id);
    // The quit habit comes first on purpose. With no toast up yet, an empty text proves that
    // nothing happened; after Read's skip the text would already be filled.
    hold(quitRow);
    QTest::qWait(300);
    EXPECT_EQ(toastText(), QString()) << "a quit habit has no skip";
    hold(list->rows()->rowOf(read.id));
    EXPECT_EQ(toastText(), "Skipped Read");
    EXPECT_TRUE(waitUntil([&] { return serverHabit(read.id).todaySkipped == true; }));
}

TEST_F(HabitsScreenOnServer, OnlyACompletingTapBurstsAndOnlyRoundItsOwnRing)
{
    const Habit read = made(QStringLiteral("Read"));
    const Habit water = made(QStringLiteral("Water"), true, 8);
    const Habit walk = made(QStringLiteral("Walk"));
    habits::HabitsScreen &screen = openScreen();
    habits::HabitListView *list = screen.list();
    habits::HabitRingMotion *motion = list->motion();
    // A tap adds one to a measurable habit, so Water goes to 1 of 8 and is not complete.
    list->tapRingAt(list->rows()->rowOf(water.id));
    EXPECT_FALSE(motion->burstOf(water.id)) << "one of eight does not complete";
    list->tapRingAt(list->rows()->rowOf(read.id));
    // The burst begins within the tap, so it is checked without a wait. That also gives weight to
    // the checks that expect none right after a tap.
    ASSERT_TRUE(motion->burstOf(read.id));
    EXPECT_FALSE(motion->burstOf(walk.id));
    EXPECT_EQ(motion->bursting(), QList<QString>{read.id});
    // It spreads past the row's ring, over the rows beside it, and ends.
    const QRect row = list->visualRect(list->rows()->index(list->rows()->rowOf(read.id)));
    // The burst's area must reach at least 8 pixels past the ring on every side. Read was made
    // first, so its ring is that of row 0.
    EXPECT_TRUE(list->delegate()->burstRect(row).contains(list->ringRect(0).adjusted(-8, -8, 8, 8)));
    EXPECT_TRUE(waitUntil([&] { return !motion->burstOf(read.id); }));
    {
        // Animations are off for this block alone. By now Read's burst has ended, so it cannot be
        // mistaken for one of Walk's.
        const toolkit::motion::ReducedMotionScope reduced(true);
        // Lets Read's check-in arrive in the client's list before Walk is tapped.
        ASSERT_TRUE(waitUntil([&] { return listed(read.id)->todayValue == 1.0; }));
        list->tapRingAt(list->rows()->rowOf(walk.id));
        EXPECT_FALSE(motion->burstOf(walk.id)) << "no burst with animations off";
        EXPECT_TRUE(waitUntil([&] { return serverHabit(walk.id).todayValue == 1.0; })) << "the check-in still goes";
    }
}

TEST_F(HabitsScreenOnServer, ThePanelsRingBurstsWhenItsTapCompletes)
{
    const Habit read = made(QStringLiteral("Read"));
    const Habit water = made(QStringLiteral("Water"), true, 8);
    (void)loadedHabits();
    // Owns both panels, which are its children, and goes at the end of the test body, before
    // TearDown takes window() apart.
    auto host = std::make_unique<QWidget>();
    auto *panel = new habits::HabitCheckinPanel(window(), *listed(water.id), host.get());
    auto *done = new habits::HabitCheckinPanel(window(), *listed(read.id), host.get());
    auto *column = new QVBoxLayout(host.get());
    column->addWidget(panel);
    column->addWidget(done);
    host->show();
    const auto tap = [](habits::HabitCheckinPanel *p) {
        QTest::mouseClick(p->ring(), Qt::LeftButton, {}, p->ring()->rect().center());
    };
    tap(panel);
    // Both counts are read straight after the tap. burstsStarted() counts the starts, so it does
    // not matter whether a burst is still running.
    EXPECT_EQ(panel->burst()->burstsStarted(), 0) << "one of eight";
    tap(done);
    EXPECT_EQ(done->burst()->burstsStarted(), 1);
    EXPECT_EQ(done->burst()->child(), done->ring());
    EXPECT_TRUE(waitUntil([&] { return serverHabit(read.id).todayValue == 1.0; }));
}

TEST_F(TodayHabitsOnServer, APullToTheRightSkipsOnlyASkippableHabit)
{
    const TwoHabits two = skippableAndQuit();
    const Habit &read = two.read;
    const Habit &smoking = two.smoking;
    habits::HabitListView *list = m_today->list();
    // Created once for the whole process, so running the test again does not register another
    // touch device.
    static QPointingDevice *finger = QTest::createTouchDevice();
    // Whether the left button is down after the last event sent; it supplies the buttons of the
    // next move.
    bool held = false;
    // Mouse events are built by hand because they have to name the device they come from, a finger
    // or the mouse. `button` is what changed and `buttons` what is down afterwards: Left and Left
    // for the press, none and Left for a move, Left and none for the release.
    const auto send = [&](QEvent::Type type, QPoint pos, const QPointingDevice *device) {
        QMouseEvent event(type, pos, list->viewport()->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonPress || (type == QEvent::MouseMove && held) ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier, device);
        // The press sets it, a move keeps it and the release clears it. The event above has been
        // built by then and used the value from before.
        held = type == QEvent::MouseButtonPress || (held && type == QEvent::MouseMove);
        QApplication::sendEvent(list->viewport(), &event);
    };
    // Pulled `by` pixels to the right in small steps; the largest offset shown on the way.
    const auto pull = [&](const QString &id, int by, const QPointingDevice *device) {
        // Starts 60 pixels left of the row's centre, so a pull of 120 ends 60 pixels right of it,
        // still inside the 600-pixel section. The row is looked up by id, which leaves the order
        // of the two habits open.
        const QPoint at = list->visualRect(list->rows()->index(list->rows()->rowOf(id))).center() - QPoint(60, 0);
        send(QEvent::MouseButtonPress, at, device);
        qreal most = 0;
        // Steps of 10 pixels: 6 moves for a pull of 60 and 12 for one of 120. The offset is read
        // after each, because it is back at 0 once the finger is lifted.
        for (int x = 10; x <= by; x += 10) {
            send(QEvent::MouseMove, at + QPoint(x, 0), device);
            most = std::max(most, list->swipeOffset());
        }
        send(QEvent::MouseButtonRelease, at + QPoint(by, 0), device);
        EXPECT_EQ(list->swipeOffset(), 0.0) << "springs back";
        return most;
    };
    EXPECT_EQ(pull(smoking.id, 120, finger), 0.0) << "a quit habit's row does not move";
    EXPECT_EQ(pull(read.id, 120, QPointingDevice::primaryPointingDevice()), 0.0) << "a mouse never swipes";
    EXPECT_GT(pull(read.id, 60, finger), 0.0) << "short of the trigger distance";
    // The three pulls so far must leave no toast, so one that came late gets 200 ms to show. The
    // pull that does skip comes last, since its toast would hide the answer.
    QTest::qWait(200);
    EXPECT_EQ(toastText(), QString()) << "nothing skipped: quit, mouse, too short";
    EXPECT_GE(pull(read.id, 120, finger), 80.0);
    EXPECT_EQ(toastText(), "Skipped Read");
    EXPECT_TRUE(waitUntil([&] { return serverHabit(read.id).todaySkipped == true; }));
    EXPECT_FALSE(serverHabit(smoking.id).todaySkipped.value_or(false));
}

TEST_F(TodayHabitsOnServer, AFoldCarriesOnInASectionBuiltAgain)
{
    const Habit read = made(QStringLiteral("Read"));
    const Habit walk = made(QStringLiteral("Walk"));
    (void)loadedHabits();
    // A pointer and not a reference, because openToday() replaces the section twice below and this
    // has to follow it.
    habits::TodayHabitsSection *today = &openToday();
    tapRing(0);
    // Into the fold, then Today builds its slot again.
    ASSERT_TRUE(waitUntil([&] { return today->list()->rows()->collapseOf(read.id) > 0; }, std::chrono::seconds(2)));
    // Destroys the section in the middle of its fold. For the new one to go on, the fold has to be
    // kept outside the widget, in the provider checked further down.
    today = &openToday();
    EXPECT_TRUE(today->isCollapsing(read.id)) << "still taking no taps";
    tapRing(today->list()->rows()->rowOf(read.id));
    // The greatest fold value seen in the new section. Its model is asked as long as the row is
    // there; rowOf() gives a negative number once it is gone.
    double seen = 0;
    ASSERT_TRUE(waitUntil([&] {
        if (today->list()->rows()->rowOf(read.id) >= 0)
            seen = std::max(seen, today->list()->rows()->collapseOf(read.id));
        return today->shownTitles() == QStringList{"Walk"};
    }));
    EXPECT_GT(seen, 0.0) << "the new section went on folding the row";
    EXPECT_EQ(serverRecords(read.id).size(), 1u) << "the tap on the new section sent nothing";
    // A finished fold leaves no entry behind, or the habit would still count as folding in the
    // next section.
    EXPECT_TRUE(window().read(habits::todayHabitFoldsProvider).isEmpty());

    // A refused check-in opens the row again in whichever section is shown.
    refuseNext("POST", "/habits/" + walk.id + "/checkin", 422);
    // Read has left, so Walk is row 0 now.
    tapRing(0);
    ASSERT_TRUE(waitUntil([&] { return today->list()->rows()->collapseOf(walk.id) > 0; }, std::chrono::seconds(2)));
    // Rebuilt once more while the refused check-in is folding its row, so the refusal has to reach
    // a section that did not send the request.
    today = &openToday();
    ASSERT_TRUE(waitUntil([&] { return toastText() == "Couldn't check in Walk"; }));
    ASSERT_TRUE(waitUntil([&] { return window().read(habits::todayHabitFoldsProvider).isEmpty(); }));
    EXPECT_EQ(today->shownTitles(), QStringList{"Walk"});
    EXPECT_EQ(today->list()->rows()->collapseOf(walk.id), 0.0) << "opened again";
    EXPECT_FALSE(today->isCollapsing(walk.id));
}

// ---- the habit's page ---------------------------------------------------------------------

TEST_F(HabitsScreenOnServer, TheRoutePageForEachStateOfItsHabit)
{
    const Habit water = made(QStringLiteral("Water"), true, 8);
    (void)loadedHabits();
    // The list is loaded already, so the page finds its habit while it is being built and needs no
    // wait.
    habits::HabitRoutePage page(window(), water.id);
    ASSERT_EQ(page.shown(), habits::HabitRoutePage::Shown::habit);
    // A measurable habit offers a step and an amount before the skip; the plain habit in the next
    // test offers the skip alone.
    EXPECT_EQ(page.panel()->actionLabels(), (QStringList{"Add one", "Log amount…", "Skip today"}));
    EXPECT_EQ(page.panel()->statusText(), "0 / 8");

    // No habit has this id. The page must still show the pending deletion and not report the habit
    // as missing.
    window().notifier(tasks::pendingDeleteIdsProvider).add(QStringLiteral("gone"));
    habits::HabitRoutePage deleting(window(), QStringLiteral("gone"));
    EXPECT_EQ(deleting.shown(), habits::HabitRoutePage::Shown::pendingDelete);
    // A new id that neither the client nor the server knows. This state is waited for, unlike the
    // two before it.
    habits::HabitRoutePage missing(window(), newId());
    EXPECT_TRUE(waitUntil([&] { return missing.shown() == habits::HabitRoutePage::Shown::missing; }));
    window().notifier(tasks::pendingDeleteIdsProvider).remove(QStringLiteral("gone"));
}

TEST_F(HabitsScreenOnServer, ThePanelOffersSkipAndUndoSkipByTheHabit)
{
    const Habit read = made(QStringLiteral("Read"));
    (void)loadedHabits();
    // The panel gets a copy of the habit. After each mutation below, the test hands it the current
    // one with setHabit() before reading its texts again.
    habits::HabitCheckinPanel panel(window(), *listed(read.id));
    EXPECT_EQ(panel.actionLabels(), QStringList{"Skip today"});
    EXPECT_EQ(panel.ring()->width(), 112);
    (void)runTask(mutations().skip(read.id));
    panel.setHabit(*listed(read.id));
    EXPECT_EQ(panel.statusText(), "Skipped today");
    EXPECT_EQ(panel.actionLabels(), QStringList{"Undo skip"});
    (void)runTask(mutations().undoCheckIn(read.id));
    (void)runTask(mutations().checkIn(read.id));
    panel.setHabit(*listed(read.id));
    EXPECT_TRUE(panel.actionLabels().isEmpty()) << "done today: no skip";
}

// ---- archived habits ----------------------------------------------------------------------

TEST_F(HabitsScreenOnServer, ArchivedHabitsAreRestoredOrDeletedAfterTheQuestion)
{
    const Habit old = made(QStringLiteral("Old"));
    const Habit older = made(QStringLiteral("Older"));
    runTask(repository()->archiveHabit(older.id));
    runTask(repository()->archiveHabit(old.id));
    (void)runTask(habitList().refreshSilently());
    auto page = std::make_unique<habits::HabitArchivePage>(window());
    page->resize(700, 500);
    page->show();
    ASSERT_TRUE(waitUntil([&] { return page->shownTitles().size() == 2; }));
    // The click goes to the restore part of Old's row, found by its title, so the test does not
    // depend on how the archive orders its two habits.
    QTest::mouseClick(page->list()->viewport(), Qt::LeftButton, {},
                      page->partRect(page->shownTitles().indexOf(QStringLiteral("Old")), habits::HabitArchivePage::Part::restore).center());
    ASSERT_TRUE(waitUntil([&] { return !serverHabit(old.id).archivedAt; }));
    ASSERT_TRUE(waitUntil([&] { return page->shownTitles() == QStringList{"Older"}; }));
    // After the restore, Older is row 0. The call asks first and returns without an answer, so the
    // open question has to be found next.
    page->remove(0);
    overlay::Surface *question = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The question may sit in any window, so the open overlay surface is searched for under
        // all top-level widgets.
        for (QWidget *w : QApplication::topLevelWidgets())
            for (auto *surface : w->findChildren<overlay::Surface *>())
                if (surface->isOpen())
                    question = surface;
        return question != nullptr;
    }));
    // Both habits are still there, Old restored and Older archived, since this request lists
    // archived habits too.
    EXPECT_EQ(send("GET", "/habits")["habits"].size(), 2u) << "nothing before the answer";
    // Closing the surface with true gives the confirming answer without a click on its button.
    question->close(QVariant(true));
    EXPECT_TRUE(waitUntil([&] { return send("GET", "/habits")["habits"].size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return page->shownTitles().isEmpty(); }));
}

// ---- the editor ---------------------------------------------------------------------------

TEST_F(HabitsScreenOnServer, NewHabitFocusesTheTitleAndAnInvalidFormSendsNothing)
{
    (void)loadedHabits();
    habits::HabitEditor *editor = openEditor();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(waitUntil([&] { return editor->titleField()->hasFocus(); }));
    QTest::keyClick(editor->titleField(), Qt::Key_Return);
    EXPECT_EQ(toastText(), "Give your habit a name");
    EXPECT_FALSE(editor->isSaving());
    type(editor->titleField(), QStringLiteral("Water"));
    editor->change([](habits::HabitForm &f) { f.isMeasurable = true; });
    EXPECT_TRUE(editor->targetField()->isVisible());
    QTest::keyClick(editor->titleField(), Qt::Key_Return);
    EXPECT_EQ(toastText(), "Enter a target greater than 0");
    type(editor->targetField(), QStringLiteral("8"));
    // With the switch off again the target is no longer checked, and the form keeps the 8 in case
    // it is turned back on.
    editor->change([](habits::HabitForm &f) { f.isMeasurable = false; });
    EXPECT_FALSE(editor->targetField()->isVisible());
    EXPECT_EQ(editor->form().target, "8") << "hidden, not lost";
    // Two Enters: one save.
    QTest::keyClick(editor->titleField(), Qt::Key_Return);
    QTest::keyClick(editor->titleField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return send("GET", "/habits")["habits"].size() == 1; }));
    // Gives a second create request time to arrive, so that the count on the next line would show
    // it.
    QTest::qWait(300);
    EXPECT_EQ(send("GET", "/habits")["habits"].size(), 1u);
    // A saved new habit must leave no draft, or the next new habit would open with this one's
    // text.
    EXPECT_TRUE(window().notifier(overlay::habitEditorDraftsProvider).state().isEmpty());
}

TEST_F(HabitsScreenOnServer, ATitleEditSendsTheHabitsStoredValuesBack)
{
    // The targets set below, 2.25 for Water and 45 times a week for Gym, are ones that a form
    // could round or cap. If it did, the title edit would change them without anyone asking.
    const Habit water = made(QStringLiteral("Water"), true, 1);
    const Habit gym = made(QStringLiteral("Gym"));
    (void)send("PUT", "/habits/" + water.id, Json{{"period_target", 2.25}, {"expected_version", water.version}});
    (void)send("PUT", "/habits/" + gym.id,
               Json{{"schedule_type", "times_per_period"}, {"period", "week"}, {"period_target", 45},
                    {"expected_version", gym.version}});
    (void)runTask(habitList().refreshSilently());
    for (const QString &id : {water.id, gym.id}) {
        // Taken after the refresh, so it carries the values and the version left by the requests
        // above, and the save meets no conflict.
        const Habit before = *listed(id);
        habits::HabitEditor *editor = openEditor(before);
        ASSERT_TRUE(editor);
        EXPECT_FALSE(editor->titleField()->hasFocus()) << "an edit does not take the focus";
        type(editor->titleField(), before.title + QStringLiteral(" daily"));
        editor->save();
        ASSERT_TRUE(waitUntil([&] { return serverHabit(id).title == before.title + QStringLiteral(" daily"); }));
        const Habit after = serverHabit(id);
        EXPECT_EQ(after.periodTarget, before.periodTarget) << before.title.toStdString();
        EXPECT_EQ(after.scheduleType, before.scheduleType);
        EXPECT_EQ(after.period, before.period);
        // Lets the first editor close before the loop opens the next one in the same host, where
        // openEditor() takes a visible editor it finds.
        QTest::qWait(300);
    }
}

TEST_F(HabitsScreenOnServer, AfterAConflictTheSecondSaveGoesThroughWithWhatWasTyped)
{
    const Habit read = made(QStringLiteral("Read"));
    (void)loadedHabits();
    // The editor opens with the version of this moment. The change sent to the server right after
    // makes that version outdated, so the first save must be refused.
    habits::HabitEditor *editor = openEditor(*listed(read.id));
    ASSERT_TRUE(editor);
    // Another device changes it meanwhile.
    (void)send("PUT", "/habits/" + read.id, Json{{"color", "#6B9DAE"}, {"expected_version", read.version}});
    type(editor->titleField(), QStringLiteral("Read more"));
    editor->save();
    ASSERT_TRUE(waitUntil([&] {
        return toastText() == "This habit was updated since you opened it, refreshed. Review and save again.";
    }));
    EXPECT_FALSE(editor->isSaving());
    EXPECT_EQ(editor->titleField()->text(), "Read more");
    // Saved again without typing anything or opening the editor anew, so the refresh after the
    // conflict has to have given it the new version.
    editor->save();
    EXPECT_TRUE(waitUntil([&] { return serverHabit(read.id).title == "Read more"; }));
}

TEST_F(HabitsScreenOnServer, DraftsComeBackOnReopenAndGoWithTheSignOut)
{
    const Habit read = made(QStringLiteral("Read"));
    (void)loadedHabits();
    habits::HabitEditor *editor = openEditor(*listed(read.id));
    ASSERT_TRUE(editor);
    type(editor->titleField(), QStringLiteral("Read daily"));
    closeEditor(editor);
    editor = openEditor(*listed(read.id));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->titleField()->text(), "Read daily");
    // Typing the stored title back leaves nothing that differs from the habit, so the draft has to
    // go and not be kept as an edit without changes.
    type(editor->titleField(), QStringLiteral("Read"));
    closeEditor(editor);
    EXPECT_FALSE(window().notifier(overlay::habitEditorDraftsProvider).draftOf(read.id)) << "back as it was";

    editor = openEditor();
    type(editor->titleField(), QStringLiteral("Half a habit"));
    closeEditor(editor);
    // Without a habit there is no id to keep the draft under, so one unsaved new habit is found
    // again by the next one opened.
    editor = openEditor();
    EXPECT_EQ(editor->titleField()->text(), "Half a habit") << "new habits share \"new\"";
    closeEditor(editor);
    // The part of a sign-out that clears the user's data, called directly. Half a habit is still
    // stored as a draft at this point, so an empty title afterwards shows that it was cleared.
    auth::resetUserDataUnits(window(), *m_prefs);
    editor = openEditor();
    EXPECT_EQ(editor->titleField()->text(), QString());
    closeEditor(editor);
}

// ---- renders ------------------------------------------------------------------------------

TEST_F(HabitsScreenOnServer, RendersTheListTheEmptyStateAndTheEditor)
{
    const auto settle = [] { QTest::qWait(500); };
    // Has to come before any habit is made, because the empty state shows on an account without
    // habits.
    screen_shots::renderInBothThemes(
        "habits/habits_empty", QSize(1000, 600),
        [&](QWidget *w) { w->layout()->addWidget(new habits::HabitsScreen(window(), w)); }, settle);

    const Habit read = made(QStringLiteral("Read before bed"));
    Habit water = made(QStringLiteral("Drink water"), true, 8);
    (void)send("PUT", "/habits/" + water.id, Json{{"unit", "glasses"}, {"color", "#6B9DAE"}, {"icon", "water"},
                                                  {"expected_version", water.version}});
    // A limit of 2 with 3 logged below, so the list also draws an at-most habit that is over its
    // limit. Water, with 3 of 8, is the unfinished one.
    const Habit sugar = made(QStringLiteral("Less sugar"), true, 2);
    (void)send("PUT", "/habits/" + sugar.id, Json{{"goal_direction", "at_most"}, {"unit", "servings"},
                                                  {"expected_version", sugar.version}});
    const Habit smoking = made(QStringLiteral("No smoking"), false, 0);
    (void)send("PUT", "/habits/" + smoking.id, Json{{"goal_direction", "at_most"}, {"period_target", 0},
                                                    {"expected_version", smoking.version}});
    const Habit gym = made(QStringLiteral("Gym, three times a week with a long title that has to be cut"));
    (void)send("PUT", "/habits/" + gym.id, Json{{"schedule_type", "times_per_period"}, {"period", "week"},
                                                {"period_target", 3}, {"allow_multiple_per_day", true},
                                                {"expected_version", gym.version}});
    (void)runTask(repository()->checkIn(read.id, {}, kToday));
    (void)runTask(repository()->checkIn(water.id, amount(3), kToday));
    (void)runTask(repository()->checkIn(sugar.id, amount(3), kToday));
    (void)runTask(repository()->checkIn(gym.id, {}, kToday));
    (void)runTask(habitList().refreshSilently());
    for (const QSize size : {QSize(560, 700), QSize(1000, 700), QSize(1280, 800)})
        screen_shots::renderInBothThemes(
            QStringLiteral("habits/habits_list_%1").arg(size.width()), size,
            [&](QWidget *w) { w->layout()->addWidget(new habits::HabitsScreen(window(), w)); }, settle);

    // Draws a new habit's editor after `set` has brought its form into the wanted state. The
    // editor is placed straight into the render's window, without an overlay surface round it.
    const auto editorShot = [&](const QString &name, std::function<void(habits::HabitEditor &)> set) {
        screen_shots::renderInBothThemes(
            QStringLiteral("habits/habit_editor_") + name, QSize(700, 1100),
            [&](QWidget *w) {
                auto *editor = new habits::HabitEditor(window(), std::nullopt, nullptr, w);
                w->layout()->addWidget(editor);
                set(*editor);
            },
            settle);
    };
    editorShot(QStringLiteral("new"), [](habits::HabitEditor &) {});
    editorShot(QStringLiteral("measurable_quit"), [](habits::HabitEditor &e) { e.applyTemplateNamed(QStringLiteral("Less sugar")); });
    editorShot(QStringLiteral("weekdays"), [](habits::HabitEditor &e) {
        e.change([](habits::HabitForm &f) {
            f.title = QStringLiteral("Stretch");
            f.scheduleChoice = QStringLiteral("weekdays");
            f.weekdays = {1, 3, 5};
        });
    });
    editorShot(QStringLiteral("times"), [](habits::HabitEditor &e) { e.applyTemplateNamed(QStringLiteral("Run")); });

    // Today: the due ones of them.
    screen_shots::renderInBothThemes(
        "habits/today_habits", QSize(600, 320),
        [&](QWidget *w) {
            w->layout()->addWidget(new habits::TodayHabitsSection(window(), false, [] {}, w));
            // The stretch takes up the spare height, so the section stays at the top at its own
            // size.
            qobject_cast<QVBoxLayout *>(w->layout())->addStretch(1);
        },
        settle);
    // A row pulled half way to its "Skip", and the list with the drop line under its first row.
    screen_shots::renderInBothThemes(
        "habits/today_habits_swiped", QSize(600, 320),
        [&](QWidget *w) {
            auto *today = new habits::TodayHabitsSection(window(), false, [] {}, w);
            w->layout()->addWidget(today);
            qobject_cast<QVBoxLayout *>(w->layout())->addStretch(1);
            // Takes the first habit that has a skip action, as a quit habit has none. The pulled
            // offset is set on the delegate directly, so the row holds still for the picture with
            // no touch events and no spring back.
            for (const Habit &shown : today->list()->rows()->habits())
                if (const auto skip = today->skipAction(shown)) {
                    today->list()->delegate()->setSwipe(shown.id, 96, skip);
                    break;
                }
        },
        settle);
    screen_shots::renderInBothThemes(
        "habits/habits_list_drop_line", QSize(1000, 700),
        [&](QWidget *w) {
            auto *screen = new habits::HabitsScreen(window(), w);
            w->layout()->addWidget(screen);
            // Runs when the event loop is next reached, after the screen has been put into its
            // layout; the wait in settle gives it that chance. With the screen as context, the
            // call is dropped if the screen is destroyed first. Gap 1 is the edge between the
            // first two rows.
            QTimer::singleShot(0, screen, [screen] { screen->setDropLine(1); });
        },
        settle);
    // Read is archived this late because the list and Today renders above still need it.
    runTask(repository()->archiveHabit(read.id));
    (void)runTask(habitList().refreshSilently());
    screen_shots::renderInBothThemes(
        "habits/archived_habits", QSize(800, 400),
        [&](QWidget *w) { w->layout()->addWidget(new habits::HabitArchivePage(window(), w)); }, settle);
    habits::HabitRoutePage *page = nullptr;
    screen_shots::renderInBothThemes(
        "habits/habit_page", QSize(700, 600),
        [&](QWidget *w) { w->layout()->addWidget(page = new habits::HabitRoutePage(window(), water.id, w)); }, settle);
}

} // namespace
