// The project board over a real server: which columns show, the section order a dragged column
// asks for, the slots while a task is dragged, a card moved to another column, a card nudged by
// the board's edge, a slot drop in a sorted view, a section added from the board's end, the
// column's own header, the width the board takes and the ways a compact board turns its pages.

#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/paging/ui/board_column_strip.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/paging/ui/column_page_dots.h"
#include "app/features/organize/state/drag_session.h"
#include "app/features/organize/state/drop_coordinator.h"
#include "app/features/organize/state/section_options.h"
#include "app/features/projects/state/board_columns.h"
#include "app/features/projects/state/list_view_units.h"
#include "app/features/task_views/state/task_ordering.h"
#include "app/features/projects/ui/add_section_row.h"
#include "app/features/projects/ui/board_column.h"
#include "app/features/projects/ui/project_board_body.h"
#include "app/features/task_lists/ui/view_options_menu.h"
#include "tests/app/components/dragdrop/dragdrop_support.h"
#include "tests/app/features/projects/screens_test_support.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace project_board_test {

using namespace projects_test;
using projects::BoardColumn;
using projects::ProjectBoardBody;

// Tests the project board from its plain ordering and labelling functions up to mouse, wheel and
// touch input on real widgets. The first three tests need no window; the others share
// BoardOnServer, whose helpers open a board over the server's records and let it settle. openBoard
// loads the lists before it builds, so records made ahead of it are there from the start. Later
// changes reach the columns through a rebuild and the server through a request, so the tests
// flush, poll the columns and then poll the server for the same result.
TEST(SectionOrderAfterDrop, MovesTheDraggedSectionToTheSlot)
{
    struct Case {
        const char *name;
        QString dragged;
        qsizetype slot;
        // No value means that the drop changes nothing and no order is to be sent.
        std::optional<QStringList> order;
    };
    const QStringList abc{"A", "B", "C"};
    // Slots count the gaps of the list with the dragged section still in it, so three sections
    // have slots 0 to 3. A to slot 2: taking A out moves the target down to 1, which gives B, A,
    // C. Slots 0 and 1 both touch A and leave it in place.
    const Case cases[] = {
        {"C onto No Section (slot 0)", "C", 0, QStringList{"C", "A", "B"}},
        {"A onto the add column (after the last)", "A", 3, QStringList{"B", "C", "A"}},
        {"A onto B: its own next slot", "A", 1, std::nullopt},
        {"A onto its own slot", "A", 0, std::nullopt},
        {"A onto C", "A", 2, QStringList{"B", "A", "C"}},
        {"C onto A", "C", 0, QStringList{"C", "A", "B"}},
        {"B onto the end", "B", 3, QStringList{"A", "C", "B"}},
        {"a section not there", "D", 1, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(projects::sectionOrderAfterDrop(abc, c.dragged, c.slot), c.order);
    }
}

// The counts are open tasks without a section, completed ones without a section, and sections, in
// that order.
TEST(NoSectionColumn, ShowsForOpenOrCompletedUnsectionedTasksOrNoSections)
{
    // With no sections the column shows even without tasks; otherwise the board would have no task
    // column at all.
    EXPECT_TRUE(projects::showsNoSectionColumn(0, 0, 0));
    EXPECT_TRUE(projects::showsNoSectionColumn(2, 0, 3));
    EXPECT_TRUE(projects::showsNoSectionColumn(0, 1, 3));
    EXPECT_FALSE(projects::showsNoSectionColumn(0, 0, 3));
}

TEST(BoardColumnLabel, SaysTaskForOneAndTasksOtherwise)
{
    EXPECT_EQ(projects::boardColumnAccessibleName("Design", 1, false), "Design column, 1 task");
    // Zero takes the plural; only exactly one gives "task".
    EXPECT_EQ(projects::boardColumnAccessibleName("Design", 0, false), "Design column, 0 tasks");
    EXPECT_EQ(projects::boardColumnAccessibleName("Later", 2, true), "Later column, collapsed, 2 tasks");
}

// Opens boards in a hosted window and reads back what the server holds, so that a test can compare
// the shown state with the stored one.
class BoardOnServer : public ScreensOnServer {
protected:
    void SetUp() override
    {
        ScreensOnServer::SetUp();
        // The project screen tests expect a ProjectBoardBody as the screen's body, while the other
        // board tests construct one directly.
        projects::registerProjectBoard();
    }

    // The default width gives a wide board; the tests for the compact board pass 500. The board is
    // settled on return, so its column titles can be read at once.
    ProjectBoardBody *openBoard(const QString &projectId, int width = 1400)
    {
        loadAll();
        host(width, 700);
        auto *body = place(new ProjectBoardBody(window(), projectId));
        settleBoard(body);
        return body;
    }
    void settleBoard(ProjectBoardBody *body)
    {
        // Events and rebuilds can set each other off, so both are run in turn for a fixed number
        // of rounds.
        for (int i = 0; i < 4; ++i) {
            QApplication::processEvents();
            body->flushRebuild();
        }
    }
    // Waits until the board shows these column titles.
    bool showsColumns(ProjectBoardBody *body, const QStringList &titles)
    {
        // The flush is inside the condition, so each poll compares the titles of an up-to-date
        // board. The comparison covers the order as well as the set of columns.
        return waitUntil([&] {
            body->flushRebuild();
            return body->columnTitles() == titles;
        });
    }
    QStringList serverSectionOrder(const QString &projectId)
    {
        // The sort order comes first in the pair, so sorting the pairs gives the server's section
        // order, with the name deciding between equal values.
        QList<std::pair<qint64, QString>> rows;
        // The request returns sections of other projects too, hence the check of the project id.
        for (const Json &section : send("GET", "/sections"))
            if (section["project_id"] == text(projectId))
                rows.append({section["sort_order"].get<qint64>(), QString::fromStdString(section["name"].get<std::string>())});
        std::sort(rows.begin(), rows.end());
        QStringList names;
        for (const auto &row : rows)
            names.append(row.second);
        return names;
    }
    // An unknown task and a task without a section both give an empty string, so a comparison with
    // a real section id fails in either case.
    QString serverSectionOf(const QString &taskId)
    {
        const std::optional<Json> task = serverTask(taskId);
        if (!task || (*task)["section_id"].is_null())
            return {};
        return QString::fromStdString((*task)["section_id"].get<std::string>());
    }
    // A drop of `payload` on a column outside its slots, as the drag layer makes it.
    static void dropOn(BoardColumn *column, const organize::DragPayload &payload)
    {
        const dragdrop::Payload held(payload);
        const std::optional<dragdrop::DropHit> hit = column->resolveAt(held, QPoint(10, 10));
        // A fatal assertion leaves only this helper, not the calling test. It keeps the drop below
        // from using a hit that does not exist when the column refuses the payload.
        ASSERT_TRUE(hit.has_value());
        column->dropped(held, *hit);
    }
};

TEST_F(BoardOnServer, ColumnsFollowTheSectionsTheUnsectionedTasksAndTheFilter)
{
    // Made before the lists first load.
    const QString bare = makeProject("Bare");
    const QString site = makeProject("Site");
    const QString design = makeSection(site, "Design");
    const QString build = makeSection(site, "Build");
    makeServerTask("Logo", Json{{"project_id", text(site)}, {"section_id", text(design)}});
    const Task done = makeServerTask("Kick-off", Json{{"project_id", text(site)}});
    send("POST", "/tasks/" + done.id + "/complete");
    (void)completedTasks();

    // No sections, no tasks: "No Section" and the add column.
    ProjectBoardBody *board = openBoard(bare);
    EXPECT_EQ(board->columnTitles(), QStringList{"No Section"});
    // The add column is the strip's trailing widget and is not part of this count.
    EXPECT_EQ(board->strip()->columnCount(), 1);
    EXPECT_NE(board->strip()->trailing(), nullptr);
    EXPECT_NE(board->addSectionRow(), nullptr);

    // Every task in a section, completed ones hidden: no "No Section".
    board = openBoard(site);
    EXPECT_TRUE(showsColumns(board, {"Design", "Build"})) << board->columnTitles().join(",").toStdString();

    // Completed tasks shown, one of them without a section: the column comes back.
    setListPreference("show_completed_" + task_views::projectViewKey(site), true);
    // The board stays open here: changing the preference alone must bring the column back, and
    // changing it again must take it away.
    EXPECT_TRUE(showsColumns(board, {"No Section", "Design", "Build"}));
    setListPreference("show_completed_" + task_views::projectViewKey(site), false);
    EXPECT_TRUE(showsColumns(board, {"Design", "Build"}));

    // An unsectioned low-priority task hidden by a high filter keeps the column, empty.
    const Task sketch = makeServerTask("Sketch", Json{{"project_id", text(site)}, {"priority", "low"}});
    // The task was made straight on the server after the lists had loaded, so it is put into the
    // window's list by hand.
    window().notifier(tasks::tasksProvider).upsert(sketch);
    setListPreference("task_priority_filter_" + task_views::projectViewKey(site), QStringLiteral("high"));
    EXPECT_TRUE(showsColumns(board, {"No Section", "Design", "Build"}));
    // An empty optional stands for "No Section". The column stays because the hidden open task
    // still counts towards showing it, although the filter keeps the task out of the column's
    // cards.
    EXPECT_TRUE(board->columnOf(std::nullopt)->data().openTasks.isEmpty());
}

TEST_F(BoardOnServer, ADraggedColumnSendsTheSectionOrder)
{
    const QString site = makeProject("Site");
    makeSection(site, "A");
    makeSection(site, "B");
    makeSection(site, "C");
    // Gives the board its "No Section" column, which the first drop below needs as its target.
    makeServerTask("Loose", Json{{"project_id", text(site)}});
    ProjectBoardBody *board = openBoard(site);
    ASSERT_TRUE(showsColumns(board, {"No Section", "A", "B", "C"}));
    // Looks the section up again on each call, because every drop changes the records. An unknown
    // name gives an empty Section.
    auto sectionNamed = [&](const QString &name) {
        for (const Section &s : window().read(organize::projectSectionsOrEmptyProvider(site)))
            if (s.name == name)
                return s;
        return Section();
    };
    // A onto B's column changes nothing and is refused.
    EXPECT_FALSE(board->columnOf(sectionNamed("B").id)
                     ->resolveAt(dragdrop::Payload(organize::DragPayload::ofSection(sectionNamed("A"))), {})
                     .has_value());
    // C onto "No Section": first.
    dropOn(board->columnOf(std::nullopt), organize::DragPayload::ofSection(sectionNamed("C")));
    ASSERT_TRUE(showsColumns(board, {"No Section", "C", "A", "B"}));
    // The board already shows the new order at this point; the server is polled separately because
    // its answer comes later.
    EXPECT_TRUE(waitUntil([&] { return serverSectionOrder(site) == QStringList{"C", "A", "B"}; }))
        << serverSectionOrder(site).join(",").toStdString();
    // C onto the add column: last.
    auto *add = dynamic_cast<projects::AddSectionColumn *>(board->strip()->trailing());
    ASSERT_NE(add, nullptr);
    const dragdrop::Payload c(organize::DragPayload::ofSection(sectionNamed("C")));
    // The add column takes the drop as the slot after the last section: C out of C, A, B goes to
    // slot 3, which gives A, B, C.
    const std::optional<dragdrop::DropHit> hit = add->resolveAt(c, {});
    ASSERT_TRUE(hit.has_value());
    add->dropped(c, *hit);
    EXPECT_TRUE(showsColumns(board, {"No Section", "A", "B", "C"}));
    EXPECT_TRUE(waitUntil([&] { return serverSectionOrder(site) == QStringList{"A", "B", "C"}; }));
}

TEST_F(BoardOnServer, ACardDroppedOnAnotherColumnMovesThereAndStaysAfterARefresh)
{
    const QString site = makeProject("Site");
    const QString design = makeSection(site, "Design");
    const QString build = makeSection(site, "Build");
    const Task logo = makeServerTask("Logo", Json{{"project_id", text(site)}, {"section_id", text(design)}});
    ProjectBoardBody *board = openBoard(site);
    ASSERT_TRUE(showsColumns(board, {"Design", "Build"}));
    BoardColumn *target = board->columnOf(build);
    // Its own column refuses it outside the slots.
    EXPECT_FALSE(board->columnOf(design)
                     ->resolveAt(dragdrop::Payload(organize::DragPayload::ofTask(logo)), {})
                     .has_value());
    dropOn(target, organize::DragPayload::ofTask(logo));
    // Waits for the move to be stored before the refresh; fetching earlier could bring back the
    // old section.
    EXPECT_TRUE(waitUntil([&] { return serverSectionOf(logo.id) == build; }));
    // Fetched again from the server, as a refresh does.
    (void)runTask(window().notifier(tasks::tasksProvider).refreshSilently());
    // The column is looked up anew in each poll rather than kept in a variable across rebuilds.
    EXPECT_TRUE(waitUntil([&] {
        board->flushRebuild();
        const QList<Task> shown = board->columnOf(build)->data().openTasks;
        return shown.size() == 1 && shown[0].id == logo.id;
    }));
    EXPECT_TRUE(board->columnOf(design)->data().openTasks.isEmpty());
}

TEST_F(BoardOnServer, ACardPickedUpByTheBoardsEdgeStaysInItsColumnUnderAStillPointer)
{
    const QString site = makeProject("Site");
    QStringList ids;
    for (const char *name : {"A", "B", "C", "D", "E", "F", "G"})
        ids.append(makeSection(site, name));
    const QString fourth = ids[3];
    const Task card = makeServerTask("Card", Json{{"project_id", text(site)}, {"section_id", text(fourth)}});
    // Three full columns and the fourth's left part: its card lies in the edge band.
    ProjectBoardBody *board = openBoard(site, 1000);
    ASSERT_TRUE(showsColumns(board, {"A", "B", "C", "D", "E", "F", "G"}));
    task_lists::TaskListView *list = board->columnOf(fourth)->list();
    QScrollBar *bar = board->strip()->scrollArea()->horizontalScrollBar();
    QWidget *view = board->strip()->scrollArea()->viewport();
    const int index = list->indexOfKey("task:" + card.id);
    ASSERT_GE(index, 0);
    const QRect body = list->partRect(index, task_lists::RowPart::body);
    // The x comes from the strip's viewport, 20 px inside its right edge, and the y from the
    // middle of the card. They belong to different widgets, so both are turned into global
    // coordinates first.
    const QPoint grip(view->mapToGlobal(QPoint(view->width() - 20, 0)).x(),
                      list->viewport()->mapToGlobal(body.center()).y());
    // Makes sure the point really lies on the card; otherwise the presses below would hit
    // something else and the test would pass without a drag.
    ASSERT_TRUE(QRect(list->viewport()->mapToGlobal(body.topLeft()), body.size()).contains(grip));
    ASSERT_EQ(bar->value(), 0);

    struct Case {
        const char *name;
        // Each point is an offset from the grip, not from the point before it.
        QList<QPoint> path; // the pointer's moves from where it went down
    };
    // The first path gets no further than 3 px sideways and 2 px down or up from the grip; the
    // second reaches 5 px and then rests there.
    const Case cases[] = {
        {"a nudge within the drag slop", {{-1, 0}, {-2, -1}, {-3, -1}, {-3, -2}, {-2, -2}}},
        {"a drag just past the slop, then held", {{-3, 0}, {-5, 0}, {-5, 0}, {-5, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *target = list->viewport();
        dragdrop_test::pressAt(target, grip);
        // Each move in a turn of its own, as the pointer reports them.
        for (const QPoint step : c.path) {
            dragdrop_test::dragTo(target, grip + step);
            // Handling events between moves lets the drag begin and lets edge scrolling react, as
            // it could with a real pointer.
            QApplication::processEvents();
        }
        // Moves the fixture's clock forward so that the pointer counts as held for 400 ms by the
        // edge.
        m_time.advance(std::chrono::milliseconds(400));
        dragdrop_test::releaseAt(target, grip + c.path.back());
        // Real waiting time, so that a late scroll or a move sent to the server would show up in
        // the checks below.
        QTest::qWait(150);
        EXPECT_EQ(bar->value(), 0);
        EXPECT_EQ(serverSectionOf(card.id), fourth);
        board->flushRebuild();
        // Fatal, because the cases share one board and the next one starts from this card in this
        // column.
        ASSERT_EQ(board->columnOf(fourth)->data().openTasks.size(), 1);
    }
}

TEST_F(BoardOnServer, SlotsShowOnlyWhileATaskIsDragged)
{
    const QString site = makeProject("Site");
    const QString design = makeSection(site, "Design");
    const QString empty = makeSection(site, "Empty");
    const Task logo = makeServerTask("Logo", Json{{"project_id", text(site)}, {"section_id", text(design)}});
    makeServerTask("Palette", Json{{"project_id", text(site)}, {"section_id", text(design)}});
    ProjectBoardBody *board = openBoard(site);
    ASSERT_TRUE(showsColumns(board, {"Design", "Empty"}));
    BoardColumn *column = board->columnOf(design);
    // Counts the gap items of the column's list; each comparison adds 0 or 1.
    auto gaps = [](BoardColumn *c) {
        int n = 0;
        for (const task_lists::ListItem &item : c->list()->items())
            n += item.kind == task_lists::ItemKind::gap;
        return n;
    };
    EXPECT_FALSE(column->showsSlots());
    EXPECT_EQ(gaps(column), 0);
    EXPECT_EQ(board->columnOf(empty)->placeholderText(), "No tasks yet");
    // Begins the drag as state, without a pointer. The returned id is kept because ending the
    // session asks for it.
    const std::uint64_t session =
        window().notifier(organize::dragSessionProvider).begin(dragdrop::Payload(organize::DragPayload::ofTask(logo)));
    QApplication::processEvents();
    EXPECT_TRUE(column->showsSlots());
    // With two tasks the gaps lie before, between and after them, so there are three; together
    // with the task rows that makes five.
    EXPECT_EQ(gaps(column), 3); // 2n + 1
    // A hover over the empty column says where it lands.
    board->columnOf(empty)->hoverChanged(
        dragdrop::DropHit{-1, dragdrop::Change(organize::DropAction{organize::DropAction::Move{models::DropTarget::Section{site, empty}}})});
    EXPECT_EQ(board->columnOf(empty)->placeholderText(), "Drop here");
    // No hit means the pointer has left, so the column has to drop its hover state before the
    // session ends.
    board->columnOf(empty)->hoverChanged(std::nullopt);
    window().notifier(organize::dragSessionProvider).end(session);
    QApplication::processEvents();
    EXPECT_FALSE(column->showsSlots());
    EXPECT_EQ(gaps(column), 0);
}

TEST_F(BoardOnServer, ASlotDropInASortedViewSwitchesToManualAndKeepsTheOtherColumnsOrder)
{
    const QString site = makeProject("Site");
    const QString design = makeSection(site, "Design");
    const QString build = makeSection(site, "Build");
    // The stored sort orders run against the due dates: Late has 1 and Early has 2. Order by date
    // and manual order therefore differ, and a mix-up of the two would show.
    const Task late = makeServerTask("Late", Json{{"project_id", text(site)}, {"section_id", text(design)},
                                                  {"due_date", "2026-03-01T00:00:00Z"}, {"sort_order", 1}});
    const Task early = makeServerTask("Early", Json{{"project_id", text(site)}, {"section_id", text(design)},
                                                    {"due_date", "2026-01-01T00:00:00Z"}, {"sort_order", 2}});
    const Task mover = makeServerTask("Mover", Json{{"project_id", text(site)}, {"section_id", text(build)}});
    const QString key = task_views::projectViewKey(site);
    setListPreference("task_sort_" + key, QStringLiteral("dueDate"));
    ProjectBoardBody *board = openBoard(site);
    ASSERT_TRUE(showsColumns(board, {"Design", "Build"}));
    BoardColumn *column = board->columnOf(design);
    ASSERT_EQ(column->data().openTasks.size(), 2);
    EXPECT_EQ(column->data().openTasks[0].id, early.id);
    // "Mover" into slot 1 of Design, between Early and Late.
    const task_lists::TaskListHooks &hooks = column->list()->hooks();
    task_lists::ListItem gap;
    gap.kind = task_lists::ItemKind::gap;
    // Gap 1 follows the first row of the shown order Early, Late.
    gap.gapIndex = 1;
    auto list = std::make_shared<task_lists::RowList>();
    list->listKey = "project:" + site + ".section:" + design;
    // The ids are in the order the column shows, not in stored order, since the gap's index refers
    // to what is on screen. The dragged task comes from another column and is not among them.
    list->ids = {early.id, late.id};
    gap.row.list = list;
    const std::optional<organize::DropAction> action = hooks.resolveGap(organize::DragPayload::ofTask(mover), gap);
    ASSERT_TRUE(action.has_value());
    hooks.drop(mover, std::any(*action), *list);
    // A sorted view has no room for a hand-picked position, so the drop has to turn the stored
    // sort into manual.
    EXPECT_TRUE(waitUntil([&] { return window().read(task_views::taskSortProvider(key)) == models::TaskSortOption::manual; }));
    // Placing only Mover would not be enough: by the stored orders 1 and 2, Late would come before
    // Early. The expected result needs the order seen at the drop to become the manual one.
    EXPECT_TRUE(waitUntil([&] {
        board->flushRebuild();
        QStringList ids;
        for (const Task &t : board->columnOf(design)->data().openTasks)
            ids.append(t.id);
        return ids == QStringList{early.id, mover.id, late.id};
    }));
    EXPECT_TRUE(waitUntil([&] { return serverSectionOf(mover.id) == design; }));
}

TEST_F(BoardOnServer, ASectionAddedFromTheRowLandsLastWithTheServersRecord)
{
    const QString site = makeProject("Site");
    makeSection(site, "Design");
    ProjectBoardBody *board = openBoard(site);
    ASSERT_TRUE(showsColumns(board, {"Design"})) << board->columnTitles().join(",").toStdString();
    projects::AddSectionRow *row = board->addSectionRow();
    row->button()->click();
    ASSERT_TRUE(row->isEditing());
    // Escape keeps the text and adds nothing.
    row->field()->setText("  Launch  ");
    QTest::keyClick(row->field(), Qt::Key_Escape);
    EXPECT_FALSE(row->isEditing());
    EXPECT_EQ(row->field()->text(), "  Launch  ");
    // Opens the row again with the text it kept, so Return can submit it without new typing.
    row->button()->click();
    QTest::keyClick(row->field(), Qt::Key_Return);
    EXPECT_FALSE(row->isEditing());
    EXPECT_TRUE(row->field()->text().isEmpty());
    EXPECT_TRUE(showsColumns(board, {"Design", "Launch"}));
    EXPECT_TRUE(waitUntil([&] { return serverSectionOrder(site) == QStringList{"Design", "Launch"}; }));
    // The right title alone would not prove enough, as the board can show it before the server
    // answers. The section's id must also be one that the server knows.
    EXPECT_TRUE(waitUntil([&] {
        for (const Section &s : window().read(organize::projectSectionsOrEmptyProvider(site)))
            if (s.name == "Launch")
                return s.sortOrder != 999999 && serverSection(s.id).has_value();
        return false;
    }));
    // A blank name adds nothing.
    row->button()->click();
    row->field()->setText("   ");
    row->submit();
    // Nothing is expected to change, so there is no condition to wait for; the board is settled
    // and its columns are compared with those before.
    settleBoard(board);
    EXPECT_EQ(board->columnTitles(), (QStringList{"Design", "Launch"}));
}

TEST_F(BoardOnServer, TheColumnHeaderOfASectionAndOfNoSection)
{
    const QString site = makeProject("Site");
    const QString design = makeSection(site, "Design");
    makeServerTask("Loose", Json{{"project_id", text(site)}});
    makeServerTask("Logo", Json{{"project_id", text(site)}, {"section_id", text(design)}});
    ProjectBoardBody *board = openBoard(site);
    ASSERT_TRUE(showsColumns(board, {"No Section", "Design"}));
    BoardColumn *none = board->columnOf(std::nullopt);
    // "No Section" has no record behind it, so there is nothing to collapse, rename or pick from a
    // menu.
    EXPECT_EQ(none->collapseButton(), nullptr);
    EXPECT_EQ(none->menuButton(), nullptr);
    EXPECT_TRUE(none->titleTooltip().isEmpty());
    // Asking for a rename must be harmless here: no field appears.
    none->startRename();
    EXPECT_EQ(none->renameField(), nullptr);
    EXPECT_EQ(none->accessibleName(), "No Section column, 1 task");

    BoardColumn *column = board->columnOf(design);
    // Without buttons of its own the No Section header is still as tall as a section's.
    EXPECT_GT(column->header()->height(), 20);
    EXPECT_EQ(none->header()->height(), column->header()->height());
    // Both positions are mapped to the board, as the headers sit in different columns and their
    // own coordinates cannot be compared.
    EXPECT_EQ(none->header()->mapTo(board, QPoint()).y(), column->header()->mapTo(board, QPoint()).y());
    EXPECT_EQ(column->titleTooltip(), "Double-click to rename");
    EXPECT_FALSE(column->menuButtonShown()); // wide window, not hovered
    // A blank or unchanged rename sends nothing; a new name goes to the server.
    column->startRename();
    ASSERT_NE(column->renameField(), nullptr);
    // The extra blanks check that the name is trimmed before it is sent.
    column->renameField()->setText("  Visual design ");
    column->commitRename();
    EXPECT_TRUE(waitUntil([&] {
        const std::optional<Json> s = serverSection(design);
        return s && (*s)["name"] == "Visual design";
    }));
    // Collapse: the 44 px strip.
    column->choose("collapse");
    // The rename and the collapse both change the section's record, so the column is fetched again
    // in each poll and checked for null before use.
    EXPECT_TRUE(waitUntil([&] {
        board->flushRebuild();
        BoardColumn *c = board->columnOf(design);
        return c && c->isCollapsed() && c->width() == BoardColumn::kCollapsedWidth;
    }));
    EXPECT_EQ(board->columnOf(design)->accessibleName(), "Visual design column, collapsed, 1 task");
}

TEST_F(BoardOnServer, TheCompactBoardRestsOnAColumnAfterAFlingAndTheDotsFollow)
{
    const QString site = makeProject("Site");
    for (const char *name : {"A", "B", "C"})
        makeSection(site, name);
    makeServerTask("Loose", Json{{"project_id", text(site)}});
    ProjectBoardBody *board = openBoard(site, 500);
    ASSERT_TRUE(showsColumns(board, {"No Section", "A", "B", "C"}));
    paging::BoardColumnStrip *strip = board->strip();
    QApplication::processEvents();
    ASSERT_TRUE(strip->isCompact());
    // The compact column is narrower than the 500 px window, so part of the next column stays in
    // view.
    EXPECT_DOUBLE_EQ(strip->columnWidth(), 320);
    ASSERT_NE(strip->pageDots(), nullptr);
    // "No Section", the three sections and the add column, which has a page here although it is
    // not counted as a column.
    EXPECT_EQ(strip->pageDots()->pageCount(), 5);
    EXPECT_EQ(strip->edgeFades(), nullptr);
    const std::vector<double> offsets = strip->snapOffsets();
    ASSERT_EQ(offsets.size(), 5u);
    QScrollBar *bar = strip->scrollArea()->horizontalScrollBar();
    // A fling towards the next column from column 1.
    bar->setValue(int(offsets[0]) + 30);
    strip->release(900);
    // Snap offsets are fractional while the scroll bar holds whole numbers, so the expected value
    // is rounded.
    EXPECT_EQ(bar->value(), int(std::lround(offsets[1])));
    QApplication::processEvents();
    EXPECT_EQ(strip->pageDots()->currentPage(), 1);
    // Pages count from 0 in code and from 1 in the spoken name.
    EXPECT_EQ(strip->pageDots()->accessibleName(), "Column 2 of 5");
    // A wheel scroll (any scroll end) rests on the nearest column.
    bar->setValue(int(offsets[2]) + 40);
    // Without a speed the distance decides: 40 px past the third column goes back to the third.
    strip->scrollEnded();
    EXPECT_EQ(bar->value(), int(std::lround(offsets[2])));
}

TEST_F(BoardOnServer, EveryWayOfTurningACompactBoardMovesOneColumn)
{
    const QString site = makeProject("Site");
    QStringList ids;
    for (const char *name : {"A", "B", "C"})
        ids.append(makeSection(site, name));
    makeServerTask("Loose", Json{{"project_id", text(site)}});
    ProjectBoardBody *board = openBoard(site, 500);
    ASSERT_TRUE(showsColumns(board, {"No Section", "A", "B", "C"}));
    paging::BoardColumnStrip *strip = board->strip();
    QApplication::processEvents();
    ASSERT_TRUE(strip->isCompact());
    ASSERT_NE(strip->pageDots(), nullptr);
    QScrollBar *bar = strip->scrollArea()->horizontalScrollBar();
    QWidget *view = strip->scrollArea()->viewport();
    const std::vector<double> offsets = strip->snapOffsets();
    ASSERT_EQ(offsets.size(), 5u);
    // Puts the strip exactly on a page before a case, so that each case starts from rest and not
    // from where the last one ended.
    auto restAt = [&](int page) {
        bar->setValue(int(std::lround(offsets[std::size_t(page)])));
        QApplication::processEvents();
    };
    // What the board itself gets of a wheel turn at this point (what the widgets under it leave).
    auto wheel = [&](QPoint local, QPoint angle, Qt::KeyboardModifiers modifiers) {
        // The event goes straight to the strip's viewport with an empty pixel delta, so the board
        // has only the angle to go by. Qt counts 120 units for one notch of a usual wheel.
        QWheelEvent event(QPointF(local), view->mapToGlobal(QPointF(local)), QPoint(), angle, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    };
    QWidget *cards = board->column(0)->list()->viewport();
    // The middle of the first column's cards, turned into the viewport's coordinates because the
    // event is sent there.
    const QPoint overCards = view->mapFromGlobal(cards->mapToGlobal(cards->rect().center()));
    // 4 px above the lower edge, which lies in the padding under the columns. The wheel and the
    // finger are both tried there, away from any card.
    const QPoint overPadding(view->width() / 2, view->height() - 4);

    struct Case {
        const char *name;
        int from;
        std::function<void()> turn;
        int to;
    };
    // A negative vertical angle turns the wheel down, which means on to the next column; the cases
    // that go back negate it.
    const QPoint down(0, -120);
    const Case cases[] = {
        {"the wheel down over the cards", 0, [&] { wheel(overCards, down, Qt::NoModifier); }, 1},
        {"the wheel up below the columns", 2, [&] { wheel(overPadding, -down, Qt::NoModifier); }, 1},
        {"Shift and the wheel", 1, [&] { wheel(overCards, down, Qt::ShiftModifier); }, 2},
        {"a sideways swipe of the touchpad", 1, [&] { wheel(overCards, QPoint(-120, 0), Qt::NoModifier); }, 2},
        {"two half notches", 0,
         [&] {
             // Half a notch is 60 units. The two halves must add up to one column, not to none and
             // not to one each.
             wheel(overCards, down / 2, Qt::NoModifier);
             wheel(overCards, down / 2, Qt::NoModifier);
         },
         1},
        {"the last column goes no further", 4, [&] { wheel(overCards, down, Qt::NoModifier); }, 4},
        {"a click on the fourth dot", 0,
         [&] {
             paging::ColumnPageDots *dots = strip->pageDots();
             int x = 0;
             // Searches for the first x that belongs to page 3, so the test does not depend on the
             // size of the dots. The width ends the search if no such place exists.
             while (x < dots->width() && dots->pageForClick(x) != 3)
                 ++x;
             // Two pixels past the edge that was found, to land inside the dot's area.
             QTest::mouseClick(dots, Qt::LeftButton, {}, QPoint(x + 2, 3));
         },
         3},
        {"a click right of the dots", 1,
         [&] { QTest::mouseClick(strip->pageDots(), Qt::LeftButton, {}, QPoint(strip->pageDots()->width() - 2, 3)); },
         2},
        {"a finger swiped to the left on the background", 0,
         [&] {
             // The touch points are sent to the window, so the start is mapped to the window's
             // coordinates.
             QWidget *window = view->window();
             const QPoint from = view->mapTo(window, overPadding);
             QTest::touchEvent(window, dragdrop_test::touchScreen()).press(0, from, window);
             // Six moves of 20 px each, so that the swipe arrives as a gradual movement; the
             // release is at the last point, 120 px to the left.
             for (int dx = 20; dx <= 120; dx += 20)
                 QTest::touchEvent(window, dragdrop_test::touchScreen()).move(0, from - QPoint(dx, 0), window);
             QTest::touchEvent(window, dragdrop_test::touchScreen()).release(0, from - QPoint(120, 0), window);
         },
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        restAt(c.from);
        c.turn();
        QApplication::processEvents();
        // The scroll position and the dots are checked separately: each could be right while the
        // other lags behind.
        EXPECT_EQ(bar->value(), int(std::lround(offsets[std::size_t(c.to)])));
        EXPECT_EQ(strip->pageDots()->currentPage(), c.to);
        // Ends the scroll before the next case puts the strip on its own starting page.
        strip->scrollEnded();
    }
}

TEST_F(BoardOnServer, TheWheelOverACompactColumnThatScrollsScrollsItAlone)
{
    const QString site = makeProject("Site");
    makeSection(site, "A");
    // Enough tasks to make the column higher than the window; the check of the scroll bar's
    // maximum below confirms it.
    for (int i = 0; i < 24; ++i)
        makeServerTask(QStringLiteral("Loose %1").arg(i), Json{{"project_id", text(site)}});
    ProjectBoardBody *board = openBoard(site, 500);
    ASSERT_TRUE(showsColumns(board, {"No Section", "A"}));
    paging::BoardColumnStrip *strip = board->strip();
    QApplication::processEvents();
    ASSERT_TRUE(strip->isCompact());
    task_lists::TaskListView *list = board->column(0)->list();
    QScrollBar *down = list->verticalScrollBar();
    ASSERT_GT(down->maximum(), 0);
    QScrollBar *across = strip->scrollArea()->horizontalScrollBar();
    const int start = across->value();
    QWidget *view = strip->scrollArea()->viewport();
    // At the column's end the wheel turn passes on to the board: the board stays on the column.
    down->setValue(down->maximum());
    // The middle of the visible cards, in the coordinates of the viewport that gets the event.
    const QPoint at = view->mapFromGlobal(list->viewport()->mapToGlobal(list->viewport()->rect().center()));
    QWheelEvent event(QPointF(at), view->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Sends the board the turn that a list at its end leaves over. In the test before, a turn over
    // cards that do not scroll moves the board by one column; here the column can scroll, so the
    // board must stay.
    QApplication::sendEvent(view, &event);
    QApplication::processEvents();
    EXPECT_EQ(across->value(), start);
    // Left unaccepted, which shows that the board did not treat the turn as its own.
    EXPECT_FALSE(event.isAccepted());
}

TEST_F(BoardOnServer, AMousePanOnTheBackgroundScrollsAndShowsGrabbing)
{
    const QString site = makeProject("Site");
    for (const char *name : {"A", "B", "C", "D", "E", "F", "G"})
        makeSection(site, name);
    ProjectBoardBody *board = openBoard(site, 900);
    // There are no tasks, but there are sections, so "No Section" stays away and the columns are
    // exactly the seven sections.
    ASSERT_EQ(board->columnTitles().size(), 7);
    paging::BoardColumnStrip *strip = board->strip();
    EXPECT_FALSE(strip->isCompact());
    EXPECT_NE(strip->edgeFades(), nullptr);
    QWidget *content = strip->scrollArea()->widget();
    EXPECT_EQ(content->cursor().shape(), Qt::OpenHandCursor);
    // Between the last column and the content's bottom edge: the padding below the row.
    const QPoint start(content->width() / 2, content->height() - 4);
    QScrollBar *bar = strip->scrollArea()->horizontalScrollBar();
    // Without room to scroll, the pan below could not change the bar and the later comparison
    // would mean nothing.
    ASSERT_GT(bar->maximum(), 0);
    const int before = bar->value();
    QTest::mousePress(content, Qt::LeftButton, {}, start);
    // Built by hand so that the left button is among the held ones. In Qt a move has no button of
    // its own, which is why the first button value is NoButton.
    QMouseEvent move(QEvent::MouseMove, QPointF(start - QPoint(120, 0)), content->mapToGlobal(QPointF(start - QPoint(120, 0))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(content, &move);
    EXPECT_TRUE(strip->isPanning());
    EXPECT_EQ(content->cursor().shape(), Qt::ClosedHandCursor);
    // The content follows the pointer: dragging 120 px to the left brings columns from the right
    // into view, so the value rises.
    EXPECT_GT(bar->value(), before);
    QTest::mouseRelease(content, Qt::LeftButton, {}, start - QPoint(120, 0));
    EXPECT_FALSE(strip->isPanning());
    EXPECT_EQ(content->cursor().shape(), Qt::OpenHandCursor);
}

TEST_F(BoardOnServer, TheProjectScreensBoardTakesTheWholeWidthAndItsListStaysAReadingColumn)
{
    const QString site = makeProject("Site");
    for (const char *name : {"A", "B", "C", "D", "E", "F"})
        makeSection(site, name);
    // The view mode is part of the project's record and is stored before the screen first opens,
    // so the screen comes up as a board.
    send("PUT", "/projects/" + site, Json{{"view_mode", "board"}});
    const QString notes = makeProject("Notes");
    makeServerTask("Loose", Json{{"project_id", text(notes)}});
    for (const int width : {1000, 1280, 1600}) {
        SCOPED_TRACE(width);
        projects::ProjectScreen *screen = openProject(site, width);
        // The content may not exist yet during the first polls, so it is checked before its body
        // state is read.
        ASSERT_TRUE(waitUntil([&] {
            screen->flushRebuild();
            return screen->content() && screen->content()->bodyState() == "board";
        }));
        auto *board = qobject_cast<ProjectBoardBody *>(screen->content()->body());
        ASSERT_NE(board, nullptr);
        QApplication::processEvents();
        paging::BoardColumnStrip *strip = board->strip();
        EXPECT_EQ(strip->width(), screen->width());
        // The expected width is worked out from the screen's full width. A board squeezed into the
        // reading column would be given less room and could not match.
        EXPECT_DOUBLE_EQ(strip->columnWidth(),
                         paging::columnWidthFor(strip->columnCount(), paging::BoardColumnFit::comfortable, false,
                                                screen->width()));
    }
    // A project shown as a list: at most 720 px, in the middle.
    projects::ProjectScreen *screen = openProject(notes, 1280);
    ASSERT_TRUE(waitUntil([&] {
        screen->flushRebuild();
        return screen->content() && screen->content()->bodyState() == "list";
    }));
    QApplication::processEvents();
    const QWidget *content = screen->content();
    EXPECT_EQ(content->width(), 720);
    // The space left over is shared equally: (1280 - 720) / 2 = 280 px on each side.
    EXPECT_EQ(content->mapTo(screen, QPoint(0, 0)).x(), (1280 - 720) / 2);
}

TEST_F(BoardOnServer, TheViewMenuOffersTheBoardAndAddSection)
{
    const QString site = makeProject("Site");
    makeServerTask("Loose", Json{{"project_id", text(site)}});
    projects::ProjectScreen *screen = openProject(site);
    ASSERT_EQ(screen->content()->bodyState(), "list");
    auto *button = screen->findChild<task_lists::ViewOptionsButton *>();
    ASSERT_NE(button, nullptr);
    button->openMenu();
    QApplication::processEvents();
    auto *menu = qobject_cast<task_lists::TaskViewMenu *>(button->menuContent());
    // The button hands out its content as a general widget; the cast proves that it is the task
    // view menu before its entries are searched.
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->findChild<QWidget *>("viewMenuAddSection"), nullptr);
    // Layout → Board: the project's record changes and the board replaces the list.
    interaction::Pressable *boardChoice = nullptr;
    // The choice is found by its accessible name, so the test also fails if that name is lost.
    for (auto *choice : menu->findChildren<interaction::Pressable *>())
        if (choice->accessibleName() == "Board")
            boardChoice = choice;
    ASSERT_NE(boardChoice, nullptr);
    boardChoice->activate();
    EXPECT_TRUE(waitUntil([&] {
        screen->flushRebuild();
        return screen->content() && screen->content()->bodyState() == "board";
    }));
    // The screen can switch before the change is stored, so the server's record gets a wait of its
    // own.
    EXPECT_TRUE(waitUntil([&] { return serverProject(site)["view_mode"] == "board"; }));
    EXPECT_NE(qobject_cast<ProjectBoardBody *>(screen->content()->body()), nullptr);
}

TEST_F(BoardOnServer, TheAddSectionDialogStaysOpenWhileBlankAndAddsWithoutWaiting)
{
    const QString site = makeProject("Site");
    loadAll();
    QWidget *context = host();
    // A QPointer turns null when the dialog is deleted, so the dialog can still be checked after
    // it has closed.
    QPointer<overlay::Surface> dialog = projects::openAddSectionDialog(context, window(), site);
    ASSERT_TRUE(dialog);
    QApplication::processEvents();
    auto *field = dialog->findChild<QLineEdit *>("addSectionDialogField");
    auto *add = dialog->findChild<QPushButton *>("addSectionDialogAdd");
    ASSERT_TRUE(field && add);
    field->setText("   ");
    add->click();
    QApplication::processEvents();
    // Fatal, because the next steps use the dialog and its field, which must have outlived the
    // blank attempt.
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isOpen());
    field->setText(" Research ");
    QTest::keyClick(field, Qt::Key_Return);
    // A deleted dialog and one that is merely closed both count. There is no wait before this
    // check, so the closing cannot depend on the server's answer.
    EXPECT_TRUE(!dialog || !dialog->isOpen());
    // One section with the trimmed name: the blank attempt before it must not have left a section
    // behind.
    EXPECT_TRUE(waitUntil([&] { return serverSectionOrder(site) == QStringList{"Research"}; }));
}

} // namespace project_board_test
