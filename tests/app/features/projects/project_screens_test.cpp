// The project and area screens against a real server, as a person sees them: which page shows,
// the header at each width, what survives a reload, the find over the shown list, a drop that
// switches the order to manual, the section header's writes, and the area's texts and actions.

#include "app/components/controls/ui/glyph_button.h"
#include "app/components/controls/ui/linked_items_tab_control.h"
#include "app/components/controls/ui/list_find_bar.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/feedback/state/toast_notifier.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/structure/ui/section_header.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/projects/state/in_screen_find.h"
#include "app/features/projects/state/list_view_units.h"
#include "app/features/projects/ui/area_screen.h"
#include "app/features/projects/ui/content_tab_bar.h"
#include "app/features/projects/ui/project_list_body.h"
#include "app/features/projects/ui/project_screen.h"
#include "app/features/projects/ui/project_section_header.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "tests/app/features/projects/screens_test_support.h"
#include "toolkit/router/motion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

namespace project_screens_test {

using namespace projects_test;
using models::Task;

TEST_F(ScreensOnServer, CompletedTasksShownMakeTheListNotTheEmptyState)
{
    const QString site = makeProject("Site");
    for (const char *title : {"One", "Two", "Three"})
        completedTask(title, site);
    (void)completedTasks();
    projects::ProjectScreen *screen = openProject(site);
    projects::ProjectContent *content = screen->content();
    ASSERT_TRUE(content);
    // Three finished tasks exist, yet the body is empty while the preference to show them is off:
    // hidden tasks do not make a list.
    EXPECT_EQ(content->bodyState(), "empty");
    EXPECT_EQ(content->emptyState()->titleLabel()->text(), "No tasks yet");

    setListPreference("show_completed_" + task_views::projectViewKey(site), true);
    settle(screen);
    EXPECT_EQ(content->bodyState(), "list");
    const QStringList keys = keysOf(content->listBody()->list());
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_EQ(keys.first(), "header:completed");
    // One header and three tasks. Together with the first key this shows that no open task stands
    // before or among them.
    EXPECT_EQ(keys.size(), 4);
}

TEST_F(ScreensOnServer, TheNotesTabOfAnEmptyProjectShowsItsHeaderAndAddNote)
{
    const QString site = makeProject("Site");
    projects::ProjectScreen *screen = openProject(site);
    // The tab is chosen through the shared unit, under the project's view key, and not by a click;
    // the screen picks it up in the settle that follows.
    window().notifier(projects::contentTabsProvider).choose(task_views::projectViewKey(site), models::ContentTab::notes);
    settle(screen);
    projects::ProjectContent *content = screen->content();
    EXPECT_EQ(content->bodyState(), "list") << "the notes list, though the tasks are empty";
    task_lists::TaskListView *list = content->listBody()->list();
    // The exact list matters: the header and the row for adding a note, with no empty-state row
    // between them.
    EXPECT_EQ(keysOf(list), (QStringList{projects::kNotesHeaderSlot, projects::kAddNoteSlot}));
    auto *header = qobject_cast<structure::SectionHeader *>(list->slotWidget(projects::kNotesHeaderSlot));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->inputs().title, "Notes");
    EXPECT_EQ(header->inputs().count, 0);
    EXPECT_FALSE(header->inputs().trailing) << "no sort menu without notes";
}

TEST_F(ScreensOnServer, BackShowsBelow600Pixels)
{
    const QString site = makeProject("Site");
    // The two widths lie on either side of the limit: 599 shows the button, and 600 itself already
    // counts as wide. A change of the comparison from below to up to would fail the second round.
    for (const auto &[width, back] : {std::pair{599, true}, std::pair{600, false}}) {
        SCOPED_TRACE(width);
        projects::ProjectScreen *screen = openProject(site, width);
        EXPECT_EQ(screen->content()->header()->isBackShown(), back);
    }
}

