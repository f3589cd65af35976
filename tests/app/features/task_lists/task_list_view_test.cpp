// The painted list as a person meets it: rows entering one after the other (or at once with
// motion off), the exit collapse moving only what lies below, keys on the current row, what
// assistive technology finds, and the reorder gaps a dragged row may land in.
#include "app/components/overlay/ui/selection_control.h"
#include "app/features/organize/state/drop_model.h"
#include "app/features/task_lists/ui/list_page_header.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "tests/app/features/task_views/task_views_test_support.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QPointingDevice>
#include <QTest>
#include <gtest/gtest.h>

namespace task_list_view_test {

using task_lists::ItemKind;
using task_lists::ListItem;
using task_lists::RowHandle;
using task_lists::RowPart;
using task_lists::TaskListView;
using toolkit::time::FakeTime;

// One step of the fake clock in advance(), so animations are seen at frames 16 ms apart and every
// wait in these tests rounds up to a multiple of it.
constexpr auto kFrame = std::chrono::milliseconds(16);

// Builds t0, t1 and so on, each pointing at one shared RowList. With gaps, a gap item goes before
// the first row and after each one: rows(3, true) gives gap 0, t0, gap 1, t1, gap 2, t2, gap 3, so
// task i sits at item index 2i + 1. Without gaps the item index is the task number.
QList<ListItem> rows(int count, bool gaps = false, const QString &listKey = QStringLiteral("inbox"))
{
    // Shared by pointer, so every row and gap of one call refers to the same order of ids.
    auto list = std::make_shared<task_lists::RowList>();
    list->listKey = listKey;
    // All ids are filled in before any row is made, because the second loop reads them back to
    // name its tasks.
    for (int i = 0; i < count; ++i)
        list->ids << QStringLiteral("t%1").arg(i);
    QList<ListItem> items;
    if (gaps)
        items.append(ListItem::gap(list, 0));
    for (int i = 0; i < count; ++i) {
        models::Task t = task_views_testing::task(list->ids[i], i);
        t.title = QStringLiteral("Task %1").arg(i);
        task_lists::RowOptions options;
        options.position = i;
        options.list = list;
        options.reorderable = gaps;
        items.append(ListItem::taskRow(t, options));
        if (gaps)
            items.append(ListItem::gap(list, i + 1));
    }
    return items;
}

// The same rows whose gaps they carry themselves: one above each, one more below the last.
QList<ListItem> rowsCarryingGaps(int count)
{
    // Starting from the version with gap items gives the same tasks, list and reorderable flag, so
    // the two forms differ only in where the gaps live.
    QList<ListItem> items = rows(count, true);
    // The gap items must go before the numbering below, which relies on an item's index being its
    // row's place in the list.
    items.removeIf([](const ListItem &item) { return item.kind == ItemKind::gap; });
    for (int i = 0; i < items.size(); ++i) {
        items[i].gapIndex = i;
        items[i].gapAbove = true;
        // Only the last row has a gap below it, and that gap's number is its own gapIndex plus
        // one. Four rows therefore offer gaps 0 to 3 above them and gap 4 below t3, the same five
        // that rows(4, true) makes as items.
        items[i].gapBelow = i + 1 == items.size();
    }
    return items;
}

// Sets the flag only once the whole pause and collapse have been awaited. The handle is taken by
// value so that it lives in the coroutine's own frame, while the flag belongs to the caller and
// has to outlive the coroutine.
QCoro::Task<> waitForExit(RowHandle row, bool *done)
{
    QCoro::Task<> exiting = row.pauseThenExit();
    co_await std::move(exiting);
    *done = true;
}

// Gives each test a shown, empty list on a fake clock. Nothing in a test waits for real time:
// animations move when advance() is called, and tests that don't care about motion switch it off
// with a ReducedMotionScope.
class ListViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The view is made here and not as a plain member, so TearDown can destroy it while the
        // container and the clock it was used with still exist.
        view = std::make_unique<TaskListView>(container);
        // The fixed size matters to the tests of far-off items: 700 pixels of height is what
        // decides which rows count as near the view.
        view->resize(600, 700);
        view->show();
        QApplication::processEvents();
    }
    void TearDown() override { view.reset(); }

    // Steps frame by frame instead of in one jump, so that a ticker runs as often as it would on
    // screen. The total is rounded up to whole frames: 130 ms becomes 9 frames or 144 ms, and 90
    // ms becomes 6 frames or 96 ms. Keep that in mind when a check sits close to a duration.
    void advance(std::chrono::milliseconds by)
    {
        for (auto t = std::chrono::milliseconds(0); t < by; t += kFrame)
            time.advance(kFrame);
    }

    // Declared first, so it is constructed before the container and destroyed after it.
    FakeTime time;
    toolkit::state::Container container;
    std::unique_ptr<TaskListView> view;
};

