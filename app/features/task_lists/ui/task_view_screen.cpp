/*
 * Runs a task page for one of six fixed views as a header above a stack of bodies: skeleton, list,
 * board, timeline or error. Changes in the watched units queue one rebuild, which reads the units
 * afresh, turns them into m_content for the view's kind, and from that fills the notice, the
 * slots, the body, the header and the selection bar in that order. The list reports back through
 * hooks that write to the container, and those writes return as unit changes. The view's list key
 * ties it to its preferences and selection. Refreshes are coroutines that may outlive the screen,
 * so they check a lifetime guard.
 */
#include "app/features/task_lists/ui/note_card_actions.h"
#include "app/features/task_lists/ui/task_view_screen.h"

#include "app/components/add_buttons/ui/add_buttons.h"
#include "app/components/add_buttons/ui/show_composer.h"
#include "app/components/entities/state/entity_route.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/lifecycle/ui/page_scroll_stack.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/menus/ui/sort_menu_button.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/pickers/ui/today_empty_state.h"
#include "app/components/structure/ui/pull_to_refresh.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_label.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/core/repositories/repository_units.h"
#include "app/core/services/timezone_service.h"
#include "app/core/storage/list_units.h"
#include "app/features/calendar/calendar_module.h"
#include "app/features/habits/habits_module.h"
#include "app/features/notes/notes_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/panels/panels_module.h"
#include "app/features/settings/settings_module.h"
#include "app/features/task_actions/task_actions_module.h"
#include "app/features/task_lists/state/list_sources.h"
#include "app/features/task_lists/ui/completed_controls.h"
#include "app/features/task_lists/ui/day_board.h"
#include "app/features/task_lists/ui/list_page_header.h"
#include "app/features/task_lists/ui/row_actions.h"
#include "app/features/task_lists/ui/row_decor.h"
#include "app/features/task_lists/ui/task_list_view.h"
#include "app/features/task_lists/ui/today_slots.h"
#include "app/features/task_lists/ui/view_options_menu.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/time/today.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace task_lists {

using models::Task;

namespace {

// Caps the width of the list's content. The board and the timeline are not given this limit.
constexpr int kListWidth = 720;

// Plain character pointers let the tables below be constexpr; placeNotice() turns the chosen pair
// into QStrings with fromUtf8.
struct EmptyPair {
    const char *title;
    const char *body;
};

// Used while nothing has been completed today. placeNotice() draws the index with bounded(4),
// which gives 0 to 3, so the table's length and that number must change together: a fifth pair
// would never be drawn, and a table of three could be read past its end.
constexpr EmptyPair kNothingDone[] = {
    {"All clear.", "Add a task or pull one from Someday."},
    {"Clean slate today.", "What would you like to accomplish?"},
    {"Nothing waiting.", "Add a task or enjoy the moment."},
    {"Today is yours.", "Plan something meaningful or recharge."},
};
// Used once at least one task has been completed today. The same bounded(4) rule holds for its
// length.
constexpr EmptyPair kSomethingDone[] = {
    {"That is the last one.", "Nothing else is due today."},
    {"Today is done.", "Tomorrow is already waiting if you want a head start."},
    {"All of it, finished.", "Nothing left on the list for today."},
    {"Nothing left for today.", "Take a break, or plan ahead for tomorrow."},
};

// A key that is missing, or whose value is not a bool, counts as false, so a section nobody has
// collapsed starts open. The type is tested before std::get because std::get throws when the
// variant holds something else.
bool flagOn(const task_views::ListPreferenceMap &values, const char *key)
{
    const auto it = values.find(QString::fromLatin1(key));
    return it != values.end() && std::holds_alternative<bool>(it->second) && std::get<bool>(it->second);
}

QDate toQDate(const LocalDate &day)
{
    return QDate(day.year(), day.month(), day.day());
}

// On a compact width there is no button and the result is null, which the caller passes on as the
// empty state's action. The button is made here without a parent, so the caller must hand it to
// something that will own it. No preset means a task without a date.
QWidget *addTaskAction(toolkit::state::Container &container, std::optional<LocalDate> preset, QWidget *context)
{
    if (overlay::isCompactWidth(context))
        return nullptr;
    std::optional<QDate> date;
    if (preset)
        date = toQDate(*preset);
    return new add_buttons::AddTaskButton(container, date, std::nullopt, std::nullopt);
}

// The events of the views whose gate is open, without those dismissed; empty while loading.
QList<models::GoogleCalendarEvent> loadedEvents(toolkit::state::Container &container,
                                                const toolkit::state::ComputedUnit<toolkit::state::AsyncValue<QList<models::GoogleCalendarEvent>>> &unit)
{
    // A failed load gives the same empty list as one still running. The value is passed on
    // unfiltered; placeSlots() hands the dismissed ids to the box beside it.
    const toolkit::state::AsyncValue<QList<models::GoogleCalendarEvent>> events = container.read(unit);
    return events.isData() ? events.value() : QList<models::GoogleCalendarEvent>{};
}

// The gate is tested first, so the upcoming unit is not read at all while the calendar's gate is
// closed. Closed, loading and failed all look alike to the callers: an empty map.
calendar::EventsByDay loadedUpcoming(toolkit::state::Container &container)
{
    if (!calendar::eventsGateOpen(container.read(calendar::googleCalendarConnectedProvider)))
        return {};
    const toolkit::state::AsyncValue<calendar::EventsByDay> upcoming = container.read(calendar::upcomingEventsProvider);
    return upcoming.isData() ? upcoming.value() : calendar::EventsByDay{};
}

} // namespace

// Gathers the conditions for the optional parts of Today in one place. The daily note needs two
// things at once: the panel layout has no room for the detail, and the setting is on. With room
// for the detail the setting is not even read.
TodayGates todayGates(toolkit::state::Container &container)
{
    TodayGates gates;
    gates.events = calendar::eventsGateOpen(container.read(calendar::googleCalendarConnectedProvider));
    gates.habits = container.read(habits::showHabitsInTodayProvider);
    gates.lookingBack = task_views::lookingBackShown(container.read(task_views::todayMemoryProvider));
    gates.dailyNote = !container.read(panels::panelLayoutCoordinatorProvider).detailFits
                   && container.read(settings::dailyNoteEnabledProvider);
    return gates;
}

