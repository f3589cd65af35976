/*
 * Turns the calendar's state into the visible page. The header's controls only call the notifier;
 * the new state comes back through a watch to show(), which updates the header, then moves the
 * current body or builds another, and last connects the body's data. One watch lasts as long as
 * the screen, while a second holds the current body's data and is cleared when the body or the
 * state changes. The body pointers that the current mode does not use are null, and the code
 * branches on them.
 */
#include "app/features/calendar/ui/calendar_screen.h"

#include "app/components/controls/ui/segmented_control.h"
#include "app/components/events/state/event_agenda.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/lifecycle/ui/leaving_picture.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/loading/ui/delayed_skeleton.h"
#include "app/components/loading/ui/skeleton_view.h"
#include "app/components/loading/ui/skeleton_views.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/calendar/state/calendar_events.h"
#include "app/features/calendar/state/calendar_units.h"
#include "app/features/calendar/state/year_heatmap.h"
#include "app/features/calendar/ui/calendar_shortcut_scope.h"
#include "app/features/calendar/ui/day_agenda.h"
#include "app/features/calendar/ui/google_sync_banner.h"
#include "app/features/calendar/ui/month_view.h"
#include "app/features/calendar/ui/task_timeline_adapter.h"
#include "app/features/calendar/ui/time_grid_view.h"
#include "app/features/calendar/ui/year_heatmap_view.h"
#include "app/features/panels/panels_module.h"
#include "app/features/task_views/task_views_module.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/time/today.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace calendar {

namespace {

namespace ts = toolkit::state;
using models::GoogleCalendarEvent;
using models::Task;

// Two states with the same key can share a body. Going from 3 to 4 days changes the ending from
// "_3" to "_4" and so makes a new one, while a move to another week leaves the key alone.
QString bodyKeyOf(const CalendarViewState &state)
{
    // The one-day mode counts as a timeline of one day.
    const CalendarViewMode mode = state.mode == CalendarViewMode::day ? CalendarViewMode::timeline : state.mode;
    // The enum's value is used as an index, so the entries must stand in the enum's order.
    return QString::fromLatin1(models::EnumTraits<CalendarViewMode>::entries[int(mode)].name.data()) +
           QLatin1Char('_') + QString::number(shownDayCount(state));
}

// The button to light, which can differ from the mode: a timeline stepped down to one day lights
// "Day", while show() keeps its stepper visible because the mode is still the timeline.
QVariant selectorValueOf(const CalendarViewState &state)
{
    if (state.mode == CalendarViewMode::month || state.mode == CalendarViewMode::year)
        return int(state.mode);
    return shownDayCount(state) == 1 ? int(CalendarViewMode::day) : int(CalendarViewMode::timeline);
}

// The name serves as tooltip and accessible name, since the text may be a bare sign such as "+".
QPushButton *headerButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setAccessibleName(name);
    button->setToolTip(name);
    button->setCursor(Qt::PointingHandCursor);
    theme::setButtonVariant(button, theme::ButtonVariant::text);
    return button;
}

} // namespace

