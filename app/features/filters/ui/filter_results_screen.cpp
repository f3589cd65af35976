/*
 * Shows the tasks and notes matching one filter, either a saved one found by its route id or the
 * unsaved draft. A provider change schedules a rebuild, which finds the filter, picks the error,
 * loading, empty or results page of the stack and, for results, fills the header, tabs, list and
 * selection bar. One set of watches follows the filter's source; a second follows the results and
 * is renewed when the criteria change. The list key made from the route id ties sorting, priority
 * choice and selection to this page. The header button opens the editor.
 */
#include "app/features/filters/ui/filter_results_screen.h"

#include "app/components/controls/ui/linked_items_tab_control.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/loading/state/skeleton_layout.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/structure/ui/page_body_frame.h"
#include "app/components/structure/ui/page_header.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/storage/list_units.h"
#include "app/features/filters/filters_module.h"
#include "app/features/filters/state/filter_drafts.h"
#include "app/features/filters/state/filter_evaluation.h"
#include "app/features/filters/state/filter_labels.h"
#include "app/features/organize/organize_module.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/task_lists/task_lists_module.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace filters {

namespace ts = toolkit::state;
using controls::ContentTab;

namespace {

constexpr int kPageWidth = 720;
constexpr char32_t kEditGlyph = 0xF00D;    // edit
constexpr char32_t kSaveGlyph = icons::glyphs::check;
constexpr char32_t kNotFoundGlyph = icons::glyphs::pageNotFound;
constexpr char32_t kEmptyGlyph = 0xE568;   // search_off
constexpr char32_t kNothingGlyph = 0xE486; // people

// The filter's 12 px dot.
class FilterDot final : public QWidget {
public:
    FilterDot(std::optional<QString> color, QWidget *parent) : QWidget(parent), m_color(std::move(color))
    {
        // The box is 20 px so that the 12 px circle, drawn from 4 to 16, sits in its middle.
        setFixedSize(20, 20);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = m_color ? QColor(*m_color) : QColor();
        // A stored colour needs seven characters, as in "#ff8800". QColor would also read "#f80"
        // or "red", but those get the accent, as a missing or unreadable value does. The accent is
        // looked up at paint time, so a repaint picks up the theme of that moment.
        if (!m_color || !fill.isValid() || m_color->size() != 7)
            fill = theme::appColorsOf(this).accent;
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(QRectF(4, 4, 12, 12));
    }

private:
    std::optional<QString> m_color;
};

} // namespace

