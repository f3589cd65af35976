/*
 * Connects the time grid to the app: it feeds the grid tasks and calendar events for a range of
 * days and supplies the actions the grid calls back. The adapter stores the latest tasks and
 * events apart, because each arrives on its own and the grid takes both at once. Changing the
 * start day drops all watches and sets them up for the new range. Actions that open a menu or the
 * composer run as detached coroutines, which look again at their widget and the container after
 * waiting.
 */
#include "app/features/calendar/ui/task_timeline_adapter.h"

#include "app/components/add_buttons/ui/show_composer.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/events/state/event_agenda.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/features/calendar/state/calendar_events.h"
#include "app/features/calendar/state/calendar_units.h"
#include "app/features/calendar/state/calendar_view_state.h"
#include "app/features/calendar/state/meeting_notes.h"
#include "app/features/calendar/ui/google_sync_banner.h"
#include "app/features/calendar/ui/next_occurrences.h"
#include "app/features/task_views/task_views_module.h"
#include "toolkit/async/detached.h"

#include <QPointer>
#include <QVBoxLayout>

namespace calendar {

namespace {

namespace ts = toolkit::state;
using models::GoogleCalendarEvent;

// Arguments are taken by value because the coroutine outlives the call that started it. The
// QPointer turns null if the widget is destroyed while the menu is open.
QCoro::Task<> openEventMenu(QPointer<QWidget> context, ts::Container *container, GoogleCalendarEvent event, QPoint at)
{
    if (!context)
        co_return;
    const bool hasNote = container->read(eventNoteMapProvider).contains(event.id);
    const QList<overlay::PopupMenuItem> items =
        gridEventMenuItems(event, hasNote, context->layoutDirection() == Qt::RightToLeft);
    // The state's guard says the container is still there; the anchor only where the menu opened.
    auto &notes = container->notifier(meetingNoteActionsProvider);
    const auto alive = notes.lifetime();
    auto menu = overlay::showAppPopupMenu(context, items, overlay::anchorRectOf(context, at));
    const std::optional<QVariant> chosen = co_await std::move(menu);
    // The order matters: `alive` vouches for the container and `notes`, `context` for the widget,
    // and both may have gone during the wait. An empty choice ends it here too.
    if (!alive || !context || !chosen)
        co_return;
    // These strings must match the values set in gridEventMenuItems(); a value known to no branch
    // does nothing.
    if (chosen->toString() == QLatin1String("note")) {
        // The screen that asked, not the menu's anchor: the note opens while that is shown.
        QPointer<QWidget> screen = context;
        // There is no break, so the outermost widget of that name wins; if none has it, the anchor
        // itself stays the screen.
        for (QWidget *up = context; up; up = up->parentWidget())
            if (up->objectName() == QLatin1String("calendarScreen"))
                screen = up;
        auto making = notes.noteForEvent(event);
        const std::optional<QString> noteId = co_await std::move(making);
        // Making the note is another wait, so everything is checked again. If the screen is hidden
        // by now the note is still made, but the user isn't moved to it.
        if (alive && screen && screen->isVisible() && noteId) {
            const std::shared_ptr<const entities::EntityNavigator> navigator =
                container->read(entities::entityNavigatorProvider);
            if (navigator->push)
                navigator->push(QStringLiteral("/notes/") + *noteId);
        }
    } else if (chosen->toString() == QLatin1String("occurrences")) {
        auto showing = showNextOccurrences(context, *container, event);
        co_await std::move(showing);
    } else if (chosen->toString() == QLatin1String("external")) {
        auto opening = events::openEventInCalendar(event);
        co_await std::move(opening);
    }
}

// The widget may be gone by the time this runs, so it is checked before the composer is anchored
// to it.
QCoro::Task<> compose(QPointer<QWidget> context, ts::Container *container, add_buttons::ComposerPreset preset)
{
    if (!context)
        co_return;
    auto opening = add_buttons::showComposer(context, *container, std::move(preset));
    co_await std::move(opening);
}

} // namespace

// Builds the menu from plain inputs, with no container or widget. The note and external entries
// are always there, in first and last place, so a menu has two or three items.
QList<overlay::PopupMenuItem> gridEventMenuItems(const GoogleCalendarEvent &event, bool hasNote, bool rightToLeft)
{
    QList<overlay::PopupMenuItem> items;
    overlay::PopupMenuItem note;
    note.value = QStringLiteral("note");
    note.label = hasNote ? QStringLiteral("Open meeting note") : QStringLiteral("Create meeting note");
    note.icon = QChar(hasNote ? 0xEFAE : 0xF00D);
    note.height = 48;
    items.append(note);
    // A single event has no series to list.
    if (isRecurringEvent(event)) {
        overlay::PopupMenuItem occurrences;
        occurrences.value = QStringLiteral("occurrences");
        occurrences.label = QStringLiteral("See next occurrences");
        occurrences.icon = QChar(0xE8B5);
        occurrences.height = 48;
        items.append(occurrences);
    }
    overlay::PopupMenuItem external;
    external.value = QStringLiteral("external");
    external.label = QStringLiteral("Open in Google Calendar");
    external.icon = QChar(0xE45C);
    // The icon is flipped for right-to-left layouts, as the caller reads from the context widget.
    external.mirrorIcon = rightToLeft;
    external.height = 48;
    items.append(external);
    return items;
}

// The closures keep a plain pointer to the container, so it must outlive the returned actions. The
// widget is held by a QPointer and may go earlier.
TimeGridActions appTimeGridActions(ts::Container &container, QWidget *context)
{
    ts::Container *state = &container;
    QPointer<QWidget> anchor(context);
    TimeGridActions actions;
    actions.showDay = [state](const LocalDate &day) { state->notifier(calendarProvider).showDay(day); };
    // Beside the grid where the detail panel fits, on its page otherwise.
    actions.openTask = [state](const models::Task &task) {
        const std::shared_ptr<const entities::EntityNavigator> navigator = state->read(entities::entityNavigatorProvider);
        // With neither callback set the click does nothing. The fallback builds a route from the
        // id: a task "42" goes to "/tasks/42".
        if (navigator->openTask)
            navigator->openTask(task.id);
        else if (navigator->push)
            navigator->push(QStringLiteral("/tasks/") + task.id);
    };
    actions.emptySlot = [state, anchor](const toolkit::time::LocalDateTime &at) {
        add_buttons::ComposerPreset preset;
        preset.initialDate = QDate(at.date.year(), at.date.month(), at.date.day());
        preset.initialTime = QTime(at.hour, at.minute);
        // The grid calls this as a plain function, so the coroutine is detached and the call
        // doesn't wait for the composer to close. The text labels the task.
        toolkit::async::runDetached(compose(anchor, state, preset), QStringLiteral("[Calendar] composer"));
    };
    actions.eventMenu = [state, anchor](const GoogleCalendarEvent &event, const QPoint &at) {
        toolkit::async::runDetached(openEventMenu(anchor, state, event, at), QStringLiteral("[Calendar] event menu"));
    };
    return actions;
}

TaskTimelineAdapter::TaskTimelineAdapter(ts::Container &container, LocalDate start, int days, QWidget *parent)
    : QWidget(parent), m_container(container), m_start(start), m_days(days), m_watch(container)
{
    // The grid is made first because the banner is its child and is then handed to it.
    m_grid = new TimeGridView(start, days, appTimeGridActions(container, this), this);
    m_banner = new GoogleSyncBanner(container, m_grid);
    m_grid->setBanner(m_banner);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
    // Comes last, since the watch callbacks use both m_grid and m_banner.
    watchRange();
}

TaskTimelineAdapter::~TaskTimelineAdapter() = default;

// An unchanged start returns early and keeps the present watches. Otherwise m_start is set before
// watchRange(), which reads it to build the new range.
void TaskTimelineAdapter::setStart(LocalDate start)
{
    if (start == m_start)
        return;
    m_start = start;
    m_grid->setStart(start);
    watchRange();
}

void TaskTimelineAdapter::watchRange()
{
    // Without this the watches of the previous range would stay active and overwrite m_tasks and
    // m_events with days no longer shown.
    m_watch.clear();
    // The grid gets the stored events along with the new tasks, so a change in tasks doesn't wipe
    // the events.
    m_watch.on(task_views::tasksForDateRangeProvider(std::tuple{m_start, m_days}),
               [this](const task_views::TasksByDay &value) {
                   m_tasks = value;
                   m_grid->setData(m_tasks, m_events);
               });
    const EventRange range = dayRange(m_start, m_days);
    m_watch.on(googleCalendarEventsProvider(range),
               [this, range](const ts::AsyncValue<QList<GoogleCalendarEvent>> &value) {
                   const QList<GoogleCalendarEvent> *events = value.valueOrNull();
                   // While loading or after a failure there may be no value; the events are then
                   // emptied, and the tasks stay on the grid.
                   m_events = events ? *events : QList<GoogleCalendarEvent>{};
                   m_banner->setLoadError(rangeLoadError(m_container, range, value));
                   m_grid->setData(m_tasks, m_events);
               });
    m_watch.on(calendarRefreshFailuresProvider, [this, range](const auto &) {
        // A failure can be noted without a new events value, so the current one is read again to
        // work out the banner's error. `range` is captured by value to keep it tied to this set of
        // watches.
        m_banner->setLoadError(rangeLoadError(m_container, range, m_container.read(googleCalendarEventsProvider(range))));
    });
}

} // namespace calendar
