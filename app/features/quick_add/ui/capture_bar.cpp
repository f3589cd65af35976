/*
 * Hosts the quick-add composer on an overlay surface. Input travels from the composer through its
 * action callbacks into CaptureBarState; the state's listener and the watched attribute providers
 * then call refresh, which hands the composer a complete new view. Pickers and submitting run as
 * detached coroutines, and these check a lifetime guard after waiting, because the bar may have
 * closed meanwhile. Opening puts a bar on a surface and focuses its title, closing passes on a
 * created note, and the destructor keeps the draft of a bar that was not submitted.
 */
#include "app/features/quick_add/ui/capture_bar.h"

#include "app/components/interaction/ui/pressable.h"
#include "app/components/lifecycle/ui/draft_keeping.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/components/schedule/ui/deadline_sheet.h"
#include "app/components/schedule/ui/schedule_picker.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/core/services/timezone_service.h"
#include "app/core/storage/list_units.h"
#include "app/features/goals/goals_module.h"
#include "app/features/organize/organize_module.h"
#include "app/features/quick_add/state/quick_add_settings.h"
#include "app/features/quick_add/ui/composer_pickers.h"
#include "app/features/tags/tags_module.h"
#include "app/features/task_actions/task_actions_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"
#include "toolkit/router/router.h"
#include "toolkit/time/clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace quick_add_ui {

namespace ts = toolkit::state;
using quick_add::CaptureBarPlacement;
using quick_add::CaptureBarState;
using quick_add::LocalDateTime;
using A = QuickAddAttribute;

// A time counts only together with a date: a preset with just a time leaves the placement undated,
// and a date without a time becomes the plain day. Without an item type the placement keeps its
// own default.
CaptureBarPlacement placementOf(const add_buttons::ComposerPreset &preset)
{
    CaptureBarPlacement p;
    p.areaId = preset.areaId;
    p.projectId = preset.projectId;
    p.sectionId = preset.sectionId;
    if (preset.initialDate) {
        const toolkit::time::LocalDate day(preset.initialDate->year(), preset.initialDate->month(),
                                           preset.initialDate->day());
        p.date = preset.initialTime ? LocalDateTime(day, preset.initialTime->hour(), preset.initialTime->minute())
                                    : LocalDateTime(day);
    }
    if (preset.itemType)
        p.itemType = *preset.itemType == add_buttons::ComposerItemType::note ? models::QuickAddItemType::note
                                                                              : models::QuickAddItemType::task;
    return p;
}

// The order of the steps matters. The state comes first because the callbacks and refresh use it,
// and the listener is attached only once the composer exists, since refresh shows its view there.
// The closing refresh gives the composer its first content.
CaptureBar::CaptureBar(ts::Container &container, CaptureBarPlacement placement, CaptureBarState::Clock now,
                       QWidget *parent)
    : QWidget(parent), m_container(container), m_placement(std::move(placement)), m_watch(container)
{
    setObjectName(QString::fromLatin1(kObjectName));
    // Remembered for the destructor, which keeps the draft through this window; a bar built
    // without a parent keeps none.
    m_window = parent ? parent->window() : nullptr;
    // The key is made of area, project and section, so bars opened at the same place share a draft
    // whatever their date or item type.
    const QString key =
        lifecycle::placementDraftKey(m_placement.areaId, m_placement.projectId, m_placement.sectionId);
    m_state = std::make_unique<CaptureBarState>(container, m_placement, key, std::move(now));

    ComposerActions actions;
    actions.setItemType = [this](models::QuickAddItemType type) { m_state->setItemType(type); };
    actions.titleChanged = [this](const QString &text) { m_state->setTitle(text); };
    actions.descriptionChanged = [this](const QString &text) { m_state->setDescription(text); };
    actions.titleMentions = [this](const QList<mention_text::MentionSpan> &m) { m_state->setTitleMentions(m); };
    actions.descriptionMentions = [this](const QList<mention_text::MentionSpan> &m) {
        m_state->setDescriptionMentions(m);
    };
    actions.tagPicked = [this](const models::Tag &tag) {
        // Adding a tag is a coroutine, so it runs detached and the callback returns at once.
        toolkit::async::runDetached(m_state->addTagFromTrigger(tag), QStringLiteral("[QuickAdd] tag"));
    };
    actions.priorityPicked = [this](models::TaskPriority p) { m_state->setPriority(p); };
    actions.placePicked = [this](std::optional<QString> area, std::optional<QString> project) {
        m_state->setTarget(std::move(area), std::move(project));
    };
    actions.sectionPicked = [this](std::optional<QString> section) { m_state->setSection(std::move(section)); };
    actions.submit = [this] { submit(); };
    // The invalid value makes closeSurface dismiss the surface instead of closing it with a
    // result.
    actions.cancel = [this] { closeSurface(QVariant()); };
    actions.openAttribute = [this](A attribute, const QRectF &anchor) { openAttribute(attribute, anchor); };

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_composer = new TaskComposer(container, std::move(actions), this);
    layout->addWidget(m_composer);
    // Wide enough for a sentence of a title; the dialog keeps it to its maximum width.
    setMinimumWidth(520);

    m_state->setListener([this] { refresh(); });
    const auto refreshOnChange = [this](const auto &) { refresh(); };
    m_watch.on(quick_add::composerAttributesProvider(quick_add::AttributeRow{models::QuickAddRow::attribute, true}),
               refreshOnChange, false);
    m_watch.on(quick_add::composerAttributesProvider(quick_add::AttributeRow{models::QuickAddRow::attribute, false}),
               refreshOnChange, false);
    // One watch is enough for the action row: composerAttributes can put only the location there,
    // for tasks and notes alike.
    m_watch.on(quick_add::composerAttributesProvider(quick_add::AttributeRow{models::QuickAddRow::action, true}),
               refreshOnChange, false);
    refresh();
}