// The list key is made from m_routeId and not from the parameter, which has been moved from by
// then, so m_routeId must stay declared before m_listKey.
FilterResultsScreen::FilterResultsScreen(ts::Container &container, QString routeId, QWidget *parent)
    : QWidget(parent), m_container(container), m_routeId(std::move(routeId)),
      m_listKey(filterListKey(m_routeId)), m_watch(container), m_resultWatch(container)
{
    setObjectName(QStringLiteral("filterResultsScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The column has no parent here; it is handed to the PageBodyFrame below, once its header,
    // tabs and stack are in place.
    auto *column = new QWidget;
    auto *columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(0);
    structure::PageHeader::Inputs header;
    header.title = QStringLiteral("Filter");
    header.back = structure::PageHeader::BackConfig{QStringLiteral("/tasks/today"), true};
    header.sidebarRoom = true;
    m_header = new structure::PageHeader(container, header, column);
    columnLayout->addWidget(m_header);

    controls::LinkedItemsTabControl::Inputs tabs;
    tabs.onSelect = [this](ContentTab tab) { selectTab(tab); };
    m_tabs = new controls::LinkedItemsTabControl(tabs, column);
    m_tabs->setObjectName(QStringLiteral("filterTabs"));
    // Hidden until rebuildResults finds a filter that shows both tasks and notes.
    m_tabs->hide();
    auto *tabsRow = new QHBoxLayout;
    tabsRow->setContentsMargins(20, 0, 20, 4);
    tabsRow->addWidget(m_tabs);
    columnLayout->addLayout(tabsRow);

    m_stack = new QStackedWidget(column);
    loading::SkeletonRow skeletonRow;
    skeletonRow.padding = QMarginsF(20, 8, 20, 8);
    m_loading = loading::skeletonListView(QStringLiteral("this filter"), skeletonRow, 5);
    m_stack->addWidget(m_loading);
    m_error = new QWidget(m_stack);
    new QVBoxLayout(m_error);
    m_stack->addWidget(m_error);
    m_results = new QWidget(m_stack);
    auto *resultsColumn = new QVBoxLayout(m_results);
    resultsColumn->setContentsMargins(0, 0, 0, 0);
    m_list = new task_lists::TaskListView(container, m_results);
    m_list->setObjectName(QStringLiteral("filterResultsList"));
    resultsColumn->addWidget(m_list);
    m_stack->addWidget(m_results);
    columnLayout->addWidget(m_stack, 1);
    auto *frame = new structure::PageBodyFrame(container, column, {kPageWidth, 0}, this);
    frame->setPageScroll(m_list);
    outer->addWidget(frame, 1);

    // Starts from the shared task hooks and replaces two of them, so that clicks and Escape act on
    // the selection stored under this page's list key.
    task_lists::TaskListHooks hooks = task_lists::taskActionHooks(container, m_list);
    hooks.selectionClick = [this](const task_lists::ListItem &item, Qt::KeyboardModifiers held) {
        // An item without a task is read as a note, so an item that reaches this hook must hold
        // one of the two.
        const QString id = item.task ? item.task->id : item.note->id;
        const QString kind = item.task ? QStringLiteral("task") : QStringLiteral("note");
        tasks::selectionClick(m_container.notifier(tasks::listSelectionProvider), m_listKey, kind, id,
                              held & Qt::ShiftModifier, task_actions::selectionScopeOf(m_list));
    };
    hooks.escape = [this] { m_container.notifier(tasks::listSelectionProvider).clearSelection(m_listKey); };
    m_list->setHooks(std::move(hooks));
    // The page's one task list, as a drop asks for the lists shown.
    organize::VisibleTaskListsScope::provide(this, [this] { return task_lists::shownTaskLists(m_list->items()); });

    // The route id is fixed for the page's life, so one source is enough: the draft for
    // kUnsavedId, the saved filters for any other id.
    if (m_routeId == kUnsavedId)
        m_watch.on(unsavedFilterProvider, [this](const auto &) { scheduleRebuild(); });
    else
        m_watch.on(storage::pinnedFiltersProvider, [this](const auto &) { scheduleRebuild(); });
    // The first build runs directly, so the page has its state when the constructor returns. It
    // must come after the widgets and hooks above, which it uses.
    rebuild();
}

FilterResultsScreen::~FilterResultsScreen() = default;

// Joins changes into one rebuild: if the tasks, the notes and the sort all change before the event
// loop runs again, the first sets the flag and the other two return early.
void FilterResultsScreen::scheduleRebuild()
{
    if (m_rebuildPending)
        return;
    m_rebuildPending = true;
    // Having the page as the timer's context drops the call if the page is destroyed first. The
    // flag is tested again because flushRebuild may have done the work already.
    QTimer::singleShot(0, this, [this] {
        if (m_rebuildPending)
            rebuild();
    });
}

// Runs a waiting rebuild now and does nothing when none waits. rebuild clears the flag, so the
// timer still queued finds nothing to do.
void FilterResultsScreen::flushRebuild()
{
    if (m_rebuildPending)
        rebuild();
}

QString FilterResultsScreen::emptyTitle() const
{
    // On the results page the empty text lives in the list's notice slot, so it comes from the
    // stored notice, which is blank while the list has rows. The full-page messages are read from
    // m_empty.
    return m_shown == QStringLiteral("results") ? m_noticeTitle : (m_empty ? m_empty->titleLabel()->text() : QString());
}

QString FilterResultsScreen::emptyMessage() const
{
    if (m_shown == QStringLiteral("results"))
        return m_noticeMessage.value_or(QString());
    return m_empty && m_empty->subtitleLabel() ? m_empty->subtitleLabel()->text() : QString();
}

// Finds the filter again on each run and leaves early for a missing draft, a load error, a list
// still loading or an unknown id. The error and not-found exits reset m_filter, so a filter found
// later counts as new and gets its result watches back.
void FilterResultsScreen::rebuild()
{
    m_rebuildPending = false;
    std::optional<models::PinnedFilter> found;
    if (m_routeId == kUnsavedId) {
        found = m_container.read(unsavedFilterProvider);
        if (!found) {
            m_filter.reset();
            showEmpty(QStringLiteral("Filter not found"), QStringLiteral("The draft was saved or discarded."), true);
            return;
        }
    } else {
        const ts::AsyncValue<QList<models::PinnedFilter>> list = m_container.read(storage::pinnedFiltersProvider);
        const QList<models::PinnedFilter> *filters = list.valueOrNull();
        // An error takes over the page when there is no list to search; a list that comes along
        // with an error is still used.
        if (!filters && list.hasError()) {
            m_filter.reset();
            m_shown = QStringLiteral("error");
            // Deleting the layout item does not delete its widget, so the old view is deleted
            // separately on the next line. On the first error there is no item: takeAt gives null,
            // and deleting that does nothing.
            delete m_error->layout()->takeAt(0);
            qDeleteAll(m_error->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
            m_error->layout()->addWidget(new feedback::ErrorView(list.error()->exception, [this] {
                m_container.invalidate(storage::pinnedFiltersProvider);
            }, false, m_error));
            m_stack->setCurrentWidget(m_error);
            m_tabs->hide();
            return;
        }
        // m_filter and the result watches are kept while the list loads. If the filter comes back
        // with equal criteria, the same watches go on serving it.
        if (!filters) {
            m_shown = QStringLiteral("loading");
            m_stack->setCurrentWidget(m_loading);
            m_tabs->hide();
            return;
        }
        for (const models::PinnedFilter &filter : *filters)
            if (filter.id == m_routeId) {
                found = filter;
                break;
            }
        if (!found) {
            m_filter.reset();
            showEmpty(QStringLiteral("Filter not found"), QStringLiteral("It may have been deleted."), true);
            return;
        }
    }
    // A new name or colour leaves the criteria equal, so the header and results are redone but the
    // watches stay. Going from tasks only to tasks and notes renews them, since the result
    // providers are keyed by the criteria.
    const bool criteriaChanged = !m_filter || m_filter->criteria != found->criteria;
    m_filter = found;
    if (criteriaChanged) {
        // The results of these criteria, and the list choices and selection of this page.
        m_resultWatch.clear();
        const auto changed = [this](const auto &) { scheduleRebuild(); };
        m_resultWatch.on(filterResultsTasksProvider(m_filter->criteria), changed, false);
        m_resultWatch.on(filterResultsNotesProvider(m_filter->criteria), changed, false);
        m_resultWatch.on(task_views::taskSortProvider(m_listKey), changed, false);
        m_resultWatch.on(task_views::taskPriorityFilterProvider(m_listKey), changed, false);
        m_resultWatch.on(tasks::listSelectionProvider, changed, false);
        // Matches the showOlder test in rebuildResults: completed tasks matter to this page once
        // the filter asks for more than active ones, and then hasMore can change as they load.
        if (m_filter->criteria.completionStatus != models::CompletionStatus::active)
            m_resultWatch.on(tasks::completedTasksProvider, changed, false);
    }
    rebuildResults();
}

// Fills the stack with a message in place of the list. With goToday there is no filter, so the
// header is reset too; without it the filter exists but has no task or note to list, and the
// header set just before stays.
void FilterResultsScreen::showEmpty(const QString &title, const std::optional<QString> &message, bool goToday)
{
    // Neither message depends on results. In the "nothing" case m_filter stays set, so a rebuild
    // with the same criteria adds no watches and ends here again; edited criteria register them
    // anew.
    m_resultWatch.clear();
    m_shown = goToday ? QStringLiteral("notFound") : QStringLiteral("nothing");
    m_tabs->hide();
    // A new view is built for each message. The old one leaves the stack at once but is deleted
    // later, from the event loop.
    if (m_empty) {
        m_stack->removeWidget(m_empty);
        m_empty->deleteLater();
    }
    logo::EmptyStateOptions options;
    options.icon = goToday ? kNotFoundGlyph : kNothingGlyph;
    options.iconSize = 64;
    options.title = title;
    options.subtitle = message;
    if (goToday) {
        auto *today = new QPushButton(QStringLiteral("Go to Today"));
        today->setObjectName(QStringLiteral("filterGoToday"));
        theme::setButtonVariant(today, theme::ButtonVariant::filled);
        connect(today, &QPushButton::clicked, this, [this] {
            if (const auto navigator = m_container.read(entities::entityNavigatorProvider); navigator->go)
                navigator->go(QStringLiteral("/tasks/today"));
        });
        options.action = today;
    }
    m_empty = new logo::EmptyStateView(options, m_stack);
    m_empty->setObjectName(QStringLiteral("filterEmpty"));
    m_stack->addWidget(m_empty);
    m_stack->setCurrentWidget(m_empty);
    if (goToday) {
        structure::PageHeader::Inputs header;
        header.title = QStringLiteral("Filter");
        header.back = structure::PageHeader::BackConfig{QStringLiteral("/tasks/today"), true};
        header.sidebarRoom = true;
        m_header->setInputs(header);
        // The plain header set above has no action button, so the pointer to the earlier one is
        // dropped.
        m_action = nullptr;
    }
}

// Needs m_filter to be set. It builds a new dot, action button and view options on each call, so
// m_action points to a different button after a rebuild and should not be held elsewhere.
void FilterResultsScreen::setHeader()
{
    const bool unsaved = m_routeId == kUnsavedId;
    const bool tasksShown = showsTasks(m_filter->criteria);
    const bool notesShown = showsNotes(m_filter->criteria);
    // Counts the filter's results before this page's own sort and priority choice. With 5 tasks
    // and 3 notes the subtitle gets 8, even if the priority choice leaves 2 tasks in the list and
    // on the tab.
    const int count = (tasksShown ? int(m_container.read(filterResultsTasksProvider(m_filter->criteria)).size()) : 0)
                      + (notesShown ? int(m_container.read(filterResultsNotesProvider(m_filter->criteria)).size()) : 0);
    structure::PageHeader::Inputs header;
    header.title = m_filter->name;
    header.subtitle = filterSubtitle(*m_filter, count);
    header.back = structure::PageHeader::BackConfig{QStringLiteral("/tasks/today"), true};
    header.sidebarRoom = true;
    header.leading = new FilterDot(m_filter->color, nullptr);
    auto *trailing = new QWidget;
    auto *row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    const QString label = unsaved ? QStringLiteral("Save filter") : QStringLiteral("Edit filter");
    m_action = new QPushButton(trailing);
    m_action->setObjectName(QStringLiteral("filterHeaderAction"));
    // The colour is taken from the page because the trailing widget has no parent yet.
    m_action->setIcon(icons::icon(unsaved ? kSaveGlyph : kEditGlyph, 20, theme::appColorsOf(this).textSecondary));
    m_action->setToolTip(label);
    m_action->setAccessibleName(label);
    theme::setButtonVariant(m_action, theme::ButtonVariant::text);
    connect(m_action, &QPushButton::clicked, this, [this] { runAction(); });
    row->addWidget(m_action);
    task_lists::HeaderActionsSetup setup;
    setup.listKey = m_listKey;
    row->addWidget(new task_lists::ViewOptionsButton(m_container, setup, trailing));
    header.trailing = trailing;
    m_header->setInputs(header);
}

// Redraws the header and results from m_filter, which must be set. criteria refers into m_filter,
// so nothing called from here may reset or replace it before the end.
void FilterResultsScreen::rebuildResults()
{
    const models::FilterCriteria &criteria = m_filter->criteria;
    const bool tasksShown = showsTasks(criteria);
    const bool notesShown = showsNotes(criteria);
    // Comes before the early return below, as that case relies on the filter's name and edit
    // button being in the header.
    setHeader();
    if (!tasksShown && !notesShown) {
        showEmpty(QStringLiteral("Nothing to show"),
                  QStringLiteral("This filter only includes people or organizations. Edit it to add tasks or notes."),
                  false);
        // The header stays the filter's.
        return;
    }
    const QList<models::Task> tasks = task_views::sortedFilteredTasks(
        m_container.read(filterResultsTasksProvider(criteria)), m_container.read(task_views::taskSortProvider(m_listKey)),
        m_container.read(task_views::taskPriorityFilterProvider(m_listKey)));
    const QList<models::Note> notes = m_container.read(filterResultsNotesProvider(criteria));
    if (tasksShown && notesShown) {
        // Starting from the control's present inputs keeps the onSelect handler given in the
        // constructor.
        controls::LinkedItemsTabControl::Inputs tabs = m_tabs->inputs();
        tabs.current = m_tab;
        tabs.taskCount = int(tasks.size());
        tabs.noteCount = int(notes.size());
        m_tabs->setInputs(tabs);
        m_tabs->show();
    } else {
        m_tabs->hide();
    }
    // The chosen tab counts when both kinds are shown. If m_tab is still notes after an edit
    // leaves tasks only, this gives false and tasks are listed; a filter of notes only gives true
    // whatever the tab.
    const bool showingNotes = notesShown && (!tasksShown || m_tab == ContentTab::notes);

    task_lists::FilterResultsInputs in;
    in.listKey = m_listKey;
    in.tasks = tasks;
    in.notes = notes;
    in.notesShown = showingNotes;
    in.showOlder = criteria.completionStatus != models::CompletionStatus::active
                   && m_container.notifier(tasks::completedTasksProvider).hasMore();
    const tasks::ListSelections selections = m_container.read(tasks::listSelectionProvider);
    const auto selection = selections.find(m_listKey);
    // Having an entry for this list key is what means selection mode, even if its set of ids is
    // empty.
    in.choices.selectionMode = selection != selections.end();
    if (in.choices.selectionMode)
        in.choices.selected = selection->second.ids;
    const task_lists::ViewContent content = task_lists::filterResultsContent(in);

    if (showingNotes && notes.isEmpty()) {
        // When the criteria themselves rule notes out, the reason becomes the title, with a line
        // saying the filter is for tasks. Otherwise the notes were searched and none matched.
        const std::optional<QString> reason = notesExcludedReason(criteria);
        placeNotice(reason ? *reason : QStringLiteral("No notes match this filter"),
                    reason ? std::optional<QString>(QStringLiteral("This filter applies to tasks only.")) : std::nullopt);
    } else if (!showingNotes && tasks.isEmpty()) {
        placeNotice(QStringLiteral("No tasks match this filter"), std::nullopt);
    } else {
        m_list->setSlotWidget(task_lists::kNoticeSlot, nullptr);
        // The stored text is cleared together with the slot, so emptyTitle and emptyMessage return
        // nothing while rows are shown.
        m_noticeTitle.clear();
        m_noticeMessage.reset();
    }
    // Built once and left in its slot, so later rebuilds do not replace the line.
    if (in.showOlder && !m_list->slotWidget(task_lists::kShowOlderSlot))
        m_list->setSlotWidget(task_lists::kShowOlderSlot, new task_lists::ShowOlderLine(m_container));
    m_list->setItems(content.items);
    syncSelectionBar(content.orderedIds, showingNotes);
    m_shown = QStringLiteral("results");
    m_stack->setCurrentWidget(m_results);
}

// Puts the message inside the list, so the tabs stay usable when one side is empty: with 0 tasks
// and 4 notes the user can still switch to the notes.
void FilterResultsScreen::placeNotice(const QString &title, const std::optional<QString> &message)
{
    // Rebuilds are frequent, so a notice with the same text is left in place. The slot is checked
    // as well, because matching text alone does not prove that a view is there.
    if (m_noticeTitle == title && m_noticeMessage == message && m_list->slotWidget(task_lists::kNoticeSlot))
        return;
    m_noticeTitle = title;
    m_noticeMessage = message;
    logo::EmptyStateOptions options;
    options.icon = kEmptyGlyph;
    options.iconSize = 64;
    options.title = title;
    options.subtitle = message;
    auto *view = new logo::EmptyStateView(options);
    view->setObjectName(QStringLiteral("filterResultsEmpty"));
    m_list->setSlotWidget(task_lists::kNoticeSlot, view);
}

void FilterResultsScreen::selectTab(ContentTab tab)
{
    // Choosing the current tab again must not clear the selection.
    if (m_tab == tab)
        return;
    m_tab = tab;
    // A selection holds ids of a single kind, so tasks picked on one tab would not fit the notes
    // on the other. The new tab is stored first, so any rebuild this causes already uses it.
    m_container.notifier(tasks::listSelectionProvider).clearSelection(m_listKey);
    // Without a filter the tab is just remembered, and the next rebuild that finds one uses it.
    if (m_filter)
        rebuildResults();
}

// Keeps the bar in step with the selection. It is created at the first selection and hidden, not
// deleted, when selecting ends, so the next selection of the same kind reuses it.
void FilterResultsScreen::syncSelectionBar(const QStringList &ids, bool notes)
{
    const tasks::ListSelections selections = m_container.read(tasks::listSelectionProvider);
    const auto selection = selections.find(m_listKey);
    const bool selecting = selection != selections.end();
    const bool noteSelection = selecting && selection->second.kind == QStringLiteral("note");
    // The actions are fixed when the bar is made, so its "notes" property records the kind it was
    // built for. A task bar met by a note selection is replaced; a further click of the same kind
    // keeps it.
    if (selecting && (!m_bar || m_bar->property("notes").toBool() != noteSelection)) {
        delete m_bar;
        m_bar = new task_actions::SelectionActionBar(
            m_container, m_listKey,
            noteSelection ? task_actions::noteBulkActions(m_container, this, m_listKey)
                          : task_actions::taskBulkActions(m_listKey, this, m_container));
        m_bar->setProperty("notes", noteSelection);
        // Index 0 places the bar above the list. The cast relies on the constructor giving
        // m_results a QVBoxLayout.
        static_cast<QVBoxLayout *>(m_results->layout())->insertWidget(0, m_bar);
    }
    if (m_bar) {
        m_bar->setAllIds(ids);
        m_bar->setVisible(selecting);
    }
    // The bar stands in for the header while items are selected.
    m_header->setVisible(!selecting);
    (void)notes;
}

// Opens the editor for the filter shown. The draft page passes no filter, so the editor treats it
// as a new one; a saved page passes its own copy, which a rebuild in the meantime does not change.
void FilterResultsScreen::runAction()
{
    if (!m_filter)
        return;
    const bool unsaved = m_routeId == kUnsavedId;
    // The lambda captures nothing and takes what it needs as parameters, because a coroutine's
    // frame keeps its parameters but not the captures of a temporary lambda.
    toolkit::async::runDetached(
        [](FilterResultsScreen *self, toolkit::async::Lifetime::Guard alive, ts::Container &container,
           std::optional<models::PinnedFilter> filter) -> QCoro::Task<> {
            QCoro::Task<std::optional<FilterEditorResult>> editing = showFilterEditor(self, container, filter);
            // The page may be destroyed while the editor is open, so the guard is tested first
            // after the wait. A cancelled edit, or one of an already saved filter, ends there
            // without navigating.
            const std::optional<FilterEditorResult> result = co_await std::move(editing);
            // The draft's page goes to the filter it was saved as.
            if (!alive || filter || !result || result->kind != FilterEditorResult::Kind::saved || !result->filter)
                co_return;
            if (const auto navigator = container.read(entities::entityNavigatorProvider); navigator->go)
                navigator->go(QStringLiteral("/filters/") + result->filter->id);
        }(this, m_lifetime.guard(), m_container, unsaved ? std::nullopt : m_filter),
        QStringLiteral("[FilterResults] editor"));
}

} // namespace filters
