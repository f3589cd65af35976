// A saved filter's page on a signed-in window: the tabs only when both kinds show, the notes'
// reason, "Nothing to show", "Filter not found" for an unknown id and for a draft that is gone,
// the unsaved filter's page; rendered light and dark (with tabs, tasks only, nothing to show, not
// found, unsaved).
#include "app/components/controls/ui/linked_items_tab_control.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/text_label.h"
#include "app/core/storage/list_units.h"
#include "app/features/filters/state/filter_drafts.h"
#include "app/features/filters/state/filter_labels.h"
#include "app/features/filters/state/filter_mutations.h"
#include "app/features/filters/ui/filter_results_screen.h"
#include "app/features/organize/ui/visible_task_lists_scope.h"
#include "app/features/task_lists/state/view_content.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/tasks/state/task_list_units.h"
#include "tests/app/features/filters/filters_test_support.h"
#include "tests/support/screen_shots.h"

#include <QApplication>
#include <QLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using filters::FilterResultsScreen;
using testing_support::runTask;
using testing_support::waitUntil;

// Builds results pages in a signed-in window and checks what they show against tasks and filters
// kept on a real server. Tests that need tasks create them on the server first and then load the
// window's task unit, since the page filters what the window holds. A filter goes through the
// mutations unit, and the id it returns opens the screen; the unsaved page takes its criteria from
// the drafts unit instead. Rebuilds of the screen are deferred, so settle has to run after
// construction and after a draft changes, before the page is read.
class FilterResultsTest : public filters_test::FiltersOnServer {
protected:

    // Asking for the notifier starts the unit, and the wait ends at the first non-empty list. This
    // relies on the account having at least one filter already: with none the expectation fails,
    // and the empty list is still returned because EXPECT does not stop the caller.
    QList<models::PinnedFilter> filtersLoaded()
    {
        (void)window().notifier(storage::pinnedFiltersProvider);
        EXPECT_TRUE(waitUntil([&] { return !window().notifier(storage::pinnedFiltersProvider).current().isEmpty(); }));
        return window().notifier(storage::pinnedFiltersProvider).current();
    }
    // Loads the existing filters before creating one, so the mutation works on a list that has
    // arrived. The returned filter carries the id that the screen is opened with.
    models::PinnedFilter makeFilter(const QString &name, models::FilterCriteria criteria)
    {
        (void)filtersLoaded();
        return runTask(window().notifier(filters::filterMutationsProvider)
                           .createFilter({name, QStringLiteral("#10B981"), std::move(criteria), {}}));
    }
    // Waits for data, not merely for the unit to exist. Tasks made on the server after this call
    // are not covered by the wait, so tests create theirs first.
    void loadTasks()
    {
        (void)window().notifier(tasks::tasksProvider);
        EXPECT_TRUE(waitUntil([&] { return window().read(tasks::tasksProvider).isData(); }));
    }
    static void settle(FilterResultsScreen &screen)
    {
        // Queued events go first, so that the changes they deliver are already in when the pending
        // rebuild is forced. The other way round, the page could be read one change behind.
        QCoreApplication::processEvents();
        screen.flushRebuild();
    }
};

TEST_F(FilterResultsTest, TabsOnlyWhenBothKindsShowAndTheNotesSayWhyNone)
{
    makeServerTask("Urgent one", toolkit::json::Json{{"priority", "high"}});
    loadTasks();
    // No entity type is named, so the filter covers tasks and notes alike, and that is what brings
    // up both tabs.
    models::FilterCriteria high;
    high.priorities = {QStringLiteral("high")};
    const models::PinnedFilter both = makeFilter(QStringLiteral("Hot"), high);
    FilterResultsScreen screen(window(), both.id);
    settle(screen);
    ASSERT_EQ(screen.shown(), "results");
    EXPECT_FALSE(screen.tabs()->isHidden());
    EXPECT_EQ(screen.tabs()->labelOf(controls::ContentTab::tasks), "Tasks (1)");
    EXPECT_EQ(screen.header()->subtitleLabel()->text(), "high priority");
    // Priority is a field of tasks, so the notes tab explains why it can have no matches instead
    // of showing a plain empty list.
    screen.selectTab(controls::ContentTab::notes);
    EXPECT_EQ(screen.emptyTitle(), "Notes have no priority");
    EXPECT_EQ(screen.emptyMessage(), "This filter applies to tasks only.");

    models::FilterCriteria tasksOnly = high;
    tasksOnly.entityTypes = {filters::kTaskType};
    // The odd capitals and outer spaces are deliberate: the name still counts as equal to the
    // criteria's summary. A subtitle would then repeat the title, so the page shows the number of
    // matches, here 1 task, in its place.
    const models::PinnedFilter named = makeFilter(QStringLiteral(" tasks, HIGH PRIORITY "), tasksOnly);
    FilterResultsScreen only(window(), named.id);
    settle(only);
    EXPECT_TRUE(only.tabs()->isHidden());
    EXPECT_EQ(only.header()->subtitleLabel()->text(), "1 task") << "the summary is the name: the count";
}