TEST_F(ListViewTest, RowsEnterInTurnAndAllAtOnceWithMotionOff)
{
    view->setItems(rows(12));
    EXPECT_LT(view->frameOf(0).opacity, 0.05) << "nothing shows before the first frame";
    // Nine frames, 144 ms: early enough that the rows are still at different stages of their
    // entrance, which the comparison of row 0 with row 4 needs.
    advance(std::chrono::milliseconds(130));
    const qreal first = view->frameOf(0).opacity;
    const qreal fifth = view->frameOf(4).opacity;
    EXPECT_GT(first, fifth) << "row 0 is ahead of row 4";
    // The vertical offset rests at 0, so a value clearly below that would mean the row had
    // overshot its place.
    EXPECT_GT(view->frameOf(0).dy, -0.5);
    // Brings the total to 144 + 704 = 848 ms, by which time even the last of the twelve rows has
    // to be in place.
    advance(std::chrono::milliseconds(700));
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(view->frameOf(i).opacity, 1.0, 0.02) << i;
    EXPECT_FALSE(view->isAnimating()) << "the ticker stops once everything has settled";

    toolkit::motion::ReducedMotionScope still(true);
    QList<ListItem> fresh = rows(2);
    // New keys make these rows different from the twelve already settled, so full opacity and no
    // offset below can't simply be left over from them.
    for (ListItem &item : fresh)
        item.key += QStringLiteral("-new");
    view->setItems(fresh);
    // Checked without advancing the clock at all: with motion off the first state is already the
    // final one.
    EXPECT_DOUBLE_EQ(view->frameOf(0).opacity, 1.0);
    EXPECT_DOUBLE_EQ(view->frameOf(1).dy, 0.0);
}

TEST_F(ListViewTest, ExitCollapseMovesOnlyTheRowsBelow)
{
    // Motion is off while the rows are set, so the rectangles taken next are resting positions and
    // not those of rows still entering.
    toolkit::motion::ReducedMotionScope still(true);
    view->setItems(rows(6));
    const QRect above = view->itemRect(1);
    const QRect below = view->itemRect(4);
    const int height = view->itemRect(2).height();
    // Motion goes back on inside the scope, because the collapse has to run over time for its
    // middle to be seen.
    toolkit::motion::setReducedMotion(false);
    // Setting the items has already measured rows, so the count is cleared here to cover the
    // collapse alone.
    view->resetMeasureCount();
    view->beginCompleting(QStringLiteral("task:t2"));
    view->startExit(QStringLiteral("task:t2"));
    // Six frames, 96 ms, land in the middle of the collapse: the height must be neither zero nor
    // the full height.
    advance(std::chrono::milliseconds(90));
    EXPECT_GT(view->itemRect(2).height(), 0);
    EXPECT_LT(view->itemRect(2).height(), height);
    advance(std::chrono::milliseconds(200));
    EXPECT_EQ(view->itemRect(2).height(), 0);
    EXPECT_EQ(view->itemRect(1), above) << "rows above stay put";
    // Row 4 moves up by exactly the lost height. Row 3 between them keeps its own height and moves
    // along, so nothing else changes the distance.
    EXPECT_EQ(view->itemRect(4).top(), below.top() - height);
    EXPECT_EQ(view->measureCount(), 0) << "no row was measured again while it moved";
    // A finished collapse doesn't end the completing state. The row stays in the view at height 0,
    // still drawn as done, until it is given other items.
    EXPECT_TRUE(view->isCompleting(QStringLiteral("task:t2")));
    EXPECT_TRUE(view->motionOf(QStringLiteral("task:t2"))->checked) << "drawn done while completing";
}

TEST_F(ListViewTest, APauseThenTheCollapseThenTheRowIsGone)
{
    view->setItems(rows(3));
    // Lets the entrance finish first, so that what is seen from here on belongs to the completion
    // alone.
    advance(std::chrono::milliseconds(600));
    // A handle names its row by view and key and not by index, so it can be made for a key that no
    // row has, as the last check does.
    RowHandle row(view.get(), QStringLiteral("task:t1"));
    row.beginCompleting();
    row.burst();
    bool done = false;
    // Runs without being awaited, because this test has to move the clock itself while the
    // coroutine is waiting on it.
    toolkit::async::runDetached(waitForExit(row, &done), QStringLiteral("test"));
    // 19 frames make 304 ms, just inside the pause, so the row must still have its height.
    advance(std::chrono::milliseconds(300));
    EXPECT_GT(view->itemRect(1).height(), 0) << "the 320 ms pause first";
    EXPECT_GT(view->frameOf(1).burst, 0.0);
    // Another 224 ms bring the total to 528 ms, which leaves 208 ms after the pause for the
    // collapse.
    advance(std::chrono::milliseconds(220));
    EXPECT_EQ(view->itemRect(1).height(), 0);
    // Pending events are run before the flag is read, so a continuation that was posted to the
    // event loop still counts.
    QApplication::processEvents();
    EXPECT_TRUE(done);
    // A key without a row answers false, so a handle may outlast its row and still be asked.
    EXPECT_FALSE(RowHandle(view.get(), QStringLiteral("task:gone")).isShown());
}