// A day counts only if compactEvents() leaves something after the dismissed ids are applied. With
// two events on Monday, both dismissed, and one open on Tuesday, the set holds Tuesday alone.
QSet<LocalDate> upcomingEventDays(toolkit::state::Container &container)
{
    const QSet<QString> dismissed = container.read(calendar::dismissedEventsProvider);
    QSet<LocalDate> days;
    for (const auto &[day, events] : loadedUpcoming(container))
        if (!events::compactEvents(events, dismissed).isEmpty())
            days.insert(day);
    return days;
}

// These strings are lookup keys, not labels: sort, filter, selection, completed flag and stored
// layout are all found by them. Changing one cuts the view off from whatever is kept under the old
// key.
QString listKeyOf(TaskViewKind kind)
{
    switch (kind) {
    case TaskViewKind::today:
        return QStringLiteral("today");
    case TaskViewKind::inbox:
        return QStringLiteral("inbox");
    case TaskViewKind::tomorrow:
        return QStringLiteral("tomorrow");
    case TaskViewKind::next7days:
        return QStringLiteral("next7days");
    case TaskViewKind::someday:
        return QStringLiteral("someday");
    case TaskViewKind::completed:
        return QStringLiteral("completed");
    }
    // With no default label above, a compiler can warn when an enumerator is added without a case.
    // This line is reached only by a value outside the enum.
    return {};
}

QString titleOf(TaskViewKind kind)
{
    switch (kind) {
    case TaskViewKind::today:
        return QStringLiteral("Today");
    case TaskViewKind::inbox:
        return QStringLiteral("Inbox");
    case TaskViewKind::tomorrow:
        return QStringLiteral("Tomorrow");
    case TaskViewKind::next7days:
        return QStringLiteral("Next 7 Days");
    case TaskViewKind::someday:
        return QStringLiteral("Someday");
    case TaskViewKind::completed:
        return QStringLiteral("Completed");
    }
    return {};
}

TaskViewScreen::TaskViewScreen(toolkit::state::Container &container, TaskViewKind kind, QWidget *parent)
    : QWidget(parent), m_container(container), m_kind(kind), m_listKey(listKeyOf(kind)), m_watch(container)
{
    setObjectName(QStringLiteral("taskViewScreen_") + m_listKey);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ListPageHeader::Inputs inputs;
    inputs.title = titleOf(kind);
    if (kind == TaskViewKind::completed) {
        inputs.actions = new CompletedDayControls(container);
    } else {
        HeaderActionsSetup info;
        info.listKey = m_listKey;
        info.layouts = offeredLayouts(m_listKey);
        // The callback below captures the container's address and the kind rather than the screen,
        // so it needs the container to outlive the header's actions but not the screen itself.
        toolkit::state::Container *state = &container;
        const QString listKey = m_listKey;
        // A callback instead of a number, so the count is read when it is asked for and not frozen
        // at construction. The completed case is there to cover the enum; this branch is not
        // entered for that view.
        info.completedCount = [state, kind] {
            switch (kind) {
            case TaskViewKind::today:
                return int(state->read(task_views::completedTodayTasksProvider).size());
            case TaskViewKind::inbox:
                return int(state->read(task_views::completedInboxTasksProvider).size());
            case TaskViewKind::tomorrow:
                return int(state->read(task_views::completedTomorrowTasksProvider).size());
            case TaskViewKind::next7days:
                return int(state->read(task_views::completedNext7DaysTasksProvider).size());
            case TaskViewKind::someday:
                return int(somedayCompleted(state->read(activeTaskListProvider)).size());
            case TaskViewKind::completed:
                break;
            }
            return 0;
        };
        if (kind == TaskViewKind::today)
            info.datePreset = toQDate(toolkit::time::todayLocalDate());
        else if (kind == TaskViewKind::tomorrow)
            info.datePreset = toQDate(toolkit::time::todayLocalDate().addDays(1));
        auto *actions = new ListHeaderActions(container, info);
        m_viewOptions = actions->viewOptions();
        inputs.actions = actions;
    }
    m_header = new ListPageHeader(container, inputs);
    layout->addWidget(m_header);

    auto *body = new QWidget;
    m_stack = new QStackedLayout(body);
    layout->addWidget(body, 1);
    loading::SkeletonRow row;
    row.leading = loading::SkeletonLeading::circle;
    row.leadingSize = 20;
    row.titleWidth = 220;
    row.subtitleWidth = 60;
    row.padding = QMarginsF(16, 8, 16, 8);
    m_loading = loading::skeletonListView(titleOf(kind), row, 5);
    // Added first on purpose: a QStackedLayout shows the first widget it receives, so the skeleton
    // is up until rebuildBody() picks another page.
    m_stack->addWidget(m_loading);

    m_list = new TaskListView(container);
    m_list->setMaxContentWidth(kListWidth);
    m_list->setTopPadding(8);
    new lifecycle::PageScrollRegistration(container, m_list); // the shell's page keys scroll it
    auto *pull = new structure::PullToRefresh([this]() -> QCoro::Task<> { return refresh(); }, m_list);
    // The stack holds the pull-to-refresh wrapper, not the list inside it. Switching to the list
    // page must therefore name m_listPage; m_list is not a page of the stack.
    m_listPage = pull;
    m_stack->addWidget(m_listPage);
    // m_board stays unmade for a view that offers no layouts, which is why rebuild() tests the
    // pointer as well as the mode before it uses the board.
    if (!offeredLayouts(m_listKey).isEmpty()) {
        m_board = new DayBoard(container);
        m_stack->addWidget(m_board);
    }
    organize::VisibleTaskListsScope::provide(this, [this] { return shownLists(); });
    // The lambda reads m_content when it is called, so a range selection follows the order of the
    // latest rebuild and not the one in force when the scope was set.
    task_actions::setSelectionScope(m_list, [this] { return tasks::SelectionScope{m_listKey, m_content.orderedIds}; });
    wireHooks();
    watchUnits();
    // scheduleRebuild() ignores changes while this flag is set. It is cleared before the direct
    // rebuild() below, which gives the page its first content at once instead of waiting for the
    // event loop.
    m_building = false;
    rebuild();
}