TEST_F(FilterResultsTest, NothingToShowNotFoundAndTheUnsavedDraft)
{
    // A filter limited to a kind that is neither task nor note is found but has nothing the page
    // can list. That is a different state from an id that matches no filter.
    models::FilterCriteria people;
    people.entityTypes = {QStringLiteral("person")};
    const models::PinnedFilter person = makeFilter(QStringLiteral("People"), people);
    FilterResultsScreen nothing(window(), person.id);
    settle(nothing);
    EXPECT_EQ(nothing.shown(), "nothing");
    EXPECT_EQ(nothing.emptyTitle(), "Nothing to show");

    FilterResultsScreen unknown(window(), QStringLiteral("00000000-0000-4000-8000-000000000000"));
    settle(unknown);
    EXPECT_EQ(unknown.shown(), "notFound");
    EXPECT_EQ(unknown.emptyMessage(), "It may have been deleted.");

    // The screen is built while no draft exists, and the same instance is settled again after one
    // is put. This checks that the page follows the drafts unit and does not settle its answer at
    // construction.
    FilterResultsScreen unsaved(window(), filters::kUnsavedId);
    settle(unsaved);
    EXPECT_EQ(unsaved.emptyTitle(), "Filter not found");
    EXPECT_EQ(unsaved.emptyMessage(), "The draft was saved or discarded.");
    models::PinnedFilterDraft draft;
    draft.criteria.titleContains = QStringLiteral("plan");
    // The draft is stored under the key for a new filter, while the screen was opened with the
    // unsaved id; the page has to connect the two.
    window().notifier(filters::filterDraftsProvider).putDraft(filters::kNewFilterKey, draft);
    settle(unsaved);
    EXPECT_EQ(unsaved.shown(), "results");
    EXPECT_EQ(unsaved.header()->titleLabel()->text(), "Unsaved filter");
    EXPECT_EQ(unsaved.actionButton()->accessibleName(), "Save filter");
}

TEST_F(FilterResultsTest, ACompletedStatusFindsTheLoadedCompletedTasksAndEndsWithShowOlder)
{
    const models::Task done = makeServerTask("Filed the taxes");
    (void)makeServerTask("Still open");
    // Completed before either list is loaded, so the window reads the finished state from the
    // server and no refresh is needed.
    send("POST", "/tasks/" + done.id + "/complete");
    loadTasks();
    (void)window().notifier(tasks::completedTasksProvider);
    // Completed tasks live in a unit of their own, apart from the open ones. Without this wait the
    // results below could be read before the finished task has arrived.
    ASSERT_TRUE(waitUntil([&] { return window().read(tasks::completedTasksProvider).isData(); }));
    models::FilterCriteria completed;
    completed.completionStatus = models::CompletionStatus::completed;
    // The results unit is read directly first, so a wrong match shows up here apart from any fault
    // in the page. The open task must be absent, hence the size of 1.
    const QList<models::Task> found = window().read(filters::filterResultsTasksProvider(completed));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found.first().id, done.id);

    const models::PinnedFilter filter = makeFilter(QStringLiteral("Done"), completed);
    FilterResultsScreen screen(window(), filter.id);
    settle(screen);
    // Both sides are compared as booleans, so the check holds whether or not the completed list
    // has further pages: the slot exists exactly when hasMore is true.
    EXPECT_EQ(screen.list()->slotWidget(task_lists::kShowOlderSlot) != nullptr,
              window().notifier(tasks::completedTasksProvider).hasMore())
        << "\"Show older\" while the completed list has more pages";
}

// A drop into the page's list (or out of it) asks which task lists are shown: the page answers
// with its one list, in the order it shows, and with none while its notes are shown.
TEST_F(FilterResultsTest, ADropAsksThePageForItsOneShownTaskList)
{
    // The low task is made before the high one, so the expected order, high then low, cannot come
    // from creation order.
    const models::Task low = makeServerTask("Low plan", toolkit::json::Json{{"priority", "low"}});
    const models::Task high = makeServerTask("High plan", toolkit::json::Json{{"priority", "high"}});
    (void)makeServerTask("Unrelated");
    loadTasks();
    models::FilterCriteria plans;
    plans.titleContains = QStringLiteral("plan");
    const models::PinnedFilter filter = makeFilter(QStringLiteral("Plans"), plans);
    FilterResultsScreen screen(window(), filter.id);
    settle(screen);
    ASSERT_EQ(screen.shown(), "results");
    // The lookup starts at the list's viewport and finds the nearest scope around it. The result
    // is a callable, and it has to be non-empty before it is called below.
    const organize::VisibleTaskLists lists = organize::VisibleTaskListsScope::nearest(screen.list()->viewport());
    ASSERT_TRUE(bool(lists));
    QList<QStringList> ids;
    for (const QList<models::Task> &list : lists()) {
        ids.append(QStringList());
        for (const models::Task &task : list)
            ids.last().append(task.id);
    }
    // The outer list has exactly one entry, the page's single list, and the inner one leaves out
    // the task whose title lacks the filter's text.
    EXPECT_EQ(ids, (QList<QStringList>{{high.id, low.id}})) << "by priority, as shown";

    screen.selectTab(controls::ContentTab::notes);
    settle(screen);
    // The callable obtained before the tab change is called again, so it must answer from the
    // page's current state and not from a copy taken at lookup.
    EXPECT_TRUE(lists().isEmpty()) << "the notes tab shows no task list";
}