TEST_F(ListViewTest, ARowUsedByKeyboardAlone)
{
    toolkit::motion::ReducedMotionScope still(true);
    // Every hook appends to this one list, so the comparison at the end checks the order of the
    // calls and that there were no extra ones, as well as their contents.
    QStringList events;
    task_lists::TaskListHooks hooks;
    hooks.open = [&](const models::Task &t, RowHandle) { events << QStringLiteral("open ") + t.id; };
    hooks.toggle = [&](const models::Task &t, RowHandle, bool) { events << QStringLiteral("toggle ") + t.id; };
    hooks.deleteTask = [&](const models::Task &t, RowHandle) { events << QStringLiteral("delete ") + t.id; };
    hooks.moveBy = [&](const ListItem &item, int d) { events << QStringLiteral("move %1 %2").arg(item.task->id).arg(d); };
    hooks.contextMenu = [&](const models::Task &t, RowHandle, QPoint) { events << QStringLiteral("menu ") + t.id; };
    hooks.renameCommitted = [&](const models::Task &t, RowHandle, QString title) {
        events << t.id + QStringLiteral(" is ") + title;
    };
    view->setHooks(hooks);
    // With gap items in between, the tasks sit at item indexes 1, 3 and 5, so moving by a single
    // index would land on a gap.
    view->setItems(rows(3, true));
    view->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QTest::keyClick(view.get(), Qt::Key_Down);
    EXPECT_EQ(view->currentKey(), QStringLiteral("task:t0")) << "the gaps are passed over";
    QTest::keyClick(view.get(), Qt::Key_Return);
    QTest::keyClick(view.get(), Qt::Key_Down);
    QTest::keyClick(view.get(), Qt::Key_Space);
    // The hook only records the request and moves nothing, so t1 stays current and the menu key
    // after it still refers to t1.
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(view.get(), Qt::Key_F10, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_End);
    QTest::keyClick(view.get(), Qt::Key_Delete);
    QTest::keyClick(view.get(), Qt::Key_Home);
    EXPECT_EQ(view->currentKey(), QStringLiteral("task:t0"));
    QTest::keyClick(view.get(), Qt::Key_F2);
    // Events are run before the editor is asked for, here and in the Escape case below.
    QApplication::processEvents();
    ASSERT_TRUE(view->renameEditor());
    // The blanks at both ends must be gone from what the hook receives: the expected entry is "t0
    // is Renamed".
    view->renameEditor()->setText(QStringLiteral("  Renamed  "));
    QTest::keyClick(view->renameEditor(), Qt::Key_Return);
    EXPECT_FALSE(view->isRenaming());
    EXPECT_EQ(events, (QStringList{"open t0", "toggle t1", "move t1 1", "menu t1", "delete t2", "t0 is Renamed"}));

    // Escape leaves the title as it was.
    events.clear();
    // Committing the first rename leaves t0 current, so F2 opens the editor again without any
    // navigation.
    QTest::keyClick(view.get(), Qt::Key_F2);
    QApplication::processEvents();
    ASSERT_TRUE(view->renameEditor());
    QTest::keyClick(view->renameEditor(), Qt::Key_Escape);
    EXPECT_FALSE(view->isRenaming());
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ListViewTest, InSelectionModeKeysSelectAndNothingElse)
{
    toolkit::motion::ReducedMotionScope still(true);
    QStringList events;
    task_lists::TaskListHooks hooks;
    hooks.toggle = [&](const models::Task &t, RowHandle, bool) { events << QStringLiteral("toggle ") + t.id; };
    hooks.deleteTask = [&](const models::Task &t, RowHandle) { events << QStringLiteral("delete ") + t.id; };
    hooks.contextMenu = [&](const models::Task &t, RowHandle, QPoint) { events << QStringLiteral("menu ") + t.id; };
    hooks.renameCommitted = [&](const models::Task &, RowHandle, QString) { events << QStringLiteral("rename"); };
    // The held modifiers are recorded as a number, so the expected "select t0 0" also says that no
    // modifier was reported.
    hooks.selectionClick = [&](const ListItem &item, Qt::KeyboardModifiers held) {
        events << QStringLiteral("select %1 %2").arg(item.task->id).arg(int(held));
    };
    view->setHooks(hooks);
    QList<ListItem> items = rows(2);
    // Selection mode is a property of each row's options and not of the view, so it has to be set
    // on every item.
    for (ListItem &item : items)
        item.row.selectionMode = true;
    view->setItems(items);
    view->setFocus(Qt::TabFocusReason);
    // Moving to t0 must not select it, since nothing is expected for this key.
    QTest::keyClick(view.get(), Qt::Key_Down);
    // Each of these keys has a hook that would leave an entry, so silence here proves that
    // selection mode holds them back.
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_F2, Qt::Key_Menu})
        QTest::keyClick(view.get(), key);
    QTest::keyClick(view.get(), Qt::Key_Space);
    QTest::keyClick(view.get(), Qt::Key_Return);
    // A right click on the other row must neither open the menu nor select: the two entries
    // expected come from Space and Return, both on t0.
    QTest::mouseClick(view->viewport(), Qt::RightButton, {}, view->itemRect(1).center());
    EXPECT_EQ(events, (QStringList{"select t0 0", "select t0 0"}));
}

