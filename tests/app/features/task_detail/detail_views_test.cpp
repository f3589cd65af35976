// The panel's and the page's views driven as a person would, on a real server: what each state
// shows, the editors flushed when the panel moves on, a sync that never overwrites an edit, a
// completed task without actions, the page's two layouts and its entrance, subtasks and the
// completion pulse, and the shell's page keys on the page.

#include "app/components/lifecycle/ui/page_scroll_stack.h"
#include "app/features/attachments/state/attachment_units.h"
#include "app/features/attachments/ui/attachment_tile.h"
#include "app/features/attachments/ui/attachments_section.h"
#include "app/features/editor/state/editor_draft_store.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/save_status_label.h"
#include "app/features/panels/state/detail_panel_content.h"
#include "app/features/quick_add/ui/mention_text_field.h"
#include "app/features/shortcuts/ui/shell_keyboard_layer.h"
#include "app/features/task_detail/ui/detail_panel_task.h"
#include "app/features/task_detail/ui/detail_parts.h"
#include "app/features/task_detail/ui/subtask_views.h"
#include "app/features/task_detail/ui/task_detail_page.h"
#include "app/features/tasks/state/subtask_counts.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "tests/app/features/task_detail/detail_fixture.h"
#include "toolkit/router/motion.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace task_detail_test {
namespace {

using namespace std::chrono_literals;
using task_detail::DetailPanelTask;
using task_detail::DetailShown;
using task_detail::TaskDetailPage;

// Base of the tests below. Views are built inside the fixture's m_host and driven by real key and
// mouse events. What the server has to answer first is polled for with settleUntil or waitUntil,
// and what must happen at once is checked with no wait in between.
class ViewsOnServer : public DetailOnServer {
protected:
    // The panel ends up as a child of m_host, which deletes it if the test does not. A test that
    // opens several in a loop deletes each one itself, otherwise they pile up in the same layout.
    DetailPanelTask *openPanel(const QString &id)
    {
        auto *panel = new DetailPanelTask(window(), id, m_host.get());
        // The first call creates the layout. A later call hands m_host the layout it already has,
        // which changes nothing, so panels opened one after the other share it.
        m_host->setLayout(m_host->layout() ? m_host->layout() : new QVBoxLayout);
        m_host->layout()->addWidget(panel);
        panel->show();
        return panel;
    }
    // The record arrives asynchronously, so the state is polled instead of read once after
    // opening. The result belongs in an ASSERT, because the lines after it use rows and fields
    // that depend on that state.
    bool shows(DetailPanelTask *panel, DetailShown shown)
    {
        return settleUntil([&] { return panel->shown() == shown; });
    }
    // Sends key events instead of calling setText, so the field takes the same path as a person's
    // typing. With everything selected, the first key replaces the old title; otherwise the text
    // would be added to it.
    void typeTitle(quick_add_ui::MentionTextField *field, const QString &text)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    // Holds motion off from construction to the end of each test. The two tests that need
    // animation open an inner scope with false, which applies until that scope ends.
    toolkit::motion::ReducedMotionScope m_still{true};
};

TEST_F(ViewsOnServer, ThePanelShowsTheTaskAndItsGoneNotice)
{
    const Task task = makeServerTask("Book flights", Json{{"priority", "high"}});
    DetailPanelTask *panel = openPanel(task.id);
    ASSERT_TRUE(shows(panel, DetailShown::task));
    EXPECT_EQ(panel->titleField()->text(), "Book flights");
    EXPECT_EQ(panel->row("Priority")->valueText(), "High");
    // The task was created with a priority only, so the schedule row shows its prompt and the
    // location row falls back to the inbox.
    EXPECT_EQ(panel->row("Schedule")->valueText(), "Set a date");
    EXPECT_EQ(panel->row("Location")->valueText(), "Inbox");
    EXPECT_TRUE(panel->row("Schedule")->isTappable());
    EXPECT_FALSE(panel->row("Repeats")->isVisible()) << "only a repeating task has the row";

    // Deleted straight on the server, so the app does not know yet. The list is refreshed and the
    // detail invalidated below to make the panel ask again and find the task missing.
    send("DELETE", "/tasks/" + task.id);
    (void)runTask(active().refreshSilently());
    window().invalidate(tasks::taskDetailByIdProvider(task.id));
    ASSERT_TRUE(shows(panel, DetailShown::gone));
    // openPanel builds the view directly and does not touch this state. Without an item put there
    // first, the isEmpty check after the click would not show that Close cleared anything.
    window().notifier(panels::detailPanelContentProvider).showTask(task.id);
    auto *close = panel->findChild<QPushButton *>("goneClose");
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(window().read(panels::detailPanelContentProvider).isEmpty()) << "Close goes back to today's note";
}

// One body, two goal lists: the panel names a goal among the active goals only, the page among
// all of them, so a goal done since reads "Unknown goal" in the panel and by its title on the page.
TEST_F(ViewsOnServer, ThePanelNamesOnlyAnActiveGoalAndThePageAnyGoal)
{
    // Creates a goal on the server and returns the id from its answer, so both goals exist before
    // a task refers to them.
    const auto goalId = [&](const char *title) {
        return QString::fromStdString(send("POST", "/goals", Json{{"title", title}})["id"].get<std::string>());
    };
    const QString running = goalId("Run a marathon");
    const QString done = goalId("Learn to swim");
    // Completed before any view opens, so the panel's list of active goals has no entry for it
    // while the task still carries its id.
    send("POST", "/goals/" + done + "/complete");
    struct Case {
        QString goal;
        QString panel;
        QString page;
    };
    for (const Case &c : {Case{running, "Run a marathon", "Run a marathon"}, Case{done, "Unknown goal", "Learn to swim"}}) {
        const Task task = makeServerTask("Train", Json{{"goal_id", text(c.goal)}});
        DetailPanelTask *panel = openPanel(task.id);
        auto *page = new TaskDetailPage(window(), task.id, m_host.get());
        page->show();
        // The row and the tile are looked up again on each poll and may be null until the record
        // is there. An empty string then stands in, which matches none of the expected names, so
        // the wait goes on.
        const auto panelGoal = [&] { return panel->row("Goal") ? panel->row("Goal")->valueText() : QString(); };
        const auto pageGoal = [&] { return page->tile("Goal") ? page->tile("Goal")->valueText() : QString(); };
        // Both names have to be right in the same poll. The lambdas run again for the message, so
        // a failure prints what each view reads at the end.
        EXPECT_TRUE(settleUntil([&] { return panelGoal() == c.panel && pageGoal() == c.page; }))
            << c.page.toStdString() << ": the panel reads " << panelGoal().toStdString() << ", the page "
            << pageGoal().toStdString();
        // Both views go before the next case, so its panel is alone in the host's layout.
        delete page;
        delete panel;
    }
}

TEST_F(ViewsOnServer, APendingDeleteBlanksThePanelAtOnce)
{
    const Task task = makeServerTask("Soon gone");
    DetailPanelTask *panel = openPanel(task.id);
    ASSERT_TRUE(shows(panel, DetailShown::task));
    // Only the local set of pending ids changes here and no request is made. The checks after add
    // and remove follow without settling, so the panel has to react within the call itself, in
    // both directions.
    window().notifier(tasks::pendingDeleteIdsProvider).add(task.id);
    EXPECT_EQ(panel->shown(), DetailShown::blank) << "before any answer of the server";
    window().notifier(tasks::pendingDeleteIdsProvider).remove(task.id);
    EXPECT_EQ(panel->shown(), DetailShown::task);
}

TEST_F(ViewsOnServer, SwitchingTheTaskFlushesThePendingTitleEdit)
{
    const Task first = makeServerTask("First");
    DetailPanelTask *panel = openPanel(first.id);
    ASSERT_TRUE(shows(panel, DetailShown::task));
    typeTitle(panel->titleField(), "First, renamed");
    // The edit has to be still unsaved at this point; if it had gone out already, the flush below
    // would have nothing to prove.
    EXPECT_TRUE(panel->editors().isDirty());
    // What the panel's frame does when another item is opened.
    panel->flushPendingEdits();
    // Deleted right after the flush, without waiting for an answer. The save must therefore not
    // depend on the panel or its editors being alive, and the server's own copy is polled to see
    // it arrive.
    delete panel;
    ASSERT_TRUE(waitUntil([&] { return (*serverTask(first.id))["title"] == "First, renamed"; }))
        << "the save still goes out after the view went";
}

TEST_F(ViewsOnServer, ARecordFromSyncKeepsTheFieldBeingEditedAndFillsTheOther)
{
    const Task task = makeServerTask("Original", Json{{"description", "Old text"}});
    DetailPanelTask *panel = openPanel(task.id);
    ASSERT_TRUE(shows(panel, DetailShown::task));
    ASSERT_TRUE(panel->descriptionEditor());
    EXPECT_EQ(panel->descriptionEditor()->controller()->plainText(), "Old text");
    // Only the title is typed into. The description stays untouched, and that difference decides
    // which of the two fields may take the incoming text.
    typeTitle(panel->titleField(), "Mine");
    // Carries the version the task was created with, which is still the server's as long as the
    // typed title has not been saved.
    send("PUT", "/tasks/" + task.id, Json{{"title", "Theirs"}, {"description", "Their text"},
                                          {"expected_version", task.version}});
    (void)runTask(active().refreshSilently());
    window().invalidate(tasks::taskDetailByIdProvider(task.id));
    // Waits on the panel's record and not on the title field. The field is meant to keep "Mine",
    // so waiting for "Theirs" there would not end.
    ASSERT_TRUE(settleUntil([&] { return panel->task() && panel->task()->title == "Theirs"; }));
    EXPECT_EQ(panel->titleField()->text(), "Mine");
    EXPECT_EQ(panel->descriptionEditor()->controller()->plainText(), "Their text");
}

TEST_F(ViewsOnServer, ThePageFollowsAnotherDeviceAndRefusesToSaveOverItsChange)
{
    const Task task = makeServerTask("Plan", Json{{"description", "First words"}});
    // Used twice, for the first visit and for opening again after the delete. The size is set by
    // hand because the page is not put into a layout here.
    const auto open = [&] {
        auto *page = new TaskDetailPage(window(), task.id, m_host.get());
        page->resize(1000, 700);
        page->show();
        return page;
    };
    // Looked up by object name on each use, so no pointer to an editor of a deleted page is kept.
    // It is null until the page has built its description, hence the null checks in the waits.
    const auto editorOf = [](TaskDetailPage *page) {
        return page->findChild<editor::BlockEditorView *>(QStringLiteral("pageDescription"));
    };
    // Reads the version from the server just before writing, so this change is accepted whatever
    // the page has done. Afterwards only the active list is refreshed; the detail is not
    // invalidated, so the page has to follow from there.
    const auto elsewhere = [&](Json change) {
        change["expected_version"] = (*serverTask(task.id))["version"];
        send("PUT", "/tasks/" + task.id, std::move(change));
        (void)runTask(active().refreshSilently());
    };
    TaskDetailPage *page = open();
    ASSERT_TRUE(settleUntil([&] { return page->shown() == DetailShown::task && editorOf(page); }));

    // Nothing is being edited: every field shows the other device's change.
    elsewhere(Json{{"title", "Plan B"}, {"description", "Their words"}});
    ASSERT_TRUE(settleUntil([&] { return page->titleField()->text() == "Plan B"; }));
    // Has no wait of its own: once the title shows the new record, the description must show it
    // too.
    EXPECT_EQ(editorOf(page)->controller()->plainText(), "Their words");

    // The description is being edited when another device changes it and the title.
    editorOf(page)->setFocus();
    // Replaces the text the page showed under the earlier version. The next write raises the
    // server's version, so the save of "Mine" rests on a version that is out of date.
    editorOf(page)->selectAll();
    QTest::keyClicks(editorOf(page), "Mine");
    elsewhere(Json{{"title", "Plan C"}, {"description", "Their second words"}});
    // The draft is newer than the other change.
    m_time.setNow(models::fromJson<Task>(*serverTask(task.id)).updatedAt.addSeconds(10));
    ASSERT_TRUE(settleUntil([&] { return page->titleField()->text() == "Plan C"; }))
        << "the title is not being edited";
    EXPECT_EQ(editorOf(page)->controller()->plainText(), "Mine");
    // Gives the pending save time to start. The wait below would also be met before it had begun,
    // since nothing is saving and no request is open then either.
    settle(60);
    ASSERT_TRUE(settleUntil([&] { return !page->editors().isSaving() && api::requestsInFlight() == 0; }));
    EXPECT_EQ((*serverTask(task.id))["description"], "Their second words") << "the other change is kept";
    EXPECT_EQ(editorOf(page)->controller()->plainText(), "Mine");
    // A refusal has to show in the editors' state as well: a failure is recorded and no time of a
    // last save, so the label cannot claim that the text was stored.
    EXPECT_TRUE(page->editors().saveFailed());
    EXPECT_FALSE(page->editors().lastSavedAt());
    // The cast is unchecked, so the object with this name has to be a SaveStatusLabel. If none is
    // found, null stays null through the cast and the ASSERT stops the test.
    const auto *status = static_cast<const editor::SaveStatusLabel *>(page->findChild<QWidget *>("saveStatusLabel"));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->text(), "Not saved");
    // The refused text must still be in the draft store, so that "Mine" exists outside the open
    // editor. The end of the test relies on this draft being there when the page opens again.
    const auto draft = runTask(window().read(editor::editorDraftStoreProvider)->readDraft("task", task.id));
    ASSERT_TRUE(draft);