CalendarScreen::CalendarScreen(ts::Container &container, QWidget *parent)
    : QWidget(parent), m_container(container), m_dataWatch(container), m_watch(container)
{
    setObjectName(QStringLiteral("calendarScreen"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(16, 12, 16, 0);
    root->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(4);
    m_label = new QLabel(this);
    QFont title = m_label->font();
    title.setPixelSize(20);
    title.setBold(true);
    m_label->setFont(title);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    header->addWidget(m_label, 1);
    m_today = headerButton(QStringLiteral("Today"), QStringLiteral("Today"), this);
    theme::setButtonVariant(m_today, theme::ButtonVariant::outlined);
    m_previous = headerButton(QStringLiteral("‹"), QStringLiteral("Previous"), this);
    m_next = headerButton(QStringLiteral("›"), QStringLiteral("Next"), this);
    header->addWidget(m_today);
    header->addWidget(m_previous);
    header->addWidget(m_next);
    root->addLayout(header);

    auto *viewRow = new QHBoxLayout;
    m_views = new controls::SegmentedControl(
        {{int(CalendarViewMode::day), QStringLiteral("Day")},
         {int(CalendarViewMode::timeline), QStringLiteral("Days")},
         {int(CalendarViewMode::month), QStringLiteral("Month")},
         {int(CalendarViewMode::year), QStringLiteral("Year")}},
        int(CalendarViewMode::month), QStringLiteral("View"), this);
    viewRow->addWidget(m_views);
    m_stepper = new QWidget(this);
    auto *stepper = new QHBoxLayout(m_stepper);
    stepper->setContentsMargins(8, 0, 0, 0);
    stepper->setSpacing(2);
    QPushButton *fewer = m_fewer = headerButton(QStringLiteral("−"), QStringLiteral("Fewer days"), m_stepper);
    m_stepperCount = new QLabel(m_stepper);
    m_stepperCount->setAlignment(Qt::AlignCenter);
    m_stepperCount->setMinimumWidth(32);
    QPushButton *more = m_more = headerButton(QStringLiteral("+"), QStringLiteral("More days"), m_stepper);
    stepper->addWidget(fewer);
    stepper->addWidget(m_stepperCount);
    stepper->addWidget(more);
    viewRow->addWidget(m_stepper);
    viewRow->addStretch(1);
    root->addLayout(viewRow);

    // The scope is the parent of the body, of the loading or error view and of the fading picture,
    // so focus anywhere in the body is focus inside the scope.
    m_scope = new CalendarShortcutScope(container, this);
    m_bodyLayout = new QVBoxLayout(m_scope);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    root->addWidget(m_scope, 1);

    // The handlers below hold this reference, so the notifier has to remain the same object while
    // the screen lives.
    CalendarNotifier &ops = container.notifier(calendarProvider);
    connect(m_today, &QPushButton::clicked, this, [&ops] { ops.goToToday(); });
    connect(m_previous, &QPushButton::clicked, this, [&ops] { ops.previousPeriod(); });
    connect(m_next, &QPushButton::clicked, this, [&ops] { ops.nextPeriod(); });
    // The count is read at the click, not when connecting. show() disables this button at 1 and
    // its counterpart at 14, which keeps the clicks within 1..14.
    connect(fewer, &QPushButton::clicked, this, [this, &ops] {
        ops.setDayCount(m_container.read(calendarProvider).dayCount - 1);
    });
    connect(more, &QPushButton::clicked, this, [this, &ops] {
        ops.setDayCount(m_container.read(calendarProvider).dayCount + 1);
    });
    // "Days" has its own call: with a day count of 1, the timeline mode alone would make
    // selectorValueOf() light "Day" again.
    m_views->setOnChanged([&ops](const QVariant &value) {
        const auto mode = CalendarViewMode(value.toInt());
        if (mode == CalendarViewMode::timeline)
            ops.showMultipleDays();
        else
            ops.setView(mode);
    });

    m_fade = new QVariantAnimation(this);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        if (m_leaving)
            m_leaving->setOpacity(value.toReal());
    });
    // Reaching the end of the fade is what removes the picture, and with it isFading() turns
    // false.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        delete m_leaving;
        m_leaving = nullptr;
    });

    // The watches come last in the constructor, as their callbacks use the widgets made above. A
    // held value is tested before an error, so a list that is still there keeps the body on screen
    // even if the value also carries an error.
    m_watch.on(tasks::tasksProvider, [this](const ts::AsyncValue<QList<Task>> &tasks) {
        if (tasks.hasValue())
            setShown(Shown::body);
        else if (tasks.hasError())
            setShown(Shown::error, tasks.error()->exception);
        else
            setShown(Shown::loading);
    });
    m_watch.on(calendarProvider, [this](const CalendarViewState &state) { show(state); });
}

CalendarScreen::~CalendarScreen()
{
    // The animation is a child, deleted by the base class only after members such as m_leaving are
    // gone. Cutting its connections here keeps its handlers from reaching them.
    m_fade->stop();
    disconnect(m_fade, nullptr, this, nullptr);
}

QString CalendarScreen::periodLabel() const
{
    return m_label->text();
}