TEST_F(ListViewTest, ASelectedRowIsMarkedLikeTheSelectionControlNotLikeACompletedTask)
{
    toolkit::motion::ReducedMotionScope still(true);
    QList<ListItem> items = rows(2);
    // A copy, because the completed state goes into a new item built from the changed task and
    // changed options.
    models::Task done = *items[0].task;
    done.completedAt = toolkit::time::Timestamp::utc(2026, 1, 15, 9);
    task_lists::RowOptions completed = items[0].row;
    completed.completedRow = true;
    items[0] = ListItem::taskRow(done, completed);
    items[1].row.selectionMode = true;
    items[1].row.selected = true;
    view->setItems(items);
    // The control itself is the reference for the colour, so this test follows the theme and needs
    // no colour written down.
    overlay::SelectionControl control(true);
    control.show();
    QApplication::processEvents();
    const QImage shot = view->viewport()->grab().toImage();
    const QImage controlShot = control.grab().toImage();

    // Adds up the differences of the three channels, from 0 for equal colours to 765 for black
    // against white.
    auto distance = [](const QColor &a, const QColor &b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    // Inside each circle, clear of its check mark.
    const QPoint offMark(0, -6);
    const QColor completedFill = shot.pixelColor(view->partRect(0, RowPart::checkbox).center() + offMark);
    const QColor selectedFill = shot.pixelColor(view->partRect(1, RowPart::selectionCircle).center() + offMark);
    const QColor controlFill = controlShot.pixelColor(control.rect().center() + offMark);
    // The limits lie well apart, under 30 for the same look and over 120 for a different one, so
    // small differences in drawing don't decide the result.
    EXPECT_LT(distance(selectedFill, controlFill), 30)
        << selectedFill.name().toStdString() << " beside the control's " << controlFill.name().toStdString();
    EXPECT_GT(distance(completedFill, selectedFill), 120)
        << completedFill.name().toStdString() << " and " << selectedFill.name().toStdString();
}

// The left edges of the inked runs of columns across a widget as its list draws it, left to right.
QList<int> inkRunStarts(TaskListView &view, QWidget *widget)
{
    // Grabbing this part of the viewport, and not the widget alone, keeps the list's own drawing
    // behind the header in the picture.
    const QRect area(widget->mapTo(view.viewport(), QPoint()), widget->size());
    const QImage shot = view.viewport()->grab(area).toImage();
    // The top left pixel stands for the background, so it must not carry any ink itself.
    const QColor background = shot.pixelColor(0, 0);
    QList<int> starts;
    bool inRun = false;
    for (int x = 0; x < shot.width(); ++x) {
        bool inked = false;
        // One inked pixel is enough to mark a column, and the scan of that column stops there.
        for (int y = 0; y < shot.height() && !inked; ++y) {
            const QColor c = shot.pixelColor(x, y);
            inked = std::abs(c.red() - background.red()) + std::abs(c.green() - background.green())
                        + std::abs(c.blue() - background.blue())
                    > 90;
        }
        // Only the change from clear to inked counts as a start. Ink that reaches column 0 counts
        // too, since no run is open at the beginning.
        if (inked && !inRun)
            starts.append(x);
        inRun = inked;
    }
    return starts;
}

TEST_F(ListViewTest, AFixedHeaderAmongCollapsibleOnesStartsItsTitleWhereTheirsStart)
{
    toolkit::motion::ReducedMotionScope still(true);
    task_lists::HeaderInfo overdue;
    overdue.title = QStringLiteral("Overdue");
    overdue.collapsible = true;
    overdue.accent = true;
    task_lists::HeaderInfo today;
    today.title = QStringLiteral("Today");
    task_lists::HeaderInfo completed;
    completed.title = QStringLiteral("Completed");
    completed.collapsible = true;
    QList<ListItem> items{ListItem::headerItem(QStringLiteral("h:overdue"), overdue)};
    items.append(rows(1));
    items.append(ListItem::headerItem(QStringLiteral("h:today"), today));
    items.append(ListItem::headerItem(QStringLiteral("h:completed"), completed));
    view->setItems(items);
    QApplication::processEvents();

    QWidget *fixed = view->headerWidget(QStringLiteral("h:today"));
    QWidget *folding = view->headerWidget(QStringLiteral("h:completed"));
    ASSERT_NE(fixed, nullptr);
    ASSERT_NE(folding, nullptr);
    // Run starts are counted from each widget's own left edge, so they can only be compared if
    // both widgets begin at the same x.
    ASSERT_EQ(fixed->mapTo(view.get(), QPoint()).x(), folding->mapTo(view.get(), QPoint()).x());
    const QList<int> fixedInk = inkRunStarts(*view, fixed);
    const QList<int> foldingInk = inkRunStarts(*view, folding);
    ASSERT_GE(fixedInk.size(), 1);
    ASSERT_GE(foldingInk.size(), 2); // the chevron, then the title
    // The fixed header has no chevron, so its first run is already its title, while the other
    // header's title is the second run. Two pixels of slack allow for the different first letters,
    // T and C.
    EXPECT_NEAR(fixedInk[0], foldingInk[1], 2);
}

TEST_F(ListViewTest, AssistiveTechnologyFindsRowsAndTheirButtons)
{
    toolkit::motion::ReducedMotionScope still(true);
    QStringList events;
    task_lists::TaskListHooks hooks;
    hooks.open = [&](const models::Task &t, RowHandle) { events << QStringLiteral("open ") + t.id; };
    hooks.toggle = [&](const models::Task &t, RowHandle, bool) { events << QStringLiteral("toggle ") + t.id; };
    // The part is written as its enum value, and the expected entry is built from RowPart::more
    // the same way, so reordering the enum doesn't break the test.
    hooks.rowButton = [&](const models::Task &t, RowHandle, RowPart part, QRect) {
        events << QStringLiteral("button %1 %2").arg(t.id).arg(int(part));
    };
    view->setHooks(hooks);
    QList<ListItem> items = rows(2);
    models::Task low = *items[1].task;
    low.priority = models::TaskPriority::low;
    // Rebuilt through taskRow with the same options, so whatever the item derives from its task
    // also reflects the low priority.
    items[1] = ListItem::taskRow(low, items[1].row);
    view->setItems(items);
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 2);
    QAccessibleInterface *second = list->child(1);
    EXPECT_EQ(second->text(QAccessible::Name), QStringLiteral("Task: Task 1, Priority: Low, Not completed"));
    EXPECT_EQ(second->role(), QAccessible::ListItem);
    ASSERT_EQ(second->childCount(), 5) << "the checkbox and the four hover buttons";
    QAccessibleInterface *checkbox = second->child(0);
    EXPECT_EQ(checkbox->text(QAccessible::Name),
              QStringLiteral("Not completed task, low priority. Double tap to Mark as complete."));
    EXPECT_EQ(second->child(1)->text(QAccessible::Name), QStringLiteral("Set due date"));
    // The three presses take three different routes: the row itself opens the task, child 0
    // toggles it, and child 4 reports its row button.
    second->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    checkbox->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    second->child(4)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(events, (QStringList{"open t1", "toggle t1", QStringLiteral("button t1 %1").arg(int(RowPart::more))}));
}