    // Closed and opened again: the draft was typed over a version the task no longer has, so the
    // server's text is shown and the draft goes, whatever this device's clock says.
    // Closing tries the save once more; it is refused too and the list gets the server's copy back.
    delete page;
    // No open request is not enough on its own, because the list could still hold the text of the
    // refused save. The list's copy is checked as well, after a null check since the task may be
    // absent from it.
    ASSERT_TRUE(settleUntil([&] {
        return api::requestsInFlight() == 0 && activeTask(task.id)
               && activeTask(task.id)->description == QStringLiteral("Their second words");
    }));
    EXPECT_EQ((*serverTask(task.id))["description"], "Their second words") << "closing saves nothing over it";
    page = open();
    ASSERT_TRUE(settleUntil([&] { return page->shown() == DetailShown::task && editorOf(page)
                                         && editorOf(page)->controller()->plainText() == "Their second words"; }));
    // Polled separately from the text, because the draft may leave the store only after the editor
    // already shows the server's words.
    ASSERT_TRUE(settleUntil([&] {
        return !runTask(window().read(editor::editorDraftStoreProvider)->readDraft("task", task.id));
    }));
    // The refused save is told by the status label alone; neither it nor the dropped draft raises
    // a toast.
    EXPECT_FALSE(toast());
    delete page;
}