// Ends the lifetime first, so coroutines still waiting on a picker or a submit leave the bar alone
// when they resume. The watches and the listener go next, so no change calls refresh during the
// teardown.
CaptureBar::~CaptureBar()
{
    m_lifetime.end();
    m_watch.clear();
    m_state->setListener({});
    // What the bar held is kept for the next opening at this place, after the teardown.
    if (m_window && !m_state->submitted())
        lifecycle::keepDraftOnClose(m_container, m_window.data(), quick_add::composerDraftStore,
                                    m_state->draftKey(), m_state->draftToKeep());
}

// Converts the clock's time to local time before taking the date, because around midnight the two
// can fall on different days.
toolkit::time::LocalDate CaptureBar::today() const
{
    return LocalDateTime::of(services::toLocalTime(toolkit::time::clock().now())).date;
}

// Builds the whole view anew from the state, so callers need not say what changed. A new field of
// the composer has to be filled here, or it shows the default of an empty view.
void CaptureBar::refresh()
{
    const CaptureBarState &s = *m_state;
    TaskComposer::View view;
    view.itemType = s.itemType();
    view.title = s.title();
    view.description = s.description();
    view.titleMentions = s.titleMentions();
    view.descriptionMentions = s.descriptionMentions();
    const QColor slate = theme::appColorsOf(this).slate;
    for (const quick_add::TokenHighlightRange &range : s.tokenHighlights()) {
        // Copied out of the range because the callback is kept in the view and runs after this
        // loop has ended.
        const auto type = range.type;
        view.highlights.append({range.start, range.end, slate, [this, type] { m_state->dismissTokenType(type); }});
    }
    if (s.showsParseNotice())
        view.noticeLines = parseNoticeLines(s.warnings(), s.allDates(), today().year());
    view.values = s.values();
    // Reading a provider can throw. A row not read by then stays as the fresh view has it, and the
    // title, values and submit button are still shown.
    try {
        view.attributeRow = m_container.read(
            quick_add::composerAttributesProvider(quick_add::AttributeRow{models::QuickAddRow::attribute, s.isTask()}));
        view.actionRow = m_container.read(
            quick_add::composerAttributesProvider(quick_add::AttributeRow{models::QuickAddRow::action, s.isTask()}));
    } catch (...) {
        appLog(QStringLiteral("[QuickAdd] attributes unavailable"));
    }
    view.submitLabel = s.submitLabel();
    view.canSubmit = s.canSubmit();
    view.submitting = s.submitting();
    view.today = today();
    m_composer->show(view);
}

// A valid value closes the surface with that result, an invalid one dismisses it. Outside a
// surface nothing happens.
void CaptureBar::closeSurface(const QVariant &value)
{
    if (overlay::Surface *surface = overlay::Surface::of(this)) {
        if (value.isValid())
            surface->close(value);
        else
            surface->dismiss();
    }
}

void CaptureBar::submit()
{
    // Also guards the composer's submit action, which calls this method without a check of its
    // own.
    if (!m_state->canSubmit())
        return;
    toolkit::async::runDetached(submitThenClose(), QStringLiteral("[QuickAdd] submit"));
}