TEST_F(ListViewTest, AClickTwiceOnTheCheckboxReachesItsOwnerTwiceAndTheRowGuards)
{
    toolkit::motion::ReducedMotionScope still(true);
    int toggles = 0;
    int completions = 0;
    task_lists::TaskListHooks hooks;
    // The owner's completion guards itself with the row, as the shared completion does.
    hooks.toggle = [&](const models::Task &, RowHandle row, bool) {
        ++toggles;
        if (row.isCompleting())
            return;
        ++completions;
        row.beginCompleting();
    };
    view->setHooks(hooks);
    view->setItems(rows(2));
    // Taken once for both clicks. That holds because the hook begins completing but never starts
    // the exit, so the row stays where it is.
    const QRect box = view->partRect(0, RowPart::checkbox);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(toggles, 2);
    EXPECT_EQ(completions, 1);
}

TEST_F(ListViewTest, GapsTakeARowButNotBesideItself)
{
    toolkit::motion::ReducedMotionScope still(true);
    // Gap items between the rows, or the rows carrying them: the same zones either way.
    std::vector<qsizetype> endDrops;
    for (const bool carried : {false, true}) {
        SCOPED_TRACE(carried ? "carried gaps" : "gap items");
        view->setItems(carried ? rowsCarryingGaps(4) : rows(4, true));
        // Looked up by key because the index depends on the form: 3 with gap items, 1 with carried
        // gaps.
        const int draggedAt = view->indexOfKey(QStringLiteral("task:t1"));
        models::Task dragged = *view->items()[draggedAt].task;
        const dragdrop::Payload payload(organize::DragPayload::ofTask(dragged));
        // Finds a point inside a numbered gap in either form. A gap item has its own rectangle; a
        // carried gap has none, so the point lies half a gap height above its row, or below the
        // last one. With four rows, gap 4 is found through t3, whose gapIndex 3 plus one matches.
        // An unknown number gives the point (0, 0).
        const auto gapAt = [&](int gapIndex) {
            for (int i = 0; i < view->items().size(); ++i) {
                const ListItem &item = view->items()[i];
                if (item.kind == ItemKind::gap && item.gapIndex == gapIndex)
                    return view->itemRect(i).center();
                const QRect row = view->itemRect(i);
                if (item.gapAbove && item.gapIndex == gapIndex)
                    return QPoint(row.center().x(), row.top() - TaskListView::kGapHeight / 2);
                if (item.gapBelow && item.gapIndex + 1 == gapIndex)
                    return QPoint(row.center().x(), row.bottom() + TaskListView::kGapHeight / 2);
            }
            return QPoint();
        };
        // t1 already lies between gaps 1 and 2, so dropping it into either would leave the order
        // as it is, and neither is offered as a target.
        EXPECT_FALSE(view->resolveAt(payload, gapAt(1))) << "directly above itself";
        EXPECT_FALSE(view->resolveAt(payload, gapAt(2))) << "directly below itself";
        EXPECT_TRUE(view->resolveAt(payload, gapAt(0)));
        // With carried gaps the point belongs to no item and the index is negative; with gap items
        // it finds the gap. In neither form may it find a row.
        const int onGap = view->itemAt(gapAt(0));
        EXPECT_TRUE(onGap < 0 || view->items()[onGap].kind == ItemKind::gap) << "a gap is no row";
        const auto hit = view->resolveAt(payload, gapAt(4));
        ASSERT_TRUE(hit);

        // Hovering grows the gap to the dragged row's height; leaving shrinks it again.
        const int rowHeight = view->itemRect(draggedAt).height();
        // Called directly with the resolved target, so the growth is checked without running a
        // real drag.
        view->hoverChanged(hit);
        EXPECT_EQ(view->hoveredGap(), int(hit->slot));
        EXPECT_NEAR(view->gapHeight(int(hit->slot)), rowHeight, 1);
        view->hoverChanged(std::nullopt);
        EXPECT_DOUBLE_EQ(view->gapHeight(int(hit->slot)), TaskListView::kGapHeight);

        // The row halves take the gaps beside them: the upper half of t3 lands before it.
        const QRect last = view->itemRect(view->indexOfKey(QStringLiteral("task:t3")));
        // A quarter of the way down is inside t3's upper half, so the point belongs to gap 3
        // although it lies on the row itself.
        const auto half = view->resolveAt(payload, QPoint(last.center().x(), last.top() + last.height() / 4));
        ASSERT_TRUE(half);
        EXPECT_EQ(view->gapItem(int(half->slot)).gapIndex, 3);

        // A drop hands the coordinator's change and the gap's list to the owner.
        std::optional<organize::DropAction> dropped;
        task_lists::TaskListHooks hooks;
        hooks.drop = [&](const models::Task &, const std::any &change, const task_lists::RowList &list) {
            // The change arrives as std::any, and this cast throws if it holds anything but a
            // DropAction.
            dropped = std::any_cast<organize::DropAction>(change);
            EXPECT_EQ(list.listKey, QStringLiteral("inbox"));
        };
        view->setHooks(hooks);
        view->dropped(payload, *hit);
        ASSERT_TRUE(dropped);
        const auto *reorder = dropped->as<organize::DropAction::Reorder>();
        ASSERT_TRUE(reorder);
        endDrops.push_back(reorder->index);
        // The drop hook captures a variable of this pass by reference, so it must be taken off the
        // view before that variable goes out of scope.
        view->setHooks({});
    }
    // Both entries exist here, because a failed ASSERT inside the loop would already have left the
    // test.
    EXPECT_EQ(endDrops[0], endDrops[1]) << "the gap below the last row lands where the last gap item does";
}

} // namespace task_list_view_test