TEST_F(ViewsOnServer, ACompletedTaskShowsItsRowsWithoutActions)
{
    // The recurrence gives the Repeats row something to show, and the due date gives the series an
    // occurrence to complete.
    const Task task = makeServerTask("Done and dusted", Json{{"recurrence", {{"frequency", "weekly"}, {"interval", 1},
                                                                              {"schedule_type", "fixed"}}},
                                                              {"due_date", "2026-01-10T00:00:00.000Z"}});
    send("POST", "/tasks/" + task.id + "/complete");
    const Json completedList = send("GET", "/tasks?status=completed");
    Q_UNUSED(completedList);
    // A completed occurrence of the series is the completed task here.
    (void)completedTasks();
    (void)runTask(completed().refreshSilently());
    // The id comes from the completed list and not from the task created above, since completing a
    // repeating task can leave the completed occurrence under another id. front() needs a
    // non-empty list, which the refresh before it provides.
    const QString doneId = completedTasks().front().id;
    DetailPanelTask *panel = openPanel(doneId);
    ASSERT_TRUE(shows(panel, DetailShown::task));
    // Each row is dereferenced, so all seven must exist on a completed task too; they lose their
    // action, not their place.
    for (const char *row : {"Location", "Schedule", "Deadline", "Priority", "Tags", "Goal", "Repeats"})
        EXPECT_FALSE(panel->row(row)->isTappable()) << row;
    EXPECT_TRUE(panel->checkbox()->isChecked());
    EXPECT_TRUE(panel->titleField()->isReadOnly());
    EXPECT_TRUE(panel->findChild<QLabel *>("completedLine")->isVisible());
}