TaskViewScreen::~TaskViewScreen() = default;

// Ties the units to scheduleRebuild(). The new value is ignored, because rebuild() reads
// everything again itself. If a case in rebuild() starts to read another unit, that unit, or one
// that changes along with it, must be watched here too, or the page goes stale until something
// else changes.
void TaskViewScreen::watchUnits()
{
    auto again = [this](const auto &) { scheduleRebuild(); };
    m_watch.on(m_kind == TaskViewKind::completed ? completedListSourceProvider : activeListSourceProvider, again);
    m_watch.on(activeTaskListProvider, again);
    m_watch.on(services::todayAnchorProvider, again);
    m_watch.on(task_views::listPreferencesProvider, again);
    m_watch.on(tasks::listSelectionProvider, again);
    m_watch.on(knownProjectsProvider, again);
    m_watch.on(knownAreasProvider, again);
    m_watch.on(knownTaskTagsProvider, again);
    switch (m_kind) {
    case TaskViewKind::today:
        m_watch.on(task_views::todayTasksProvider, again);
        m_watch.on(task_views::overdueTasksProvider, again);
        m_watch.on(task_views::completedTodayTasksProvider, again);
        m_watch.on(calendar::googleCalendarConnectedProvider, again);
        m_watch.on(calendar::todayEventsProvider, again);
        m_watch.on(calendar::dismissedEventsProvider, again);
        m_watch.on(calendar::eventNoteMapProvider, again);
        m_watch.on(habits::showHabitsInTodayProvider, again);
        m_watch.on(habits::habitsDueTodayProvider, again);
        m_watch.on(task_views::todayMemoryProvider, again);
        m_watch.on(panels::panelLayoutCoordinatorProvider, again);
        m_watch.on(settings::dailyNoteEnabledProvider, again);
        // A new day brings a new list of habits due, fetched without a loading state.
        m_watch.onChange(services::todayAnchorProvider, [this](const auto &previous, const LocalDate &next) {
            // Skips the first report, which has no previous day, and a repeat of the same day. The
            // coroutine takes the container as a parameter instead of capturing it: the lambda is
            // a temporary that is gone after this statement, while a parameter is copied into the
            // coroutine's own frame and survives the suspension.
            if (previous && !(*previous == next) && m_container.read(habits::habitTrackingProvider))
                toolkit::async::runDetached(
                    [](toolkit::state::Container *container) -> QCoro::Task<> {
                        (void)co_await container->notifier(habits::habitsProvider).refreshSilently();
                    }(&m_container),
                    QStringLiteral("[TaskViews] habits of the new day"));
        });
        break;
    case TaskViewKind::inbox:
        m_watch.on(task_views::inboxTasksProvider, again);
        m_watch.on(task_views::completedInboxTasksProvider, again);
        m_watch.on(notes::activeNotesProvider, again);
        break;
    case TaskViewKind::tomorrow:
        m_watch.on(task_views::tomorrowTasksProvider, again);
        m_watch.on(task_views::completedTomorrowTasksProvider, again);
        m_watch.on(calendar::googleCalendarConnectedProvider, again);
        m_watch.on(calendar::tomorrowEventsProvider, again);
        m_watch.on(calendar::dismissedEventsProvider, again);
        m_watch.on(calendar::eventNoteMapProvider, again);
        break;
    case TaskViewKind::next7days:
        m_watch.on(task_views::next7DaysTasksByDateProvider, again);
        m_watch.on(task_views::completedNext7DaysTasksProvider, again);
        m_watch.on(calendar::googleCalendarConnectedProvider, again);
        m_watch.on(calendar::upcomingEventsProvider, again);
        m_watch.on(calendar::dismissedEventsProvider, again);
        m_watch.on(calendar::eventNoteMapProvider, again);
        break;
    case TaskViewKind::someday:
        // There is no separate unit for Someday's completed tasks: rebuild() derives them from
        // activeTaskListProvider, which is already watched above for all views.
        m_watch.on(task_views::somedayTasksProvider, again);
        break;
    case TaskViewKind::completed:
        m_watch.on(completedPagingProvider, again);
        m_watch.on(task_views::filteredCompletedTasksProvider, again);
        break;
    }
}

// Folds a burst of changes into one rebuild: if five units change in the same turn of the event
// loop, the first queues the timer and the other four return here. The screen is the timer's
// context, so a call still waiting is dropped when the screen is destroyed.
void TaskViewScreen::scheduleRebuild()
{
    if (m_building || m_rebuildPending)
        return;
    m_rebuildPending = true;
    QTimer::singleShot(0, this, [this] { flushRebuild(); });
}

void TaskViewScreen::flushRebuild()
{
    // rebuild() clears the flag itself, so a timer that fires after a direct rebuild finds nothing
    // pending and does no second pass.
    if (!m_rebuildPending)
        return;
    m_rebuildPending = false;
    rebuild();
}

ListChoices TaskViewScreen::choices() const
{
    ListChoices c;
    c.sort = m_container.read(task_views::taskSortProvider(m_listKey));
    c.filter = m_container.read(task_views::taskPriorityFilterProvider(m_listKey));
    c.showCompleted = m_container.read(task_views::showCompletedForListProvider(m_listKey));
    const tasks::ListSelections selections = m_container.read(tasks::listSelectionProvider);
    const auto it = selections.find(m_listKey);
    // Selection mode means that the list has an entry, even one whose id set is empty. The
    // iterator points into the local copy of the map, which therefore has to live until the ids
    // have been taken.
    c.selectionMode = it != selections.end();
    if (c.selectionMode)
        c.selected = it->second.ids;
    return c;
}