namespace task_list_view_test {

TEST_F(ListViewTest, HeadersFarBelowAreMadeAsTheyComeNear)
{
    QList<ListItem> items;
    for (int i = 0; i < 300; ++i) {
        task_lists::HeaderInfo info;
        info.title = QStringLiteral("Day %1").arg(i);
        items.append(ListItem::headerItem(QStringLiteral("day:%1").arg(i), info));
    }
    view->setItems(items);
    QApplication::processEvents();
    EXPECT_TRUE(view->headerWidget(QStringLiteral("day:0")));
    EXPECT_FALSE(view->headerWidget(QStringLiteral("day:299"))) << "not made while far below the view";
    // Jumps straight to the end, so the headers in between are never scrolled through one by one.
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    for (int i = 0; i < 5; ++i) {
        // The maximum is read anew in each round, so if the length of the list changes while
        // headers are being made, the view still ends up at the bottom.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        QApplication::processEvents();
    }
    QWidget *last = view->headerWidget(QStringLiteral("day:299"));
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->isVisible());
    EXPECT_GT(last->height(), 0);
}

} // namespace task_list_view_test

namespace task_list_view_test {

// Makes n0, n1 and so on in one shared list. The ids are added while the rows are made, but the
// rows hold the list by pointer, so early rows see the later ids too. The options survive this
// function because the items keep the list alive.
QList<ListItem> noteRows(int count)
{
    auto list = std::make_shared<task_lists::RowList>();
    list->listKey = QStringLiteral("notes");
    QList<ListItem> items;
    for (int i = 0; i < count; ++i) {
        models::Note n;
        n.id = QStringLiteral("n%1").arg(i);
        n.title = QStringLiteral("Note %1").arg(i);
        list->ids << n.id;
        task_lists::RowOptions options;
        options.position = i;
        options.list = list;
        options.reorderable = true;
        items.append(ListItem::noteRow(n, options));
    }
    return items;
}

// Starts each test with two note cards at rest, and sends pointer events whose device can be
// chosen, because the view treats a finger, a pen and a mouse differently.
class NoteCardsTest : public ListViewTest {
protected:
    void SetUp() override
    {
        ListViewTest::SetUp();
        view->setItems(noteRows(2));
        // The entrance animation is over after these 800 ms, so what the tests see moving is the
        // hover or the press.
        advance(std::chrono::milliseconds(800));
    }
    // Builds an event with consistent button state. A move has no button of its own but reports
    // the left one as held between press and release; a release reports none held. Delivery is
    // synchronous, so the event may live on the stack and the effect can be checked straight
    // after.
    void send(QEvent::Type type, QPoint pos, const QPointingDevice *device)
    {
        QMouseEvent event(type, pos, view->viewport()->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonPress || (type == QEvent::MouseMove && m_held) ? Qt::LeftButton
                                                                                                  : Qt::NoButton,
                          Qt::NoModifier, device);
        // Updated after the event is built, so a press gets its button state from its type and
        // only later moves depend on this flag.
        if (type == QEvent::MouseButtonPress)
            m_held = true;
        if (type == QEvent::MouseButtonRelease)
            m_held = false;
        QApplication::sendEvent(view->viewport(), &event);
    }
    QPoint middleOf(int row) const { return view->itemRect(row).center(); }