TEST_F(ViewsOnServer, OneOpenSubtaskIsAPlainRowAndTwoCanBeReordered)
{
    const Task parent = makeServerTask("Pack");
    makeServerTask("Socks", Json{{"parent_id", text(parent.id)}, {"sort_order", 1}});
    (void)activeTasks();
    DetailPanelTask *panel = openPanel(parent.id);
    ASSERT_TRUE(shows(panel, DetailShown::task));
    // Kept across the arrival of the second subtask, so the panel has to update this same object
    // from a plain row to a list that can be reordered, not replace it.
    task_detail::SubtaskRows *rows = panel->subtasks()->rows();
    ASSERT_TRUE(settleUntil([&] { return rows->list()->items().size() == 1; }));
    EXPECT_FALSE(rows->isReorderable());
    EXPECT_EQ(panel->subtasks()->header()->text(), "SUBTASKS 0/1");

    // A second one typed into the add field: the field keeps the focus for the next.
    task_detail::AddSubtaskField *add = panel->subtasks()->addField();
    add->open();
    // The spaces are typed on purpose: the subtask is looked for below as "Shoes", so they have to
    // be trimmed on the way.
    QTest::keyClicks(add->field(), "  Shoes  ");
    QTest::keyClick(add->field(), Qt::Key_Return);
    // Checked with no wait: Return empties the field before the server has answered.
    EXPECT_TRUE(add->field()->text().isEmpty());
    ASSERT_TRUE(settleUntil([&] { return rows->isReorderable(); }));
    ASSERT_TRUE(waitUntil([&] {
        for (const Task &t : activeTasks())
            if (t.title == "Shoes" && t.parentId == parent.id)
                return true;
        return false;
    }));
    EXPECT_TRUE(add->isOpen());
}