void TaskViewScreen::rebuild()
{
    // Cleared first, so a change that arrives during this pass can queue another one instead of
    // being taken as already covered.
    m_rebuildPending = false;
    // The body by the state of the list the view reads.
    const ListSource source = m_container.read(m_kind == TaskViewKind::completed ? completedListSourceProvider
                                                                                 : activeListSourceProvider);
    // Without data there is nothing to build from. m_content and the selection bar stay as the
    // last data left them; only the body and the header are brought up to date.
    if (source.state != SourceState::data) {
        rebuildBody(source.state == SourceState::error ? QStringLiteral("error") : QStringLiteral("loading"));
        updateHeader();
        return;
    }
    // The two days have different sources. The anchor is a watched unit, so a change in it brings
    // a rebuild; the other is asked of the clock each time this runs. The week's view is given
    // both, the completed view only the clock's day.
    const LocalDate anchor = m_container.read(services::todayAnchorProvider);
    const LocalDate today = toolkit::time::todayLocalDate();
    const ListChoices c = choices();
    // Made anew on each pass and before the items are set, so a row that asks the decor hook from
    // here on is answered from the same state as the items.
    m_decor = std::make_shared<DecorIndex>(DecorIndex::build(m_container));
    const task_views::ListPreferenceMap prefs = m_container.read(task_views::listPreferencesProvider);
    switch (m_kind) {
    case TaskViewKind::today: {
        TodayInputs in;
        in.anchor = anchor;
        in.today = m_container.read(task_views::todayTasksProvider);
        in.overdue = m_container.read(task_views::overdueTasksProvider);
        in.completedToday = m_container.read(task_views::completedTodayTasksProvider);
        // True only when both the open and the completed list are empty. Someone with nothing due
        // today but an old finished task does not count as having no tasks at all.
        in.noTasksAtAll = m_container.read(activeTaskListProvider).isEmpty()
                       && m_container.read(completedTaskListProvider).isEmpty();
        const TodayGates gates = todayGates(m_container);
        in.eventsShown = gates.events;
        in.habitsShown = gates.habits;
        in.lookingBackShown = gates.lookingBack;
        in.dailyNoteShown = gates.dailyNote;
        in.overdueCollapsed = flagOn(prefs, "today_overdue_collapsed");
        in.completedCollapsed = flagOn(prefs, "today_completed_collapsed");
        in.habitsCollapsed = flagOn(prefs, "today_habits_collapsed");
        in.choices = c;
        m_content = todayContent(in);
        break;
    }
    case TaskViewKind::inbox: {
        InboxInputs in;
        in.tasks = m_container.read(task_views::inboxTasksProvider);
        QList<models::Note> notes;
        // The inbox takes notes that have neither area nor project and are neither a daily note
        // nor the scratch pad. updateHeader() counts with the same four tests; change them in both
        // places, or the subtitle's number will not match the rows.
        for (const models::Note &note : m_container.read(notes::activeNotesProvider))
            if (!note.areaId && !note.projectId && !note.isDailyNote && !note.isScratchPad)
                notes.append(note);
        in.noteSort = m_container.read(task_views::noteSortForViewProvider(m_listKey));
        in.notes = task_views::sortNotesBy(notes, in.noteSort);
        in.completed = m_container.read(task_views::completedInboxTasksProvider);
        // choices() passes on the selected ids but not their kind, so the kind is looked up here
        // to tell the content whether notes are what is being selected.
        const tasks::ListSelections selections = m_container.read(tasks::listSelectionProvider);
        const auto it = selections.find(m_listKey);
        in.notesSelected = it != selections.end() && it->second.kind == QStringLiteral("note");
        in.choices = c;
        m_content = inboxContent(in);
        break;
    }
    case TaskViewKind::tomorrow: {
        TomorrowInputs in;
        in.anchor = anchor;
        in.tasks = m_container.read(task_views::tomorrowTasksProvider);
        in.completed = m_container.read(task_views::completedTomorrowTasksProvider);
        in.eventsShown = calendar::eventsGateOpen(m_container.read(calendar::googleCalendarConnectedProvider));
        in.choices = c;
        m_content = tomorrowContent(in);
        break;
    }
    case TaskViewKind::next7days: {
        Next7Inputs in;
        in.anchor = anchor;
        in.today = today;
        in.tasksByDay = m_container.read(task_views::next7DaysTasksByDateProvider);
        in.completed = m_container.read(task_views::completedNext7DaysTasksProvider);
        in.eventDays = upcomingEventDays(m_container);
        in.choices = c;
        m_content = next7DaysContent(in);
        break;
    }
    case TaskViewKind::someday: {
        SomedayInputs in;
        in.tasks = m_container.read(task_views::somedayTasksProvider);
        in.completed = somedayCompleted(m_container.read(activeTaskListProvider));
        in.choices = c;
        m_content = somedayContent(in);
        break;
    }
    case TaskViewKind::completed: {
        const CompletedPaging paging = m_container.read(completedPagingProvider);
        CompletedInputs in;
        in.filtered = m_container.read(task_views::filteredCompletedTasksProvider);
        in.hasMore = paging.hasMore;
        in.loadingMore = paging.loadingMore;
        in.dayLimitSet = paging.completedBefore.has_value();
        in.today = today;
        in.choices = c;
        m_content = completedContent(in);
        break;
    }
    }
    // The notice and the slot widgets go in before setItems() hands over the items that refer to
    // them by key.
    placeNotice(m_content.notice);
    placeSlots();
    const auto modes = m_container.read(task_views::taskViewModesProvider);
    const auto stored = modes.find(m_listKey);
    const TaskViewMode mode = shownMode(stored == modes.end() ? std::nullopt : std::optional(stored->second),
                                        offeredLayouts(m_listKey));
    // If the board is the stored mode but was never made, this falls through to the list, since
    // the mode is not calendar either.
    if (mode == TaskViewMode::board && m_board) {
        m_board->setColumns(boardColumnsFor(m_kind, m_container, c), boardFitOf(m_kind));
        rebuildBody(QStringLiteral("board"));
    } else if (mode == TaskViewMode::calendar) {
        // Must come before rebuildBody(), which switches the stack to m_timeline and needs it to
        // exist.
        placeTimeline(anchor);
        rebuildBody(QStringLiteral("calendar"));
    } else {
        m_list->setItems(m_content.items);
        rebuildBody(QStringLiteral("list"));
    }
    updateHeader();
    // Comes after the content is built because the bar is given m_content.orderedIds, the ids that
    // "all" stands for.
    syncSelectionBar(c.selectionMode);
}