TEST_F(FilterResultsTest, RendersLightAndDark)
{
    makeServerTask("Write the plan", toolkit::json::Json{{"priority", "high"}});
    makeServerTask("Plan the week", toolkit::json::Json{{"priority", "medium"}});
    loadTasks();
    models::FilterCriteria plan;
    plan.titleContains = QStringLiteral("plan");
    const models::PinnedFilter withTabs = makeFilter(QStringLiteral("Planning"), plan);
    models::FilterCriteria tasksOnly = plan;
    tasksOnly.entityTypes = {filters::kTaskType};
    const models::PinnedFilter onlyTasks = makeFilter(QStringLiteral("Planning tasks"), tasksOnly);
    models::FilterCriteria people;
    people.entityTypes = {QStringLiteral("person")};
    const models::PinnedFilter person = makeFilter(QStringLiteral("People"), people);
    // The draft must be in place before the unsaved page is rendered, or that shot would show the
    // not-found state.
    models::PinnedFilterDraft draft;
    draft.criteria.priorities = {QStringLiteral("high")};
    window().notifier(filters::filterDraftsProvider).putDraft(filters::kNewFilterKey, draft);

    const auto settleAll = [this] { settleMotion(); };
    // The screen is constructed inside the callback, with the host widget as its parent, so the
    // renderer's host owns it and no screen is kept here between shots.
    const auto render = [&](const QString &name, const QString &id, QSize size) {
        screen_shots::renderInBothThemes(
            QStringLiteral("filters/") + name, size,
            [&](QWidget *w) { w->layout()->addWidget(new FilterResultsScreen(window(), id, w)); }, settleAll);
    };
    render(QStringLiteral("results_tabs"), withTabs.id, QSize(1000, 640));
    render(QStringLiteral("results_tasks_only"), onlyTasks.id, QSize(560, 640));
    render(QStringLiteral("results_nothing"), person.id, QSize(1000, 560));
    render(QStringLiteral("results_not_found"), QStringLiteral("00000000-0000-4000-8000-000000000000"), QSize(1000, 560));
    render(QStringLiteral("results_unsaved"), filters::kUnsavedId, QSize(1280, 640));

    // The tabs mid-drag (as the area and project pages drag them): the notes tab past the line,
    // lifted, the tasks tab slid into its slot.
    QPointer<controls::LinkedItemsTabControl> tabs;
    screen_shots::renderInBothThemes(
        QStringLiteral("filters/tabs_mid_drag"), QSize(560, 120),
        [&](QWidget *w) {
            // The control is built without a page around it, so its counts are given by hand and
            // the handler for a new default does nothing.
            controls::LinkedItemsTabControl::Inputs inputs;
            inputs.taskCount = 4;
            inputs.noteCount = 2;
            inputs.onSetDefault = [](const QString &) {};
            tabs = new controls::LinkedItemsTabControl(inputs, w);
            w->layout()->addWidget(tabs);
            w->layout()->addWidget(new QWidget(w));
        },
        [&] {
            // Index 1 is the second tab, the notes. The press lands in its centre so that the drag
            // starts on that tab.
            const QPointF start = QRectF(tabs->tabRect(1)).center();
            const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
                // A move event reports no button as its cause and passes the left one as held,
                // which is how Qt describes a drag. Press and move differ in that argument.
                QMouseEvent event(type, at, tabs->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                                  held, Qt::NoModifier);
                QApplication::sendEvent(tabs, &event);
            };
            send(QEvent::MouseButtonPress, start, Qt::LeftButton);
            // Moves left by 0.3 of the control's width, for instance 168 pixels at a width of 560.
            // No release follows, so the shot catches the tab while it is still held.
            send(QEvent::MouseMove, start - QPointF(tabs->width() * 0.3, 0), Qt::LeftButton);
            settleMotion();
        });
}

} // namespace