TEST_F(ViewsOnServer, ThePanelsSubtasksHeadingLinesUpWithItsDetailsHeading)
{
    const Task parent = makeServerTask("Move house");
    makeServerTask("Book the van", Json{{"parent_id", text(parent.id)}});
    for (const bool withSubtasks : {true, false}) {
        SCOPED_TRACE(withSubtasks);
        const Task task = withSubtasks ? parent : makeServerTask("Alone");
        DetailPanelTask *panel = openPanel(task.id);
        ASSERT_TRUE(shows(panel, DetailShown::task));
        // With a subtask, the heading also carries its count. Waiting for it means the position is
        // measured on the final heading, not on one that may still change.
        if (withSubtasks)
            ASSERT_TRUE(settleUntil([&] { return panel->subtasks()->header()->text() == "SUBTASKS 0/1"; }));
        const QWidget *subtasks = panel->findChild<QWidget *>(QStringLiteral("subtaskHeaderText"));
        const QLabel *details = nullptr;
        // The details heading is found by its text, the subtasks heading by its object name. If no
        // label matches, details stays null and the ASSERT below stops the test before it is used.
        for (const QLabel *label : panel->findChildren<QLabel *>())
            if (label->text() == QStringLiteral("DETAILS"))
                details = label;
        ASSERT_NE(subtasks, nullptr);
        ASSERT_NE(details, nullptr);
        ASSERT_TRUE(subtasks->isVisible());
        // The two headings sit in different parents, so their own x values cannot be compared.
        // mapTo turns both left edges into the panel's coordinates first.
        EXPECT_EQ(subtasks->mapTo(panel, QPoint()).x(), details->mapTo(panel, QPoint()).x());
        delete panel;
    }
}