QCoro::Task<> CaptureBar::submitThenClose()
{
    // Taken before the wait: once the bar is destroyed, the guard is the only way to tell, and no
    // member may be touched.
    const auto guard = m_lifetime.guard();
    QPointer<QWidget> window = this->window();
    // Holds the window weakly and not the bar, so a route can still be opened after the bar is
    // gone, and nothing happens when the window is gone too.
    quick_add::RouteOpener open = [window](const QString &path) {
        if (!window)
            return;
        if (auto *router = window->findChild<toolkit::router::Router *>())
            router->push(path);
    };
    QCoro::Task<std::optional<quick_add::QuickAddResult>> submitting = m_state->submit(std::move(open));
    const std::optional<quick_add::QuickAddResult> result = co_await std::move(submitting);
    // Without a result the bar stays open.
    if (!guard || !result)
        co_return;
    // The surface's result carries the created note, for the one who opened the composer.
    closeSurface(result->note ? QVariant::fromValue(*result->note) : QVariant(true));
}

void CaptureBar::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter needs Ctrl or Meta to submit. The event is accepted even when nothing can be
    // submitted, so the shortcut does not travel on to a parent widget.
    if (enter && (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        if (m_state->canSubmit())
            submit();
        event->accept();
        return;
    }
    // The state gets Escape first. Only when it has no use for the key does the event go on to the
    // base class, which leaves it to the parent widgets.
    if (event->key() == Qt::Key_Escape && m_state->escape()) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void CaptureBar::mousePressEvent(QMouseEvent *event)
{
    // A tap outside the fields takes the focus from them.
    setFocus(Qt::MouseFocusReason);
    QWidget::mousePressEvent(event);
}

void CaptureBar::openAttribute(QuickAddAttribute attribute, const QRectF &anchor)
{
    toolkit::async::runDetached(runPicker(attribute, anchor), QStringLiteral("[QuickAdd] picker"));
}

// Opens the picker for the chip and writes the choice into the state. Deadline, priority, goal and
// location wait for one answer and apply it if the bar still exists; schedule and tags report
// through callbacks while their picker is open. The anchor is taken by value because the coroutine
// outlives the call that started it.
QCoro::Task<> CaptureBar::runPicker(QuickAddAttribute attribute, QRectF anchor)
{
    const auto guard = m_lifetime.guard();
    // One snapshot from before the picker opens; it only sets the starting values.
    const quick_add::ComposerValues values = m_state->values();
    switch (attribute) {
    case A::schedule: {
        schedule::SchedulePickerRequest request;
        if (values.dateSlot.dateTime)
            request.inputs.dueAt = values.dateSlot.dateTime->toLocalTimestamp();
        request.inputs.hasTime = values.dateSlot.hasTime;
        request.inputs.durationMinutes = values.durationMinutes;
        request.inputs.recurrence = values.recurrence;
        request.inputs.isRecurring = values.recurrence.has_value();
        request.inputs.reminderOffsets = values.reminderOffsets;
        // The callback carries its own guard, as it may be called when the bar is already gone.
        const toolkit::async::Lifetime::Guard reportGuard = m_lifetime.guard();
        request.onChanged = [this, reportGuard](const schedule::ScheduleChange &picked) {
            if (!reportGuard)
                return;
            quick_add::ScheduleChange change;
            // A pick without a due time counts as cleared, even when the picker did not mark it
            // so.
            change.cleared = picked.cleared || !picked.dueAt;
            // With a time, a due time of 14:30 on the 3rd keeps both parts. Without one only a day
            // is stored: the picker's own day if it gives one, otherwise the 3rd taken from the
            // due time.
            if (picked.dueAt)
                change.date = picked.hasTime ? LocalDateTime::of(*picked.dueAt)
                                             : LocalDateTime(picked.day.value_or(LocalDateTime::of(*picked.dueAt).date));
            change.hasTime = picked.hasTime;
            change.durationMinutes = picked.durationMinutes;
            change.recurrence = picked.recurrence;
            change.reminderOffsets = picked.reminderOffsets;
            if (change.cleared && picked.recurrence) {
                // A repeat without a day keeps the rule.
                change.cleared = false;
            }
            m_state->applySchedule(change);
        };
        QCoro::Task<> picking = schedule::showSchedulePicker(this, anchor, std::move(request));
        co_await std::move(picking);
        break;
    }
    case A::deadline: {
        auto picking = schedule::showDeadlineSheet(this, anchor, values.deadline);
        const std::optional<schedule::DeadlinePick> deadline = co_await std::move(picking);
        // No answer leaves the deadline as it was, while the cleared action removes it.
        if (guard && deadline)
            m_state->setDeadline(deadline->action == schedule::DeadlinePickerAction::cleared ? std::nullopt
                                                                                             : deadline->date);
        break;
    }
    case A::priority: {
        auto picking = task_actions::pickTaskPriority(anchor.toRect(), window(), values.priority);
        const auto priority = co_await std::move(picking);
        if (guard && priority)
            m_state->setPriority(*priority);
        break;
    }
    case A::goal: {
        auto picking = pickGoal(this, anchor, m_container.read(goals::activeGoalsProvider), values.goalId);
        const auto goal = co_await std::move(picking);
        if (guard && goal)
            m_state->setGoal(*goal);
        break;
    }
    case A::tags: {
        // Each change of the selection replaces the bar's tags; nothing is saved yet.
        const toolkit::async::Lifetime::Guard pickGuard = m_lifetime.guard();
        // The callback gets the full list of ids each time, so it replaces the tags instead of
        // adding to them.
        tags::TagPicker::Inputs inputs{QStringList(values.tagIds), [this, pickGuard](QStringList ids) -> QCoro::Task<> {
                                           if (pickGuard)
                                               m_state->setTagIds(QList<QString>(ids.begin(), ids.end()));
                                           co_return;
                                       }};
        overlay::TitledOptions options;
        options.anchorRect = anchor;
        // Lets the builder below capture the container alone, without the bar.
        ts::Container *container = &m_container;
        QCoro::Task<overlay::SurfaceResult> showing = overlay::showTitledSurface(
            [container, inputs](overlay::Surface &) -> QWidget * { return new tags::TagPicker(*container, inputs); },
            this, overlay::SurfaceIntent::pick, QStringLiteral("Tags"), options);
        // The result is not needed, since the callback has already passed on each change; the wait
        // only delays the focus step below until the picker is closed.
        co_await std::move(showing);
        break;
    }
    case A::location: {
        auto picking = organize::showLocationPopover(this, m_container, anchor, values.areaId, values.projectId);
        const std::optional<models::MoveDestination> place = co_await std::move(picking);
        if (guard && place)
            m_state->setTarget(place->areaId, place->projectId);
        break;
    }
    }
    // The chip took the focus with its click: typing goes on in the title, not into the chip.
    if (guard && (!QApplication::focusWidget() || qobject_cast<interaction::Pressable *>(QApplication::focusWidget())))
        titleField()->setFocus(Qt::OtherFocusReason);
}

// Returns null without a context or when no surface opens. The builder refers to the local
// placement, so it has to run before Surface::open returns; the search for the bar right after
// relies on that too.
overlay::Surface *CaptureBar::open(QWidget *context, ts::Container &container,
                                   const add_buttons::ComposerPreset &preset)
{
    if (!context)
        return nullptr;
    overlay::SurfaceSetup setup;
    setup.presentation = overlay::presentationFor(overlay::SurfaceIntent::compose, overlay::windowWidthOf(context));
    setup.card = true;
    setup.dialogMaxWidth = 560;
    const CaptureBarPlacement placement = placementOf(preset);
    overlay::Surface *surface = overlay::Surface::open(context, setup, [&container, &placement](overlay::Surface &s) {
        return new CaptureBar(container, placement, {}, &s);
    });
    // Puts the first focus into the title, so typing can start at once.
    if (surface)
        if (auto *bar = surface->findChild<CaptureBar *>())
            surface->setInitialFocus(bar->titleField());
    return surface;
}

// Gives back the created note, or nothing when the bar is dismissed or the submit made no note, in
// which case the surface closes with plain true. The container must not be null. The preset is
// taken by value because a coroutine's references could dangle once it is suspended.
QCoro::Task<std::optional<models::Note>> CaptureBar::openUntilClosed(QWidget *context, ts::Container *container,
                                                                     add_buttons::ComposerPreset preset)
{
    // Held weakly, so a surface that failed to open and one already destroyed are both caught by
    // the check below.
    const QPointer<overlay::Surface> surface = open(context, *container, preset);
    if (!surface)
        co_return std::nullopt;
    QCoro::Task<overlay::SurfaceResult> closing = surface->result();
    const overlay::SurfaceResult result = co_await std::move(closing);
    if (!result || !result->canConvert<models::Note>())
        co_return std::nullopt;
    co_return result->value<models::Note>();
}

} // namespace quick_add_ui