// Makes the calendar for the view's days and replaces it only when those days change. With an
// anchor of 10 March, Today gets the 10th for 1 day, Tomorrow the 11th for 1 day, and the week the
// 11th for 7 days, through the 17th.
void TaskViewScreen::placeTimeline(LocalDate anchor)
{
    // Today's grid starts on the anchor day, Tomorrow's and the week's the day after it.
    const std::pair<LocalDate, int> range{m_kind == TaskViewKind::today ? anchor : anchor.addDays(1),
                                          m_kind == TaskViewKind::next7days ? 7 : 1};
    // Most rebuilds come from changes in tasks or preferences and leave the range alone; the
    // existing widget is then kept as it is.
    if (m_timeline && range == m_timelineRange)
        return;
    delete m_timeline;
    m_timelineRange = range;
    m_timeline = calendar::makeTaskTimeline(m_container, range.first, range.second);
    m_stack->addWidget(m_timeline);
    // Deleting the old timeline took the stack's current page away. m_bodyState still says
    // calendar, so rebuildBody() would return early and not switch; the new widget has to be made
    // current here.
    if (m_bodyState == QStringLiteral("calendar"))
        m_stack->setCurrentWidget(m_timeline);
}

// Fills the list's slots from the keys found in m_content. A widget is made only for a key that is
// present, and made again on each pass, so its inputs are always those of the present state and no
// update path is needed.
void TaskViewScreen::placeSlots()
{
    QSet<QString> keys;
    for (const ListItem &item : m_content.items)
        if (item.kind == ItemKind::slot)
            keys.insert(item.key);
    toolkit::state::Container *container = &m_container;
    // The maker is called only after the key is found. The makers below may therefore count on
    // their slot being part of the content, and cost nothing when it is not.
    const auto place = [this, &keys](const QString &key, auto make) {
        if (keys.contains(key))
            m_list->setSlotWidget(key, make());
    };
    // A part whose gate closed leaves no widget behind.
    for (const QString &key : {kEventsSlot, kLookingBackSlot, kDailyNoteSlot, kHabitsSlot})
        if (!keys.contains(key) && m_list->slotWidget(key))
            m_list->setSlotWidget(key, nullptr);
    const QSet<QString> dismissed = m_container.read(calendar::dismissedEventsProvider);
    if (m_kind == TaskViewKind::today || m_kind == TaskViewKind::tomorrow) {
        const bool today = m_kind == TaskViewKind::today;
        place(kEventsSlot, [&] {
            auto *box = new events::EventAgendaBox(m_list->viewport());
            events::EventAgendaBox::Inputs in;
            in.events = loadedEvents(m_container, today ? calendar::todayEventsProvider : calendar::tomorrowEventsProvider);
            in.dismissed = dismissed;
            in.noteByEvent = m_container.read(calendar::eventNoteMapProvider);
            in.actions = dayEventActions(m_container);
            in.emptyText = today ? QStringLiteral("No events today") : QStringLiteral("No events tomorrow");
            box->setInputs(std::move(in));
            return box;
        });
    }
    if (m_kind == TaskViewKind::today) {
        place(kLookingBackSlot, [&]() -> QWidget * {
            // Dereferences the memory without a test. That holds as long as the slot is listed
            // only while a memory is loaded, which todayContent() learns through lookingBackShown.
            const auto memory = m_container.read(task_views::todayMemoryProvider);
            return new LookingBackBar(*memory.value(), m_list->viewport());
        });
        place(kDailyNoteSlot, [&] { return buildDailyNoteCard(m_container, overlay::isCompactWidth(this), m_list->viewport()); });
        place(kHabitsSlot, [&] {
            // The section gets its collapsed state at construction. Pressing its header calls
            // toggleListFlag(); a change in listPreferencesProvider then queues a rebuild, and
            // that makes the section again with the new state.
            const bool collapsed = flagOn(m_container.read(task_views::listPreferencesProvider), "today_habits_collapsed");
            return new habits::TodayHabitsSection(
                m_container, collapsed,
                [container] { toggleListFlag(*container, QStringLiteral("today_habits_collapsed")); }, m_list->viewport());
        });
    }
    if (m_kind == TaskViewKind::next7days) {
        // One slot a day, its key being kEventsSlot, a colon and the day's key. The content must
        // build its keys the same way for the two to meet. A loaded day that the content does not
        // list gets no widget.
        for (const auto &[day, events] : loadedUpcoming(m_container))
            place(kEventsSlot + QLatin1Char(':') + day.toKey(), [&, events = events] {
                auto *list = new events::CompactEventList(m_list->viewport());
                events::CompactEventList::Inputs in;
                in.events = events;
                in.dismissed = dismissed;
                in.noteByEvent = m_container.read(calendar::eventNoteMapProvider);
                // From here on the name day means the set of actions and hides the loop's date.
                // Three of its callbacks are handed over, createNote under the name meetingNote.
                const events::MeetingNoteActions day = dayEventActions(m_container);
                in.actions.dismiss = day.dismiss;
                in.actions.meetingNote = day.createNote;
                in.actions.tap = day.tap;
                list->setInputs(std::move(in));
                return list;
            });
    }
}