    bool m_held = false;
};

TEST_F(NoteCardsTest, TheHandleAndMoreOptionsFadeWithTheHoverAndJumpWithoutMotion)
{
    const QPointingDevice *mouse = QPointingDevice::primaryPointingDevice();
    EXPECT_EQ(view->frameOf(0).reveal, 0.0) << "hidden at rest";
    send(QEvent::MouseMove, middleOf(0), mouse);
    // Four frames, 64 of the 150 ms, would be about 0.43 if the fade were linear. The wide limits
    // leave room for an easing curve.
    advance(std::chrono::milliseconds(64));
    const qreal part = view->frameOf(0).reveal;
    EXPECT_GT(part, 0.2);
    EXPECT_LT(part, 0.8) << "half way through its 150 ms";
    // 64 + 128 = 192 ms in all, past the end of the fade.
    advance(std::chrono::milliseconds(120));
    EXPECT_DOUBLE_EQ(view->frameOf(0).reveal, 1.0);

    // Over the next card: the first fades out while the second fades in.
    send(QEvent::MouseMove, middleOf(1), mouse);
    advance(std::chrono::milliseconds(64));
    EXPECT_GT(view->frameOf(0).reveal, 0.2);
    EXPECT_LT(view->frameOf(0).reveal, 0.8);
    EXPECT_GT(view->frameOf(1).reveal, 0.2);
    advance(std::chrono::milliseconds(120));
    EXPECT_DOUBLE_EQ(view->frameOf(0).reveal, 0.0);

    toolkit::motion::ReducedMotionScope still(true);
    send(QEvent::MouseMove, middleOf(0), mouse);
    // One microsecond is nothing against a 150 ms fade, so a value of exactly 1.0 or 0.0 can only
    // come from a jump.
    time.advance(std::chrono::microseconds(1));
    EXPECT_DOUBLE_EQ(view->frameOf(0).reveal, 1.0) << "reduced motion shows it at once";
    EXPECT_DOUBLE_EQ(view->frameOf(1).reveal, 0.0);
}

TEST_F(NoteCardsTest, AFingerOrAPenHeldOnACardLongPressesItAndAMouseNever)
{
    QStringList held;
    QList<QRect> menus;
    int opened = 0;
    task_lists::TaskListHooks hooks;
    hooks.openNote = [&](const models::Note &) { ++opened; };
    hooks.noteLongPress = [&](const models::Note &note, RowHandle) { held << note.id; };
    hooks.noteMenu = [&](const models::Note &, RowHandle, QRect anchor) { menus << anchor; };
    view->setHooks(hooks);
    // Static, so the device is made once and stays valid for as long as the test program may refer
    // to it.
    static QPointingDevice *finger = QTest::createTouchDevice();
    const QPointingDevice *mouse = QPointingDevice::primaryPointingDevice();

    send(QEvent::MouseButtonPress, middleOf(0), finger);
    advance(std::chrono::milliseconds(400));
    EXPECT_TRUE(held.isEmpty()) << "not before 500 ms";
    // 400 ms and another 128 ms make 528 ms, just past the limit.
    advance(std::chrono::milliseconds(120));
    EXPECT_EQ(held, QStringList{QStringLiteral("n0")});
    send(QEvent::MouseButtonRelease, middleOf(0), finger);
    EXPECT_EQ(opened, 0) << "the release after a long press is no tap";

    send(QEvent::MouseButtonPress, middleOf(1), mouse);
    // Held for 704 ms, longer than a finger needs for a long press, so only the kind of device can
    // account for the different result.
    advance(std::chrono::milliseconds(700));
    send(QEvent::MouseButtonRelease, middleOf(1), mouse);
    EXPECT_EQ(held.size(), 1) << "a mouse held down is a tap";
    EXPECT_EQ(opened, 1);

    // A finger that moves scrolls or swipes instead.
    send(QEvent::MouseButtonPress, middleOf(1), finger);
    // 14 pixels of movement must be enough to call off the long press, even though the finger then
    // stays down for another 704 ms.
    send(QEvent::MouseMove, middleOf(1) + QPoint(0, 14), finger);
    advance(std::chrono::milliseconds(700));
    send(QEvent::MouseButtonRelease, middleOf(1) + QPoint(0, 14), finger);
    EXPECT_EQ(held.size(), 1);
    // Remembered instead of assumed: this test doesn't settle whether the release after a move
    // opens the card, only that the pen's release further down adds nothing.
    const int tapped = opened;

    // Without a long-press action the hold opens the card's menu at the card.
    hooks.noteLongPress = nullptr;
    view->setHooks(hooks);
    static QPointingDevice pen(QStringLiteral("test pen"), 4242, QInputDevice::DeviceType::Stylus,
                               QPointingDevice::PointerType::Pen, QInputDevice::Capability::Position, 1, 3);
    send(QEvent::MouseButtonPress, middleOf(1), &pen);
    advance(std::chrono::milliseconds(520));
    send(QEvent::MouseButtonRelease, middleOf(1), &pen);
    ASSERT_EQ(menus.size(), 1);
    const QRect card = view->itemRect(1);
    // The menu's anchor is the whole card in screen coordinates, not the point where the pen
    // rests.
    EXPECT_EQ(menus.first(), QRect(view->viewport()->mapToGlobal(card.topLeft()), card.size()));
    EXPECT_EQ(opened, tapped) << "nor is the release after the menu opened";
}

TEST_F(NoteCardsTest, ACardNotLaidOutIsLifted400PixelsWide)
{
    // n0 at the top, then 60 spacers of 100 pixels, then n59: the last card begins more than 6000
    // pixels down in a view 700 pixels high.
    QList<ListItem> items = noteRows(1);
    for (int i = 0; i < 60; ++i)
        items.append(ListItem::space(QStringLiteral("space:%1").arg(i), 100));
    items.append(noteRows(60).last());
    view->setItems(items);
    const int far = view->indexOfKey(QStringLiteral("note:n59"));
    ASSERT_GE(far, 0);
    ASSERT_FALSE(view->geometryOf(far)) << "far below the view: not laid out";
    const QPixmap picture = view->liftedPicture(far);
    // A pixmap's width is in device pixels, so it is divided by the ratio to compare widths as the
    // layout counts them.
    EXPECT_EQ(picture.width() / picture.devicePixelRatio(), 400);
    EXPECT_EQ(view->liftedPicture(0).width() / view->liftedPicture(0).devicePixelRatio(),
              view->geometryOf(0)->width) << "a laid-out card is lifted at its row's width";
}

} // namespace task_list_view_test