TEST_F(ScreensOnServer, ARenameAndAReloadKeepTheContentItsScrollAndItsFind)
{
    const QString site = makeProject("Site", std::nullopt);
    for (int i = 0; i < 60; ++i)
        makeServerTask(QStringLiteral("Step %1").arg(i), Json{{"project_id", text(site)}, {"sort_order", i}});
    projects::ProjectScreen *screen = openProject(site);
    // This pointer and `list` are kept to compare identity at the end. Equal scroll and find
    // values alone could also come from new widgets that had been restored.
    projects::ProjectContent *content = screen->content();
    task_lists::TaskListView *list = content->listBody()->list();
    const QString key = task_views::projectViewKey(site);
    content->find()->openFind();
    findOf(key).setQuery(QStringLiteral("step 1"));
    settle(screen);
    // Away from the match the find scrolled to.
    list->verticalScrollBar()->setValue(600);
    const int scrolled = list->verticalScrollBar()->value();
    // A position of 0 would be kept by any new list as well, so the test needs a list that has
    // really moved.
    ASSERT_GT(scrolled, 0);
    const QSet<QString> rowKeys = content->find()->rowKeys();
    ASSERT_FALSE(rowKeys.isEmpty());
    const models::InScreenFindState found = findStateOf(key);
    EXPECT_EQ(found.matchCount, 11) << "Step 1 and Step 10 to 19";

    // The sidebar renames the project; then the tasks reload.
    models::UpdateProjectRequest rename;
    rename.name = QStringLiteral("Website");
    // Goes through the client's own mutation, so the project changes in the state the screen
    // watches. The name is the one field set in the request.
    runTask(projectMutations().updateProject(site, rename));
    settle(screen);
    runTask(active().refreshSilently());
    settle(screen);

    EXPECT_EQ(screen->content(), content) << "the same content, not a new one";
    EXPECT_EQ(content->header()->titleLabel()->text(), "Website");
    EXPECT_EQ(content->listBody()->list(), list);
    EXPECT_EQ(list->verticalScrollBar()->value(), scrolled);
    EXPECT_EQ(findStateOf(key), found);
    EXPECT_EQ(content->find()->rowKeys(), rowKeys);
}