TEST_F(ViewsOnServer, AFailedSubtaskCreatePutsItsTextBackAndSaysSo)
{
    const Task parent = makeServerTask("Parent");
    // The panel's field, then the page section's.
    DetailPanelTask *panel = openPanel(parent.id);
    ASSERT_TRUE(shows(panel, DetailShown::task));
    // On the stack although it has a parent: it is destroyed at the end of the test, before the
    // fixture's host, and takes itself out of the host's children then.
    task_detail::SubtaskSection section(window(), shownTask(parent.id), m_host.get());
    section.show();
    for (task_detail::AddSubtaskField *add : {panel->subtasks()->addField(), section.addField()}) {
        // The first field's failure leaves a toast behind. If it stayed, the second field's wait
        // for a toast would be met by the old one and prove nothing.
        if (const auto shown = toast())
            window().notifier(feedback::currentToastProvider).dismiss(shown->identity());
        ASSERT_FALSE(toast());
        // Set inside the loop, right before the typing, so that each field's create meets its own
        // refusal and the creation of the parent does not.
        refuseNext("POST", "/tasks", 422);
        add->open();
        QTest::keyClicks(add->field(), "Lost?");
        QTest::keyClick(add->field(), Qt::Key_Return);
        // Return empties the field, as the reorder test checks, so finding the text there again
        // means that the failure put it back.
        ASSERT_TRUE(settleUntil([&] { return add->field()->text() == "Lost?"; }));
        EXPECT_TRUE(settleUntil([&] { return toast().has_value(); })) << "the failure is shown";
        add->field()->clear();
    }
}

// The page's main column ends with the task's attachments, below its subtasks; files can be
// added and removed only while the task is open.
TEST_F(ViewsOnServer, ThePageEndsItsMainColumnWithTheAttachmentsChangeableOnlyWhileOpen)
{
    const Task task = makeServerTask("With the contract");
    (void)runTask(window().notifier(attachments::attachmentProvider)
                      .upload(task.id, QStringLiteral("task"),
                              attachments::UploadFile{"%PDF-1.4 contract", "contract.pdf", std::nullopt}));
    m_host->resize(1000, 900);
    auto *page = new TaskDetailPage(window(), task.id, m_host.get());
    page->resize(1000, 900);
    page->show();
    ASSERT_TRUE(settleUntil([&] { return page->shown() == DetailShown::task; }));
    ASSERT_TRUE(settleUntil([&] {
        return page->attachmentsSection() && page->attachmentsSection()->tiles().size() == 1;
    }));
    attachments::AttachmentsSection *open = page->attachmentsSection();
    EXPECT_TRUE(page->mainColumn()->isAncestorOf(open));
    ASSERT_NE(page->subtasks(), nullptr);
    // The top of the attachments must lie at or below the bottom edge of the subtasks. Subtasks at
    // y 100 with a height of 50 cover 100 to 149, so the attachments have to start at 150 or
    // later.
    EXPECT_GT(open->mapTo(page->mainColumn(), QPoint()).y(),
              page->subtasks()->mapTo(page->mainColumn(), QPoint()).y() + page->subtasks()->height() - 1);
    ASSERT_NE(open->addButton(), nullptr);
    EXPECT_TRUE(open->tiles().first()->hasMenu());

    runTask(mutations().completeTask(task.id));
    // Completing the task makes the page build another section. From here on the old pointer
    // serves for comparison only and must not be dereferenced.
    ASSERT_TRUE(settleUntil([&] { return page->attachmentsSection() != open; }));
    attachments::AttachmentsSection *done = page->attachmentsSection();
    // The new section loads its tiles itself, so they are waited for again before first() is
    // called on them.
    ASSERT_TRUE(settleUntil([&] { return done->tiles().size() == 1; }));
    EXPECT_EQ(done->addButton(), nullptr);
    EXPECT_FALSE(done->tiles().first()->hasMenu());
    EXPECT_EQ(done->tiles().first()->attachment().originalFilename, QStringLiteral("contract.pdf"));
    delete page;
}