namespace task_list_view_test {

// A part shown before it had a parent opened as a window of its own and took the activation from
// the main window: the keyboard went nowhere after opening Notes or Today.
TEST(ListPageHeaderWindows, AHeaderWithASubtitleOpensNoWindowOfItsOwn)
{
    // Every window shown while the header is made.
    struct WindowsShown : QObject {
        // A window without an object name still adds an empty entry, so the list being empty
        // really means that no window was shown.
        QStringList names;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // Show events of ordinary child widgets are expected and pass unnoticed; only a widget
            // that is a top-level window at that moment is recorded.
            if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
                names << watched->objectName();
            return false;
        }
    } shown;
    // Installed on the application, so it sees the events of all objects, and before the header is
    // made, since the constructor is what is being watched.
    qApp->installEventFilter(&shown);
    toolkit::state::Container container;
    task_lists::ListPageHeader::Inputs inputs;
    inputs.title = QStringLiteral("Notes");
    inputs.subtitle = QStringLiteral("3 notes");
    // The header itself is never shown here, so any window recorded must be one of its parts.
    task_lists::ListPageHeader header(container, inputs);
    // Also catches a show that was put off until the event loop runs.
    QApplication::processEvents();
    qApp->removeEventFilter(&shown);
    EXPECT_TRUE(shown.names.isEmpty()) << shown.names.join(',').toStdString();
}

} // namespace task_list_view_test