// Swaps the header for the selection bar. The bar is made at the first selection and after that
// only shown and hidden, with its ids renewed at each rebuild.
void TaskViewScreen::syncSelectionBar(bool selecting)
{
    if (selecting && !m_bar) {
        m_bar = new task_actions::SelectionActionBar(
            m_container, m_listKey,
            task_actions::taskBulkActions(m_listKey, this, m_container, m_kind == TaskViewKind::completed));
        // Index 1 puts the bar between the header at 0 and the body. The cast relies on the
        // constructor having installed a QVBoxLayout.
        static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_bar);
    }
    if (m_bar) {
        m_bar->setAllIds(m_content.orderedIds);
        m_bar->setVisible(selecting);
    }
    m_header->setVisible(!selecting);
}

void TaskViewScreen::rebuildBody(QString state)
{
    // An unchanged state needs no switch, as the pages update in place. An error is the exception:
    // a second failure may carry another exception, so its view is built again.
    if (state == m_bodyState && state != QStringLiteral("error"))
        return;
    m_bodyState = state;
    if (state == QStringLiteral("loading")) {
        m_stack->setCurrentWidget(m_loading);
    } else if (state == QStringLiteral("error")) {
        // deleteLater() keeps the old view alive until control is back in the event loop, so a
        // handler of its own that is still running can finish.
        if (m_error)
            m_error->deleteLater();
        const ListSource source = m_container.read(m_kind == TaskViewKind::completed ? completedListSourceProvider
                                                                                     : activeListSourceProvider);
        const std::exception_ptr error = source.error;
        toolkit::state::Container *container = &m_container;
        const bool completed = m_kind == TaskViewKind::completed;
        // The retry captures the container and a flag, not the screen. It invalidates the
        // completed tasks for that view and the shared task unit for the others.
        m_error = new feedback::ErrorView(error, [container, completed] {
            if (completed)
                container->invalidate(tasks::completedTasksProvider);
            else
                container->invalidate(tasks::tasksProvider);
        });
        m_stack->addWidget(m_error);
        m_stack->setCurrentWidget(m_error);
    } else if (state == QStringLiteral("board")) {
        m_stack->setCurrentWidget(m_board);
    } else if (state == QStringLiteral("calendar")) {
        m_stack->setCurrentWidget(m_timeline);
    } else {
        m_stack->setCurrentWidget(m_listPage);
    }
}

void TaskViewScreen::placeNotice(const ContentNotice &notice)
{
    // The empty state keeps its pair while it stays up; another notice is made anew.
    if (notice == m_shownNotice && m_list->slotWidget(kNoticeSlot))
        return;
    // Compares the old notice with the new one, so it must be worked out before m_shownNotice is
    // overwritten. Without it a Today notice that differs in some field would draw a new random
    // pair and the words would change under the reader.
    const bool keepTodayPair = notice.kind == ContentNotice::Kind::todayEmpty
                            && m_shownNotice.kind == ContentNotice::Kind::todayEmpty
                            && m_list->slotWidget(kNoticeSlot);
    m_shownNotice = notice;
    if (keepTodayPair)
        return;
    QWidget *widget = nullptr;
    toolkit::state::Container *container = &m_container;
    const QString listKey = m_listKey;
    switch (notice.kind) {
    case ContentNotice::Kind::none:
        // The widget stays null, and the call at the end then empties the slot.
        break;
    case ContentNotice::Kind::emptyCard: {
        logo::EmptyStateOptions options;
        options.title = notice.title;
        options.subtitle = notice.body;
        if (m_kind == TaskViewKind::completed) {
            options.icon = 0xE159;
            options.iconColor = theme::appColorsOf(this).green;
        } else {
            options.action = addTaskAction(m_container, notice.datePreset, this);
        }
        widget = new logo::EmptyStateView(options);
        break;
    }
    case ContentNotice::Kind::todayEmpty: {
        pickers::TodayEmptyState::Inputs in;
        in.completedTodayCount = int(m_container.read(task_views::completedTodayTasksProvider).size());
        in.noTasksAtAll = m_container.read(activeTaskListProvider).isEmpty()
                       && m_container.read(completedTaskListProvider).isEmpty();
        // The count picks the table: 0 completed takes a pair from the first, 3 completed one from
        // the second.
        const EmptyPair &pair = in.completedTodayCount == 0 ? kNothingDone[QRandomGenerator::global()->bounded(4)]
                                                            : kSomethingDone[QRandomGenerator::global()->bounded(4)];
        in.title = QString::fromUtf8(pair.title);
        in.message = QString::fromUtf8(pair.body);
        std::optional<QDate> date;
        if (notice.datePreset)
            date = toQDate(*notice.datePreset);
        // The button is the screen's child: the screen is there while it can be tapped.
        in.onAddTask = [this, date] {
            toolkit::async::runDetached(
                add_buttons::showComposer(this, m_container, add_buttons::addTaskPreset(date, std::nullopt, std::nullopt)),
                QStringLiteral("[Composer]"));
        };
        widget = new pickers::TodayEmptyState(std::move(in), this);
        break;
    }
    case ContentNotice::Kind::dayNotice:
    case ContentNotice::Kind::nothingOnOrBefore: {
        const theme::TextStyle style{14, 500, 0, 1.4, theme::appColorsOf(this).textMuted};
        auto *label = new theme::TextLabel(notice.title, style);
        label->setContentsMargins(20, 12, 20, 12);
        widget = label;
        break;
    }
    case ContentNotice::Kind::filter: {
        auto *clear = new QPushButton(QStringLiteral("Clear filters"));
        theme::setButtonVariant(clear, theme::ButtonVariant::text);
        clear->setIcon(icons::icon(0xE16A, 16, theme::appColorsOf(this).accent));
        // The button is its own receiver, so the connection ends with it. The lambda holds the
        // container and the key by value and does not depend on the screen.
        QObject::connect(clear, &QPushButton::clicked, clear, [container, listKey] {
            setTaskPriorityFilter(*container, listKey, TaskPriorityFilter::all);
        });
        logo::EmptyStateOptions options;
        options.icon = 0xE280;
        options.title = notice.title;
        options.subtitle = notice.body;
        options.action = clear;
        widget = new logo::EmptyStateView(options);
        break;
    }
    }
    m_list->setSlotWidget(kNoticeSlot, widget);
}