TEST_F(ViewsOnServer, ThePageSplitsIntoTwoColumnsFromSixHundredPixels)
{
    const Task task = makeServerTask("Layout");
    // The two widths on either side of the boundary: 599 still stacks the columns, 600 is the
    // first to put them side by side.
    for (const auto &[width, compact] : {std::pair{599, true}, std::pair{600, false}}) {
        SCOPED_TRACE(width);
        m_host->resize(width, 700);
        auto *page = new TaskDetailPage(window(), task.id, m_host.get());
        page->resize(width, 700);
        page->show();
        ASSERT_TRUE(settleUntil([&] { return page->shown() == DetailShown::task; }));
        EXPECT_EQ(page->isCompactLayout(), compact);
        if (compact)
            EXPECT_GE(page->propertyColumn()->y(), page->mainColumn()->y() + page->mainColumn()->height());
        else
            EXPECT_EQ(page->propertyColumn()->width(), 220);
        delete page;
    }
}

TEST_F(ViewsOnServer, TheColumnsFollowTheWidthThePageGetsBesideTheSidebar)
{
    const Task task = makeServerTask("A title long enough to need the whole line it gets");
    // The window's width, with a 261 px sidebar open beside the page.
    for (const auto &[frameWidth, compact] : {std::pair{650, true}, std::pair{700, true}, std::pair{861, false}}) {
        SCOPED_TRACE(frameWidth);
        QWidget frame;
        auto *row = new QHBoxLayout(&frame);
        // Without margins and spacing the page gets exactly what the sidebar leaves; any gap would
        // push the 861 case below 600.
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *sidebar = new QWidget;
        sidebar->setFixedWidth(261);
        row->addWidget(sidebar);
        auto *page = new TaskDetailPage(window(), task.id);
        row->addWidget(page, 1);
        frame.resize(frameWidth, 700);
        frame.show();
        ASSERT_TRUE(settleUntil([&] { return page->shown() == DetailShown::task; }));
        settle(4);
        EXPECT_EQ(page->isCompactLayout(), compact) << "page " << page->width();
        auto *body = page->findChild<QScrollArea *>(QStringLiteral("taskPageBody"));
        ASSERT_TRUE(body);
        // The column's top right corner in the viewport's coordinates. An x beyond the viewport's
        // width would mean that the column is cut off or needs sideways scrolling.
        const QPoint end = page->propertyColumn()->mapTo(body->viewport(), QPoint(page->propertyColumn()->width(), 0));
        EXPECT_LE(end.x(), body->viewport()->width()) << "the property column stays inside the page";
        EXPECT_LE(page->titleField()->mapTo(body->viewport(), QPoint(page->titleField()->width(), 0)).x(),
                  body->viewport()->width());
    }
}

TEST_F(ViewsOnServer, ThePageKeysScrollTheTaskPageWhileItIsOpen)
{
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("Step %1 of the long plan").arg(i);
    const Task parent = makeServerTask("Long plan", Json{{"description", text(lines.join('\n'))}});
    for (int i = 0; i < 8; ++i)
        (void)makeServerTask("Part", Json{{"parent_id", text(parent.id)}});
    (void)activeTasks();
    const auto top = [&] { return window().read(lifecycle::pageScrollStack()).top(); };
    auto *pages = new QWidget;
    auto *stack = new QVBoxLayout(pages);
    stack->setContentsMargins(0, 0, 0, 0);
    shortcuts::ShellKeyboardLayer layer(window(), {}, pages);
    layer.resize(500, 320);
    layer.show();
    auto *page = new TaskDetailPage(window(), parent.id);
    stack->addWidget(page);
    // Waits for the registry too, since the keys can reach the page only once its scroll bar is on
    // top of the stack.
    ASSERT_TRUE(settleUntil([&] { return page->shown() == DetailShown::task && top(); }));
    auto *body = page->findChild<QScrollArea *>(QStringLiteral("taskPageBody"));
    ASSERT_TRUE(body);
    QScrollBar *bar = body->verticalScrollBar();
    ASSERT_EQ(top(), bar);
    ASSERT_GT(bar->maximum(), 0) << "the page is taller than the window";
    // Page Down moves by 85 percent of the visible height: a page step of 300 gives 255. The min
    // below covers a short page, where a maximum of 200 would stop the bar at 200.
    const int pageDown = qRound(0.85 * bar->pageStep());
    // The order matters, because the bar keeps its value from one key to the next. Home comes
    // after End, so reaching 0 takes a real movement and is not just the starting position.
    const std::pair<Qt::Key, int> keys[] = {{Qt::Key_PageDown, std::min(pageDown, bar->maximum())},
                                            {Qt::Key_End, bar->maximum()},
                                            {Qt::Key_Home, 0}};
    for (const auto &[key, expected] : keys) {
        layer.setFocus(); // nothing that scrolls holds the focus
        QTest::keyClick(&layer, key);
        settle(2);
        EXPECT_EQ(bar->value(), expected) << QKeySequence(key).toString().toStdString();
    }
    delete page;
    settle(4);
    EXPECT_FALSE(top()) << "the closed page left the registry";
}