TEST_F(ScreensOnServer, AProjectDeletedElsewhereTurnsIntoTheNotFoundPage)
{
    const QString site = makeProject("Site");
    projects::ProjectScreen *screen = openProject(site);
    // Sent past the client, which therefore goes on showing the project until its list is fetched
    // again in the next step.
    send("DELETE", "/projects/" + site);
    reloadProjects();
    EXPECT_TRUE(waitUntil([&] {
        screen->flushRebuild();
        return screen->pageState() == "notFound";
    }));
    auto *back = screen->findChild<QAbstractButton *>(QStringLiteral("projectNotFoundBack"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->text(), "Go back");
    QTest::mouseClick(back, Qt::LeftButton);
    // The whole record is compared, so this also shows that opening the screen and losing the
    // project caused no move of their own.
    EXPECT_EQ(m_moves, QStringList{"go /tasks/today"}) << "no page to go back to";
}

TEST_F(ScreensOnServer, FindCountsAfterTheFrameAndFollowsTheShownList)
{
    const QString site = makeProject("Site");
    QStringList ids;
    // The first two items get high priority and the other three low, which the filter further down
    // relies on. "Kickoff" has the word in its description alone, so it brings the count to six.
    for (int i = 0; i < 5; ++i)
        ids.append(makeServerTask(QStringLiteral("Budget item %1").arg(i),
                                  Json{{"project_id", text(site)}, {"sort_order", i},
                                       {"priority", i < 2 ? "high" : "low"}})
                       .id);
    makeServerTask(QStringLiteral("Kickoff"), Json{{"project_id", text(site)}, {"description", "Agree the budget"}});
    projects::ProjectScreen *screen = openProject(site);
    const QString key = task_views::projectViewKey(site);
    screen->content()->find()->openFind();
    findOf(key).setQuery(QStringLiteral("budget"));
    EXPECT_EQ(findStateOf(key).matchCount, 0) << "published after the frame";
    settle(screen);
    EXPECT_EQ(findStateOf(key).matchCount, 6) << "five titles and one description";
    // The index counts from 0, so 4 is the fifth of six matches. With two left after the filter,
    // it is clamped to 1, which the bar shows as "2 of 2" and the marks as the second item,
    // `ids[1]`.
    while (findStateOf(key).currentMatchIndex != 4)
        findOf(key).next();

    // The list narrows to the two high ones: the count follows and the index is clamped.
    setListPreference("task_priority_filter_" + key, QStringLiteral("high"));
    settle(screen);
    EXPECT_EQ(findStateOf(key).matchCount, 2);
    EXPECT_EQ(findStateOf(key).currentMatchIndex, 1);
    controls::ListFindBar *bar = screen->content()->find()->bar();
    EXPECT_EQ(bar->counter()->text(), "2 of 2");
    // Read after the settle, so the marked row belongs to the narrowed list and not to the fifth
    // match of before.
    const projects::FindMarks marks = screen->content()->find()->marks();
    EXPECT_EQ(marks.current, ids[1]);

    // Closing clears the field and forgets the rows.
    QTest::mouseClick(bar->closeButton(), Qt::LeftButton);
    settle(screen);
    EXPECT_FALSE(findStateOf(key).isOpen);
    EXPECT_TRUE(bar->field()->text().isEmpty());
    EXPECT_TRUE(screen->content()->find()->rowKeys().isEmpty());
}

TEST_F(ScreensOnServer, TheFirstCtrlFAfterOpeningFromTheSidebarOpensFind)
{
    const QString empty = makeProject("Empty");
    const QString site = makeProject("Site");
    (void)makeServerTask("Pour the slab", Json{{"project_id", text(site)}});
    loadAll();
    // One round with an empty body and one with a list, as the widgets that could take the focus
    // differ between them. Each round gets a new host, and the trace names the body it failed
    // with.
    for (const QString &project : {empty, site}) {
        QWidget *frame = host();
        // Stands for the sidebar row that was clicked: it holds the focus as the screen opens.
        auto *sidebarRow = new QLineEdit;
        frame->layout()->addWidget(sidebarRow);
        frame->activateWindow();
        // `QApplication::focusWidget` gives null while no window of the application is active, so
        // the focus steps below need this wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        sidebarRow->setFocus();
        auto *screen = place(new projects::ProjectScreen(window(), project));
        ASSERT_TRUE(waitUntil([&] {
            screen->flushRebuild();
            return screen->pageState() == "content";
        }));
        settle(screen);
        SCOPED_TRACE(screen->content()->bodyState().toStdString());
        QWidget *focused = QApplication::focusWidget();
        ASSERT_TRUE(focused);
        // Sent to whichever widget has the focus and not to the screen directly. Sending it to the
        // screen would pass even if a person's first key press after the click went elsewhere.
        QTest::keyClick(focused, Qt::Key_F, Qt::ControlModifier);
        settle(screen);
        EXPECT_TRUE(findStateOf(task_views::projectViewKey(project)).isOpen);
        EXPECT_TRUE(screen->content()->find()->bar()->isVisible());
    }
}

TEST_F(ScreensOnServer, TheCurrentMatchFarDownIsScrolledIntoView)
{
    const QString site = makeProject("Site");
    // The needle is row 550 of 600, far below what the view shows at the top, so finding it in
    // view requires a real scroll.
    for (int i = 0; i < 600; ++i)
        makeServerTask(i == 550 ? QStringLiteral("The needle") : QStringLiteral("Hay %1").arg(i),
                       Json{{"project_id", text(site)}, {"sort_order", i}});
    projects::ProjectScreen *screen = openProject(site);
    const QString key = task_views::projectViewKey(site);
    task_lists::TaskListView *list = screen->content()->listBody()->list();
    screen->content()->find()->openFind();
    findOf(key).setQuery(QStringLiteral("needle"));
    settle(screen);
    QString needle;
    // The row's key is taken from the list's items, since `indexOfKey` works with keys and not
    // with titles or task ids.
    for (const task_lists::ListItem &item : list->items())
        if (item.task && item.task->title == "The needle")
            needle = item.key;
    ASSERT_FALSE(needle.isEmpty());
    EXPECT_TRUE(waitUntil([&] {
        // Looked up anew in each pass, because the row's place in the view changes as the list
        // scrolls. The centre has to be inside the view; a row cut at its edge by less than half
        // still counts.
        const QRect row = list->itemRect(list->indexOfKey(needle));
        return list->viewport()->rect().contains(row.center());
    }));
}

TEST_F(ScreensOnServer, ARowDropInAPrioritySortedProjectSwitchesItToManual)
{
    const QString site = makeProject("Site");
    const Task low = makeServerTask("Low", Json{{"project_id", text(site)}, {"priority", "low"}, {"sort_order", 0}});
    const Task high = makeServerTask("High", Json{{"project_id", text(site)}, {"priority", "high"}, {"sort_order", 1}});
    const Task mid = makeServerTask("Mid", Json{{"project_id", text(site)}, {"priority", "medium"}, {"sort_order", 2}});
    const QString key = task_views::projectViewKey(site);
    setListPreference("task_sort_" + key, QStringLiteral("priority"));
    projects::ProjectScreen *screen = openProject(site);
    task_lists::TaskListView *list = screen->content()->listBody()->list();
    // By priority and not by `sort_order`, which would give Low, High, Mid. The starting order is
    // therefore proof that the preference was taken up.
    EXPECT_EQ(keysOf(list), (QStringList{"task:" + high.id, "task:" + mid.id, "task:" + low.id}));

    // "Low" dragged to the top.
    const int topGap = 0;
    // The items include the gaps between rows, which the keys compared above leave out. Item 0 is
    // thus the gap before the first task, and dropping there means moving to the top.
    const task_lists::ListItem gap = list->items()[topGap];
    ASSERT_EQ(gap.kind, task_lists::ItemKind::gap);
    // The drop is done through the list's hooks in two steps, without a mouse: first the gap is
    // turned into an action for this task, then that action is carried out. An empty result would
    // mean the gap refuses the task.
    const std::optional<organize::DropAction> action =
        list->hooks().resolveGap(organize::DragPayload::ofTask(low), gap);
    ASSERT_TRUE(action);
    list->hooks().drop(low, std::any(*action), *gap.row.list);
    EXPECT_TRUE(waitUntil([&] {
        return window().read(task_views::taskSortProvider(key)) == models::TaskSortOption::manual;
    }));
    settle(screen);
    EXPECT_TRUE(waitUntil([&] {
        screen->flushRebuild();
        return keysOf(list) == QStringList{"task:" + low.id, "task:" + high.id, "task:" + mid.id};
    }));
    // Looks at the server's own values, so an order that changed on the screen alone would not
    // pass. Low began at 0 and High at 1, so Low must still come before High after the write.
    EXPECT_LT((*serverTask(low.id))["sort_order"], (*serverTask(high.id))["sort_order"]);
}

TEST_F(ScreensOnServer, TheSectionHeaderFoldsAndRenames)
{
    const QString site = makeProject("Site");
    const QString design = makeSection(site, "Design");
    makeServerTask("Logo", Json{{"project_id", text(site)}, {"section_id", text(design)}});
    projects::ProjectScreen *screen = openProject(site);
    projects::ProjectSectionHeader *header = screen->content()->listBody()->sectionHeader(design);
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(header->chevronTurn(), 0.25) << "open: a quarter turn";
    EXPECT_FALSE(header->showsCount());

    header->toggleCollapsed();
    // The client's copy is awaited first and the server's after it, as the two can change at
    // different moments. Both must agree before the header is examined.
    EXPECT_TRUE(waitUntil([&] {
        const std::optional<Section> shown = byId(sections(), design);
        return shown && shown->isCollapsed;
    }));
    EXPECT_TRUE(waitUntil([&] { return (*serverSection(design))["is_collapsed"] == true; }));
    settle(screen);
    // Fetched again because the body builds its headers anew when sections change; the earlier
    // pointer may no longer be the one shown.
    header = screen->content()->listBody()->sectionHeader(design);
    EXPECT_DOUBLE_EQ(header->chevronTurn(), 0);
    // The count appears while the section is folded and stands for its hidden task; the open
    // header above showed none.
    EXPECT_EQ(header->countText(), "1");
    EXPECT_FALSE(keysOf(screen->content()->listBody()->list()).join(",").contains("task:")) << "folded";

    const Json before = *serverSection(design);
    // Blank, unchanged, and unchanged once the outer spaces are trimmed: none of the three is a
    // new name. Each ends the edit, so the next round can start a rename on the same header.
    for (const char *typed : {"   ", "Design", " Design "}) {
        header->startRename();
        ASSERT_TRUE(header->editor());
        EXPECT_EQ(header->editor()->selectedText(), "Design") << "all of it selected";
        header->editor()->setText(QString::fromLatin1(typed));
        QTest::keyClick(header->editor(), Qt::Key_Return);
    }
    header->startRename();
    header->editor()->setText(QStringLiteral("Scrapped"));
    QTest::keyClick(header->editor(), Qt::Key_Escape);
    EXPECT_FALSE(header->isEditing());
    settle(screen);
    // Compared with the stamp taken before the four attempts, and after a settle that lets a
    // request still under way arrive. The stamp is used because a write of the same name would not
    // show in the name.
    EXPECT_EQ((*serverSection(design))["updated_at"], before["updated_at"]) << "nothing was sent";

    header->startRename();
    header->editor()->setText(QStringLiteral("  Brand  "));
    QTest::keyClick(header->editor(), Qt::Key_Return);
    // The typed spaces are gone in what the server stores, so the name is trimmed before it is
    // sent as well as before it is compared.
    EXPECT_TRUE(waitUntil([&] { return (*serverSection(design))["name"] == "Brand"; }));
}

// ---- the area screen --------------------------------------------------------------------------

class AreaOnServer : public ScreensOnServer {
protected:
    // Loads the lists ahead of the screen, completed tasks included, and returns it settled. It
    // calls `host`, so a test that opens a second area lets go of the first host beforehand.
    projects::AreaScreen *openArea(const QString &id)
    {
        loadAll();
        (void)completedTasks();
        host();
        auto *screen = place(new projects::AreaScreen(window(), id));
        settleArea(screen);
        return screen;
    }
    void settleArea(projects::AreaScreen *screen)
    {
        // Settles in each pass until the loading state is left, then once more below for the
        // rebuilds that the arrived lists have asked for.
        EXPECT_TRUE(waitUntil([&] {
            settle(screen);
            return screen->bodyState() != "loading";
        }));
        settle(screen);
    }
    QString emptyTasksText(projects::AreaScreen *screen)
    {
        auto *label = dynamic_cast<theme::TextLabel *>(screen->list()->slotWidget(projects::kAreaEmptyTasksSlot));
        // Both conditions are needed: the slot's widget can be at hand while its key is not among
        // the list's items. An empty string then tells the caller that the text is not shown.
        return label && screen->list()->indexOfKey(projects::kAreaEmptyTasksSlot) >= 0 ? label->text() : QString();
    }
};

TEST_F(AreaOnServer, TheAreaIsLoadingUntilTheAreasHaveComeThenNotFound)
{
    (void)activeTasks();
    host();
    // The areas have not been asked for before this, and the state is read right after placing, so
    // the screen has no answer yet to judge the unknown id by.
    auto *screen = place(new projects::AreaScreen(window(), newId()));
    EXPECT_EQ(screen->bodyState(), "loading") << "the areas have not come yet: no flash of not-found";
    settleArea(screen);
    EXPECT_EQ(screen->bodyState(), "notFound");
    EXPECT_FALSE(screen->header()->isVisible());
    auto *title = screen->findChild<theme::TextLabel *>();
    (void)title;
    bool saysSo = false;
    // Searches all labels under the screen, as the text may sit at any depth and its label has no
    // name to look it up by.
    for (theme::TextLabel *label : screen->findChildren<theme::TextLabel *>())
        saysSo = saysSo || label->text() == "Area not found";
    EXPECT_TRUE(saysSo);
}

TEST_F(AreaOnServer, TheTextsOfAnAreaFollowWhatIsFiledInIt)
{
    const QString home = makeArea("Home");
    const QString done = makeServerTask("Old chore", Json{{"area_id", text(home)}}).id;
    send("POST", "/tasks/" + done + "/complete");
    setListPreference("show_completed_" + task_views::areaViewKey(home), true);
    projects::AreaScreen *screen = openArea(home);
    EXPECT_EQ(screen->bodyState(), "empty") << "completed tasks do not count";

    const QString kitchen = makeProject("Kitchen", home);
    makeServerTask("Paint", Json{{"project_id", text(kitchen)}});
    // The project and its task were made on the server past the client, so the areas, the projects
    // and the open tasks are each fetched again before the screen can follow.
    reloadAreas();
    reloadProjects();
    runTask(active().refreshSilently());
    settleArea(screen);
    EXPECT_EQ(screen->bodyState(), "list");
    // "Paint" belongs to the project, so the area has no task of its own; the text points to the
    // projects because there is one. The area with just a note, further down, gets the shorter
    // text.
    EXPECT_EQ(emptyTasksText(screen), "No tasks filed directly in this area. Check its projects above.");
    auto *row = qobject_cast<projects::AreaProjectRow *>(screen->list()->slotWidget(projects::projectRowSlot(kitchen)));
    ASSERT_TRUE(row);
    // The count covers the project's open tasks, here "Paint"; the finished "Old chore" is filed
    // in the area and has no part in it.
    EXPECT_EQ(row->accessibleName(), "Kitchen, 1 task");
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(m_moves.last(), "push /projects/" + kitchen);

    const QString garden = makeArea("Garden");
    makeServerNote("Seeds", Json{{"area_id", text(garden)}});
    reloadAreas();
    runTask(window().notifier(notes::notesProvider).refreshSilently());
    // Takes the first screen down with its host, so `screen` and `row` must not be used after
    // this.
    m_host.reset();
    projects::AreaScreen *gardenScreen = openArea(garden);
    // One note is enough to leave the empty state, though the area has neither tasks nor projects.
    EXPECT_EQ(gardenScreen->bodyState(), "list");
    EXPECT_EQ(emptyTasksText(gardenScreen), "No tasks in this area yet.");
}

TEST_F(AreaOnServer, APriorityFilterNarrowsTheTasksCountNotTheTabAndFindSearchesCompletedLast)
{
    const QString work = makeArea("Work");
    const Task urgent = makeServerTask("Ship the budget", Json{{"area_id", text(work)}, {"priority", "high"}});
    makeServerTask("Budget notes", Json{{"area_id", text(work)}, {"priority", "low"}});
    const QString finished = makeServerTask("Old budget", Json{{"area_id", text(work)}}).id;
    send("POST", "/tasks/" + finished + "/complete");
    const QString key = task_views::areaViewKey(work);
    setListPreference("task_priority_filter_" + key, QStringLiteral("high"));
    setListPreference("show_completed_" + key, true);
    projects::AreaScreen *screen = openArea(work);
    const QList<task_lists::ListItem> &items = screen->list()->items();
    // Starts at -1 so that a missing header can be told from one that counts nothing, which would
    // give 0.
    int tasksHeaderCount = -1;
    for (const task_lists::ListItem &item : items)
        if (item.key == "header:tasks")
            tasksHeaderCount = item.header.count.value_or(0);
    EXPECT_EQ(tasksHeaderCount, 1);
    EXPECT_EQ(screen->tabBar()->control()->inputs().taskCount, 2) << "the tab counts every open task";
    // "Budget notes" matches the word as well but has low priority, so the filter removes it. "Old
    // budget" has no high priority either and is still found, after the open task.
    EXPECT_EQ(screen->findIndex().matching(QStringLiteral("budget")), (QStringList{urgent.id, finished}))
        << "open ones first, then the completed, which the filter does not hide";
}

TEST_F(AreaOnServer, DeletingTheAreaFromItsActionsLeavesItsScreenFirst)
{
    const QString home = makeArea("Home");
    makeServerTask("Paint", Json{{"area_id", text(home)}});
    projects::AreaScreen *screen = openArea(home);
    QTest::mouseClick(screen->actionsButton(), Qt::LeftButton);
    QWidget *deleteEntry = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The entries come up after the click, so the search is repeated in each pass, over the
        // whole host and not just the screen. Hidden widgets are skipped, since one with the same
        // name could not take the click.
        for (QWidget *w : m_host->findChildren<QWidget *>())
            if (w->isVisible() && w->accessibleName() == "Delete area")
                deleteEntry = w;
        return deleteEntry != nullptr;
    }));
    QTest::mouseClick(deleteEntry, Qt::LeftButton);
    QAbstractButton *confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QAbstractButton *b : m_host->findChildren<QAbstractButton *>())
            if (b->isVisible() && b->text() == "Delete")
                confirm = b;
        return confirm != nullptr;
    }));
    QTest::mouseClick(confirm, Qt::LeftButton);
    // Waits for the client's own list to lose the area, so the moves are compared after the
    // deletion has taken effect.
    EXPECT_TRUE(waitUntil([&] { return !byId(areas(), home); }));
    // Exactly one move, although the screen's area has vanished from the list by now: its
    // disappearance must not add a second one.
    EXPECT_EQ(m_moves, QStringList{"go /tasks/today"});
}

} // namespace project_screens_test