void CalendarScreen::keyPressEvent(QKeyEvent *event)
{
    // The scope is passed as the target, so a key pressed in the header acts as it would in the
    // body. Unhandled keys go to the base class, which lets them travel on to the parent.
    if (handleCalendarKey(m_container, m_scope, *event))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

void CalendarScreen::mousePressEvent(QMouseEvent *event)
{
    m_scope->setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void CalendarScreen::setShown(Shown shown, const std::exception_ptr &error)
{
    // An error is let through even when one is already shown, because the new one may carry
    // another exception.
    if (shown == m_shown && shown != Shown::error)
        return;
    m_shown = shown;
    delete m_status;
    m_status = nullptr;
    if (shown == Shown::error) {
        m_status = new feedback::ErrorView(error, [this] { m_container.invalidate(tasks::tasksProvider); }, false, m_scope);
        m_bodyLayout->addWidget(m_status);
    } else if (shown == Shown::loading) {
        // An empty widget holds the body's place while the tasks load.
        m_status = new QWidget(m_scope);
        m_bodyLayout->addWidget(m_status);
    }
    // The body is hidden, not deleted, so it survives a reload of the tasks. It is null until the
    // first show(), and rebuildBody() then applies m_shown itself.
    if (m_body)
        m_body->setVisible(shown == Shown::body);
}

void CalendarScreen::show(const CalendarViewState &state)
{
    m_label->setText(calendarPeriodLabel(state));
    m_today->setVisible(!periodContainsToday(state, toolkit::time::todayLocalDate()));
    m_views->setValue(selectorValueOf(state));
    // The stepper belongs to the timeline mode, whatever its count; "Day" is the day mode.
    m_stepper->setVisible(state.mode == CalendarViewMode::timeline);
    const int days = shownDayCount(state);
    m_stepperCount->setText(QString::number(days) + QStringLiteral("d"));
    m_stepperCount->setAccessibleName(QString::number(days) + QStringLiteral(" days"));
    m_fewer->setEnabled(days > 1);
    m_more->setEnabled(days < 14);
    // The key decides between a new body and a cheap move of the present one. A year body has
    // nothing to move here; its new year arrives through watchBodyData().
    if (bodyKeyOf(state) != m_bodyKey)
        rebuildBody(state);
    else if (m_timeline)
        m_timeline->setStart(state.selectedDate);
    else if (m_month)
        m_month->setMonth(state.focusedMonth, state.selectedDate);
    if (m_agenda)
        m_agenda->setDay(state.selectedDate);
    // Has to follow the rebuild, since it picks its subscriptions by the body pointers that are
    // set there.
    watchBodyData(state);
}

void CalendarScreen::rebuildBody(const CalendarViewState &state)
{
    // The data callbacks use m_month, m_agenda and m_year without a null check, so they must go
    // before the widgets do. Forgetting m_dataFor makes watchBodyData() subscribe again for the
    // new body.
    m_dataWatch.clear();
    m_dataFor.reset();
    // The keys keep working when the focused part of the old body goes.
    const QWidget *focused = QApplication::focusWidget();
    // Noted before the delete, which takes the focus away from any widget inside the old body.
    const bool hadFocus = focused && (focused == m_scope || m_scope->isAncestorOf(focused));
    // Another mode or day count fades in: the old body's picture fades out over the new one.
    QPixmap leaving;
    QRect leavingAt;
    // The picture has to be taken while the old body still exists. On the first build, or when the
    // body is hidden, it stays null and no fade starts.
    if (m_body && m_body->isVisible() && isVisible()) {
        leaving = m_body->grab();
        leavingAt = m_body->geometry();
    }
    // Deleting the body deletes its children too, so each raw pointer into it is reset before one
    // branch below sets its own.
    delete m_body;
    m_body = nullptr;
    m_grid = nullptr;
    m_timeline = nullptr;
    m_month = nullptr;
    m_agenda = nullptr;
    m_agendaBanner = nullptr;
    m_year = nullptr;
    m_yearScroll = nullptr;
    m_yearStatus = nullptr;
    m_bodyKey = bodyKeyOf(state);
    CalendarNotifier &ops = m_container.notifier(calendarProvider);
    ts::Container *container = &m_container;
    const auto openTask = [container](const Task &task) { panels::openTaskInDetailPanel(*container, task.id); };
    if (showsTimeline(state)) {
        m_timeline = new TaskTimelineAdapter(m_container, state.selectedDate, shownDayCount(state), m_scope);
        m_grid = m_timeline->grid();
        m_body = m_timeline;
    } else if (state.mode == CalendarViewMode::month) {
        auto *scroll = new QScrollArea(m_scope);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto *column = new QWidget(scroll);
        auto *layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 12);
        m_month = new MonthView([&ops](const LocalDate &day) { ops.selectDate(day); },
                                [&ops](const LocalDate &day) { ops.showDay(day); }, column);
        m_month->setMonth(state.focusedMonth, state.selectedDate);
        m_agenda = new DayAgenda(openTask,
                                 [](const GoogleCalendarEvent &event) {
                                     // The event is an argument of a lambda without captures, so
                                     // it is copied into the coroutine's frame. A captured event
                                     // would live in the lambda object, which is gone before the
                                     // coroutine finishes.
                                     toolkit::async::runDetached(
                                         [](GoogleCalendarEvent e) -> QCoro::Task<> {
                                             auto opening = events::openEventInCalendar(std::move(e));
                                             co_await std::move(opening);
                                         }(event),
                                         QStringLiteral("[Calendar] open event"));
                                 },
                                 column);
        m_agenda->setDay(state.selectedDate);
        m_agenda->setEventMenu(appTimeGridActions(m_container, m_agenda).eventMenu);
        if (std::optional<AgendaTaskRows> rows = makeAgendaTaskRows(m_container, m_agenda))
            m_agenda->setTaskRows(std::move(*rows));
        m_agendaBanner = new GoogleSyncBanner(m_container, m_agenda);
        m_agendaBanner->setOnShownChanged([this](bool shown) { m_agenda->setBannerShown(shown); });
        m_agenda->setBanner(m_agendaBanner);
        layout->addWidget(m_month);
        layout->addWidget(m_agenda);
        layout->addStretch(1);
        scroll->setWidget(column);
        m_body = scroll;
    } else {
        // The year's figures load on their own: a placeholder, the failure with its retry, or the view.
        auto *body = new QWidget(m_scope);
        // showYear() casts this body's layout to QVBoxLayout and inserts its status view there, so
        // the layout's type must stay the same.
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        m_yearScroll = new QScrollArea(body);
        m_yearScroll->setFrameShape(QFrame::NoFrame);
        m_yearScroll->setWidgetResizable(true);
        m_year = new YearHeatmapView([&ops](const LocalDate &day) { ops.showDay(day); },
                                     [&ops](const LocalDate &day) { ops.showMonth(day); }, m_yearScroll);
        m_yearScroll->setWidget(m_year);
        // Hidden until showYear() has figures to put in it.
        m_yearScroll->hide();
        column->addWidget(m_yearScroll, 1);
        m_body = body;
    }
    // A body built while the tasks load or have failed stays hidden until setShown() reveals it.
    m_body->setVisible(m_shown == Shown::body);
    m_bodyLayout->addWidget(m_body);
    // The focus goes to the scope and not to a part of the new body, which is enough for the
    // shortcuts.
    if (hadFocus)
        m_scope->setFocus(Qt::OtherFocusReason);
    // Starts after the new body is in the layout, so the picture can be raised above it.
    if (!leaving.isNull())
        fadeFrom(std::move(leaving), leavingAt);
}

void CalendarScreen::fadeFrom(QPixmap picture, const QRect &at)
{
    // Stopping midway does not emit finished, so the earlier picture is deleted here. With two
    // quick mode changes, the second picture replaces the half-faded first one.
    m_fade->stop();
    delete m_leaving;
    m_leaving = new lifecycle::LeavingPicture(std::move(picture), m_scope);
    m_leaving->setGeometry(at);
    m_leaving->show();
    m_leaving->raise();
    m_fade->setStartValue(1.0);
    m_fade->setEndValue(0.0);
    lifecycle::playOrSettle(*m_fade, theme::tokensOf(this).motion.fade);
}

bool CalendarScreen::isFading() const
{
    return m_leaving != nullptr;
}

void CalendarScreen::watchBodyData(const CalendarViewState &state)
{
    // An unchanged state keeps its subscriptions; any difference, such as another selected day,
    // replaces them all. A timeline body gets none here, as it was given the container itself.
    if (m_dataFor == state)
        return;
    m_dataFor = state;
    m_dataWatch.clear();
    if (m_month) {
        // Two providers fill the same cells, tasks the priorities and events the count, so both
        // callbacks share one map that outlives this call.
        auto counts = std::make_shared<std::map<LocalDate, MonthCellCounts>>();
        auto refresh = [this, counts] { m_month->setCounts(*counts); };
        // Each callback first clears only its own field. If a day with two tasks and one event
        // loses its tasks, its cell stays with no priorities and one event.
        m_dataWatch.on(task_views::calendarTasksByMonthProvider(state.focusedMonth),
                       [counts, refresh](const task_views::TasksByDay &byDay) {
                           for (auto &[day, cell] : *counts)
                               cell.priorities.clear();
                           for (const auto &[day, list] : byDay)
                               for (const Task &task : list)
                                   (*counts)[day].priorities.append(task.priority);
                           refresh();
                       });
        // While there is no value, through loading or failure, the event counts are zero and the
        // priorities remain.
        m_dataWatch.on(googleEventsByMonthProvider(state.focusedMonth),
                       [counts, refresh](const ts::AsyncValue<EventsByDay> &value) {
                           for (auto &[day, cell] : *counts)
                               cell.events = 0;
                           if (const EventsByDay *byDay = value.valueOrNull())
                               for (const auto &[day, list] : *byDay)
                                   (*counts)[day].events = int(list.size());
                           refresh();
                       });
        m_dataWatch.on(task_views::tasksForDateProvider(state.selectedDate),
                       [this](const QList<Task> &tasks) { m_agenda->setTasks(tasks); });
        // The one-day range matches the events watched below, so the banner reports only on the
        // day the agenda shows.
        const EventRange day = dayRange(state.selectedDate, 1);
        m_dataWatch.on(googleEventsForDateProvider(state.selectedDate),
                       [this, day](const ts::AsyncValue<QList<GoogleCalendarEvent>> &value) {
                           m_agenda->setEvents(value.valueOrNull() ? *value.valueOrNull() : QList<GoogleCalendarEvent>{});
                           m_agendaBanner->setLoadError(rangeLoadError(m_container, day, value));
                       });
        // A refresh failure can be recorded without a new events value, so the banner's error is
        // worked out again from the value read now. The date is copied, because `state` is a
        // reference that may be gone by then.
        m_dataWatch.on(calendarRefreshFailuresProvider, [this, day, date = state.selectedDate](const auto &) {
            m_agendaBanner->setLoadError(rangeLoadError(m_container, day, m_container.read(googleEventsForDateProvider(date))));
        });
    } else if (m_year) {
        const int year = state.focusedMonth.year();
        // The year is captured with the watch, so the figures and the retry keep to the year they
        // were asked for.
        m_dataWatch.on(yearHeatmapProvider(year), [this, year](const ts::AsyncValue<YearHeatmapData> &value) {
            showYear(year, value);
        });
    }
}

void CalendarScreen::showYear(int year, const ts::AsyncValue<YearHeatmapData> &value)
{
    // The status view is made afresh for each value, so an old failure never stays beside new
    // figures.
    delete m_yearStatus;
    m_yearStatus = nullptr;
    // Figures win over an error or a reload: as long as the value holds some, they stay visible
    // and no status view is made.
    const YearHeatmapData *data = value.valueOrNull();
    if (data)
        m_year->setData(year, *data);
    m_yearScroll->setVisible(data != nullptr);
    if (data)
        return;
    auto *column = static_cast<QVBoxLayout *>(m_body->layout());
    if (value.hasError()) {
        // The retry captures the container and the year, not the screen, and reloads that year
        // alone.
        ts::Container *container = &m_container;
        m_yearStatus = new feedback::ErrorView(
            value.error()->exception, [container, year] { container->invalidate(yearHeatmapProvider(year)); }, false, m_body);
        column->insertWidget(0, m_yearStatus, 1);
    } else {
        // Both status views go in at index 0, where the hidden scroll area leaves them the room.
        // The skeleton is aligned to the top, while the error view fills the height.
        m_yearStatus = new loading::DelayedSkeleton(loading::skeletonBoxView(320), QStringLiteral("this year"), m_body);
        column->insertWidget(0, m_yearStatus, 1, Qt::AlignTop);
    }
}

} // namespace calendar