// Also runs while the list is loading or has failed, when m_content may be old or still empty. The
// cases therefore read the units directly; the one that looks at m_content first checks that its
// source has data.
void TaskViewScreen::updateHeader()
{
    const LocalDate anchor = m_container.read(services::todayAnchorProvider);
    switch (m_kind) {
    case TaskViewKind::today: {
        m_header->setSubtitle(weekdayMonthDay(anchor));
        const QList<Task> today = m_container.read(task_views::todayTasksProvider);
        const int done = int(m_container.read(task_views::completedTodayTasksProvider).size());
        // The total is open plus done: with 5 open and 3 completed the header is given 3 of 8.
        // Overdue tasks come from their own unit and are not added in.
        m_header->setProgress(done, done + int(today.size()));
        break;
    }
    case TaskViewKind::inbox: {
        int notes = 0;
        for (const models::Note &note : m_container.read(notes::activeNotesProvider))
            if (!note.areaId && !note.projectId && !note.isDailyNote && !note.isScratchPad)
                ++notes;
        // Tasks and loose notes are counted together: 3 tasks and 2 notes make 5 items.
        const qsizetype count = m_container.read(task_views::inboxTasksProvider).size() + notes;
        m_header->setSubtitle(count == 0 ? QStringLiteral("Nothing to triage") : formatCount(count, QStringLiteral("item")));
        break;
    }
    case TaskViewKind::tomorrow:
        m_header->setSubtitle(weekdayMonthDay(anchor.addDays(1)));
        break;
    case TaskViewKind::next7days: {
        const QList<LocalDate> range =
            next7DaysRange(anchor, m_container.read(task_views::next7DaysTasksByDateProvider));
        // Needs a range with at least one day, since first() and last() may not be called on an
        // empty list.
        m_header->setSubtitle(shortMonthDay(range.first()) + QStringLiteral(" - ") + shortMonthDay(range.last()));
        break;
    }
    case TaskViewKind::someday: {
        const qsizetype count = m_container.read(task_views::somedayTasksProvider).size();
        m_header->setSubtitle(count == 0 ? QStringLiteral("Nothing parked") : formatCount(count, QStringLiteral("task")));
        break;
    }
    case TaskViewKind::completed: {
        const CompletedPaging paging = m_container.read(completedPagingProvider);
        // Until the data is there the subtitle is left as it was, so nothing claims that no task
        // is finished while they are still loading. The number shown is the paging's total, not
        // the count of rows loaded so far.
        if (m_container.read(completedListSourceProvider).state == SourceState::data)
            m_header->setSubtitle(m_content.notice.kind == ContentNotice::Kind::emptyCard
                                      ? QStringLiteral("Nothing finished yet")
                                      : formatCount(paging.total, QStringLiteral("task")));
        // Made once and then kept, unlike the slots that placeSlots() fills afresh on each pass.
        if (QWidget *more = m_list->slotWidget(kShowOlderSlot); !more)
            m_list->setSlotWidget(kShowOlderSlot, new ShowOlderLine(m_container));
        break;
    }
    }
}

// ---- hooks ------------------------------------------------------------------------------

QList<Task> TaskViewScreen::tasksOfList(const RowList &list) const
{
    // Collects the tasks of one list in the order shown. Rows outside any list are passed over,
    // and lists are compared by value, so the caller's copy matches too.
    QList<Task> out;
    for (const ListItem &item : m_list->items())
        if (item.kind == ItemKind::task && item.row.list && *item.row.list == list)
            out.append(*item.task);
    return out;
}

QList<QList<Task>> TaskViewScreen::shownLists() const
{
    return shownTaskLists(m_list->items());
}