TEST_F(ViewsOnServer, ThePagesEntranceRunsOnceAndNotAtAllWithoutMotion)
{
    const Task task = makeServerTask("Entrance");
    {
        // The inner block ends both this scope and its page before the moving part starts, so the
        // second page cannot be affected by either.
        toolkit::motion::ReducedMotionScope still(true);
        TaskDetailPage page(window(), task.id, m_host.get());
        page.show();
        ASSERT_TRUE(settleUntil([&] { return page.shown() == DetailShown::task; }));
        EXPECT_EQ(page.entranceStep(0).first, 1.0);
        EXPECT_EQ(page.entranceStep(2).second, 0.0) << "unshifted at once";
    }
    toolkit::motion::ReducedMotionScope moving(false);
    TaskDetailPage page(window(), task.id, m_host.get());
    page.show();
    ASSERT_TRUE(settleUntil([&] { return page.shown() == DetailShown::task; }));
    // Brings a new record to a page whose entrance has already started; the count below must stay
    // at the one start from the opening.
    send("PUT", "/tasks/" + task.id, Json{{"title", "Entrance 2"}, {"expected_version", task.version}});
    (void)runTask(active().refreshSilently());
    ASSERT_TRUE(settleUntil([&] { return page.task() && page.task()->title == "Entrance 2"; }));
    EXPECT_EQ(page.entranceStarts(), 1) << "a new record does not replay it";
}

TEST_F(ViewsOnServer, CompletingTheLastOpenSubtaskPulsesTheBarOnce)
{
    const Task parent = makeServerTask("Trip");
    const Task child = makeServerTask("Tickets", Json{{"parent_id", text(parent.id)}});
    (void)activeTasks();
    (void)completedTasks();
    toolkit::motion::ReducedMotionScope moving(false);
    task_detail::SubtaskSection section(window(), shownTask(parent.id), m_host.get());
    section.show();
    // The server's counts have to be there before the subtask is completed. Then the step from 0/1
    // to 1/1 comes from the completion and not from counts that arrive late.
    ASSERT_TRUE(settleUntil([&] {
        return section.header()->text() == "Subtasks 0/1"
               && window().read(tasks::parentTaskCountsProvider(parent.id)).isData();
    }));
    const auto *done = section.header()->findChild<QWidget *>(QStringLiteral("subtaskHeaderDone"));
    ASSERT_TRUE(done);
    EXPECT_FALSE(done->isVisible());
    runTask(mutations().completeTask(child.id));
    ASSERT_TRUE(settleUntil([&] { return section.header()->text() == "Subtasks 1/1"; }));
    // Leaves time for a second pulse, for example when the server's counts follow the local ones,
    // so that a count of 1 really means once.
    settle();
    EXPECT_EQ(section.header()->bar()->pulses(), 1);
    EXPECT_TRUE(done->isVisible()) << "all done shows its check";

    // Starts at 1/1 with no step from open to done, and it is that step, not the full bar, that
    // sets off the pulse.
    task_detail::SubtaskSection reopened(window(), shownTask(parent.id), m_host.get());
    settle();
    EXPECT_EQ(reopened.header()->bar()->pulses(), 0) << "opening on all done plays nothing";
}

} // namespace
} // namespace task_detail_test