void TaskViewScreen::wireHooks()
{
    toolkit::state::Container *container = &m_container;
    const QString listKey = m_listKey;
    // Starts from the shared task hooks and adds to them. Order matters: a hook assigned further
    // down, here or in addNoteCardHooks(), replaces one set earlier under the same name.
    TaskListHooks hooks = taskActionHooks(m_container, m_list);
    hooks.headerToggled = [container](const QString &key) { toggleListFlag(*container, key); };
    hooks.headerTrailing = [container, listKey](const QString &key) -> QWidget * {
        if (!key.startsWith(kNoteSortTrailing))
            return nullptr;
        const models::NoteSortOption current = container->read(task_views::noteSortForViewProvider(listKey));
        auto *menu = menus::makeNoteSortMenu(current, [container, listKey](models::NoteSortOption option) {
            setNoteSort(*container, listKey, option);
        });
        menu->setObjectName(QStringLiteral("noteSortMenu"));
        return menu;
    };
    hooks.selectionClick = [this, container](const ListItem &item, Qt::KeyboardModifiers held) {
        // A row must carry a task or a note: without a task, the note is read untested. A row that
        // belongs to a list selects under that list's key, any other under the view's own.
        const QString id = item.task ? item.task->id : item.note->id;
        const QString kind = item.task ? QStringLiteral("task") : QStringLiteral("note");
        const QString key = item.row.list ? item.row.list->listKey : m_listKey;
        tasks::selectionClick(container->notifier(tasks::listSelectionProvider), key, kind, id,
                              held & Qt::ShiftModifier, task_actions::selectionScopeOf(m_list));
    };
    hooks.selectAll = [this, container] {
        tasks::ListSelectionNotifier &selection = container->notifier(tasks::listSelectionProvider);
        // Selecting all may be asked for before a selection exists, so one is opened on the first
        // id. An empty list has no first id and opens none.
        if (!selection.isSelecting(m_listKey) && !m_content.orderedIds.isEmpty())
            selection.startSelection(m_listKey, QStringLiteral("task"), m_content.orderedIds.first());
        selection.selectAll(m_listKey, m_content.orderedIds);
    };
    hooks.escape = [container, listKey] { container->notifier(tasks::listSelectionProvider).clearSelection(listKey); };
    task_lists::addNoteCardHooks(hooks, *container, m_list, m_listKey);
    hooks.moveBy = [this, container](const ListItem &item, int delta) {
        if (item.note) {
            task_lists::moveNoteBy(m_list, *container, item, delta);
            return;
        }
        if (!item.task || !item.row.list)
            return;
        const RowList &list = *item.row.list;
        const qsizetype at = list.ids.indexOf(item.task->id);
        // Stops when the task is no longer in the list or the step would leave it: the first row
        // cannot go up, nor the last one down.
        if (at < 0 || at + delta < 0 || at + delta >= list.ids.size())
            return;
        // The index is a gap between rows, counted while the task is still in the list. In A, B,
        // C, D, moving B (at 1) down gives 3, the gap after C; 2 would be the gap right behind B
        // itself and change nothing. Moving B up gives 0, the gap before A.
        const qsizetype index = delta < 0 ? at - 1 : at + 2;
        const organize::DropSite site = organize::PositionSite{list.listKey, index, list.ids};
        const auto action = organize::DropCoordinator::resolveTaskDrop(organize::DragPayload::ofTask(*item.task), site);
        if (action)
            organize::applyProjectTaskDrop(this, *container, *action, *item.task, list.listKey, tasksOfList(list));
    };
    hooks.drop = [this, container](const Task &task, const std::any &change, const RowList &list) {
        // The pointer form of any_cast returns null when another type is inside, where the
        // reference form would throw. A change of another type is thus ignored.
        const auto *action = std::any_cast<organize::DropAction>(&change);
        if (action)
            organize::applyProjectTaskDrop(this, *container, *action, task, list.listKey, tasksOfList(list));
    };
    // The hooks are set before the first rebuild() has made the index, so a null m_decor is
    // answered with an empty decor.
    hooks.decor = [this](const ListItem &item) { return m_decor ? m_decor->decorFor(item) : RowDecor(); };
    m_list->setHooks(std::move(hooks));
}

// ---- refresh ----------------------------------------------------------------------------

QCoro::Task<> TaskViewScreen::refresh()
{
    // The screen can be destroyed while a fetch is awaited. After each wait the guard must be
    // tested before a member is touched; the container's address is copied to a local so that it
    // can be used without going through the screen.
    const auto guard = m_lifetime.guard();
    toolkit::state::Container *container = &m_container;
    if (m_kind == TaskViewKind::today || m_kind == TaskViewKind::tomorrow)
        container->invalidate(services::todayAnchorProvider);
    try {
        QCoro::Task<bool> active = container->notifier(tasks::tasksProvider).refreshSilently();
        (void)co_await std::move(active);
        if (!guard)
            co_return;
        if (m_kind == TaskViewKind::completed || m_kind == TaskViewKind::today) {
            QCoro::Task<bool> done = container->notifier(tasks::completedTasksProvider).refreshSilently();
            (void)co_await std::move(done);
        }
        // The guard stands first so that m_kind is not read from a screen that went away during
        // the wait above.
        if (guard && m_kind == TaskViewKind::inbox) {
            QCoro::Task<bool> notes = container->notifier(notes::notesProvider).refreshSilently();
            (void)co_await std::move(notes);
        }
    } catch (...) {
        // A failed fetch is logged and goes no further, so the coroutine ends normally for whoever
        // awaits it, and the pull gesture and F5 need no error path.
        appLog(QStringLiteral("[TaskViews] Refresh failed (ignored): ")
               + toolkit::async::describeException(std::current_exception()));
    }
}

void TaskViewScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5) {
        // Does the same as pulling the list. Nobody awaits this run, which is why refresh() must
        // cope with the screen closing halfway.
        toolkit::async::runDetached(refresh(), QStringLiteral("[TaskViews] F5"));
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TaskViewScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Focus and the opening refresh happen at the first show only; hiding the page and showing it
    // again does neither.
    if (!m_refreshAsked) {
        m_refreshAsked = true;
        m_list->setFocus(Qt::OtherFocusReason);
        // After the first frame, so that no unit changes while the view is being built.
        QTimer::singleShot(0, this, [this] {
            toolkit::async::runDetached(refreshOnOpen(), QStringLiteral("[TaskViews] refresh on open"));
        });
    }
}

QCoro::Task<> TaskViewScreen::refreshOnOpen()
{
    const auto guard = m_lifetime.guard();
    toolkit::state::Container *container = &m_container;
    // The completed view does not fetch on opening; it shows what its units hold until a pull or
    // F5 asks for more.
    if (m_kind == TaskViewKind::completed)
        co_return;
    // The inbox shows tasks and notes, so it refreshes both, one after the other. The notes are
    // left out if the screen has gone by then.
    if (m_kind == TaskViewKind::inbox) {
        QCoro::Task<bool> tasks = container->notifier(tasks::tasksProvider).refreshSilently();
        (void)co_await std::move(tasks);
        if (!guard)
            co_return;
        QCoro::Task<bool> notes = container->notifier(notes::notesProvider).refreshSilently();
        (void)co_await std::move(notes);
        co_return;
    }
    QCoro::Task<> tasks = container->notifier(tasks::tasksProvider).refresh();
    co_await std::move(tasks);
    // Only Today goes on to the habits, and only with tracking on. The guard is tested first
    // because the other tests are skipped once it fails, and m_kind belongs to the screen.
    if (!guard || m_kind != TaskViewKind::today || !container->read(habits::habitTrackingProvider))
        co_return;
    QCoro::Task<> habitsRefresh = habits::refreshHabitsIfStale(*container);
    co_await std::move(habitsRefresh);
}

} // namespace task_lists
