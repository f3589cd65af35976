/*
 * Shows one goal as an editable page and turns its edits into writes on the goal mutations.
 * build() makes the widgets once; fill() pushes the current record, m_goal, into them at
 * construction and again when setGoal() accepts a record. Sub-goals, tasks, the parent link and
 * the progress log are also refreshed by watches on their providers. Actions are coroutines that
 * the widgets' callbacks start detached, so those that touch the page after a wait first check a
 * guard from m_lifetime. Title and description edits pass through FollowedText, which says whether
 * there is a text to save and against which version.
 */
#include "app/features/goals/ui/goal_detail_screen.h"

#include "app/components/controls/ui/inline_rename_field.h"
#include "app/components/dates/state/day_labels.h"
#include "app/components/entities/state/entity_navigator.h"
#include "app/components/feedback/state/toast_notices.h"
#include "app/components/feedback/ui/error_view.h"
#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/image_viewer/state/image_cache.h"
#include "app/components/image_viewer/state/image_fetch.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/lifecycle/ui/page_scroll_stack.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/schedule/ui/date_dialog.h"
#include "app/components/structure/ui/back_button.h"
#include "app/components/structure/ui/detail_page_layout.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/components/value_entry/ui/value_entry_dialog.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/text_label.h"
#include "app/features/goals/state/goal_completion.h"
#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/state/goal_mutations.h"
#include "app/features/goals/state/goal_units.h"
#include "app/features/goals/state/goal_values.h"
#include "app/features/goals/ui/goal_deletion_flow.h"
#include "app/features/goals/ui/goal_editor_dialog.h"
#include "app/features/goals/ui/goal_page_dialogs.h"
#include "app/features/goals/ui/goal_page_sections.h"
#include "app/features/graph/graph_module.h"
#include "app/features/goals/ui/goal_progress_views.h"
#include "app/features/goals/ui/goal_subgoals_section.h"
#include "app/features/goals/ui/goal_tasks_section.h"
#include "app/features/goals/ui/goal_type_status_chips.h"
#include "app/features/tags/tags_module.h"
#include "toolkit/async/detached.h"
#include "toolkit/async/stack_trace.h"
#include "toolkit/log/log.h"
#include "toolkit/router/router.h"
#include "toolkit/time/clock.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QUuid>
#include <QVBoxLayout>

namespace goals {

namespace ts = toolkit::state;
using models::Goal;
using toolkit::time::LocalDate;

namespace {

constexpr char32_t kPageMore = 0xE402;
constexpr char32_t kPageLink = 0xF85A;
// openMenu() spells out the same code for its set_date entry, so a change here has to be made
// there too if both are to keep one glyph.
constexpr char32_t kPageCalendar = 0xEF11;

// Names the goal types that get a progress log. fillLog() hides the log for other types, such as
// binary and deadline.
bool pageLogsProgress(const QString &type)
{
    return type == QLatin1String("currency") || type == QLatin1String("numeric") || type == QLatin1String("percentage");
}

// The clock's time is made local before the date is taken from it: at 23:30 UTC in a zone two
// hours ahead, the result is already the next day.
LocalDate pageToday()
{
    return LocalDate::of(toolkit::time::clock().now().toLocal());
}

// One write of the goal; its failure is reported while the page that started it is still there.
QCoro::Task<> sendGoalUpdate(ts::Container *container, toolkit::async::Lifetime::Guard shown, QString id,
                         models::UpdateGoalRequest request, Goal held)
{
    // The guard, id, request and goal are held by value in the coroutine, so the write carries on
    // when the page that started it is destroyed.
    GoalMutations &mutations = container->notifier(goalMutationsProvider);
    // The wait may outlast the mutations object as well as the page. Both guards must still hold
    // before the container is used again to show an error.
    const auto alive = mutations.lifetime();
    try {
        QCoro::Task<std::optional<Goal>> running = mutations.updateGoal(std::move(id), std::move(request), std::move(held));
        (void)co_await std::move(running);
    } catch (...) {
        // Logged whether or not the page is still there, so a write that fails after the page has
        // gone leaves a trace.
        appLog(QStringLiteral("[GoalDetail] update failed: ")
               + toolkit::async::describeException(std::current_exception()));
        if (shown && alive)
            feedback::showOperationError(*container, std::current_exception());
    }
}

} // namespace

// Both texts follow the goal before build() runs, and the watches come after build() and fill()
// because their handlers use the widgets made there. The sub-goal, task and progress watches are
// keyed by the id the page was opened with.
GoalDetailScreen::GoalDetailScreen(ts::Container &container, Goal goal, QWidget *parent)
    : QWidget(parent), m_container(container), m_goal(std::move(goal)), m_watch(container)
{
    setObjectName(QStringLiteral("goalDetailScreen"));
    m_titleText.follow(m_goal.title, m_goal.version);
    m_descriptionText.follow(m_goal.description.value_or(QString()), m_goal.version);
    build();
    fill();
    const QString id = m_goal.id;
    m_watch.on(goalsProvider, [this](const auto &) { fillParent(); });
    m_watch.on(subgoalsProvider(id), [this](const QList<Goal> &subgoals) { fillSubgoals(subgoals); });
    m_watch.on(goalTasksProvider(id), [this](const auto &) { fillTasks(); });
    m_watch.on(goalProgressHistoryProvider(id), [this](const auto &) { fillLog(); });
}

// The order matters. The description is read first, while its field still exists, and its write
// takes a live guard. Then the watches stop, so no provider change reaches a half-destroyed page.
// Ending both lifetimes last tells suspended coroutines to leave the page and the banner alone.
GoalDetailScreen::~GoalDetailScreen()
{
    flushDescription();
    m_watch.clear();
    m_coverFetch.end();
    m_lifetime.end();
}

void GoalDetailScreen::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, for instance when the window is minimised,
    // and leaves the edit open. A hide made by the application, such as moving to another page,
    // saves the description.
    if (!event->spontaneous())
        flushDescription();
}

// Called once, from the constructor. Callbacks that capture this read m_goal when they fire, so
// they act on the record shown at that moment and not on the one the page was built with.
void GoalDetailScreen::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("goalPageBar"));
    auto *barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(12, 8, 12, 8);
    barRow->addWidget(new structure::BackButton({[this] { leave(); }, std::nullopt}));
    barRow->addStretch(1);
    auto *moreIcon = new feedback::GlyphView(kPageMore, 20, [](const QWidget *w) { return theme::appColorsOf(w).textMuted; });
    m_menu = new interaction::Pressable(moreIcon, bar);
    m_menu->setObjectName(QStringLiteral("goalMenuButton"));
    m_menu->setLabel(QStringLiteral("Goal options"));
    m_menu->setTooltipText(QStringLiteral("Goal options"));
    m_menu->setCornerRadius(6);
    m_menu->setCursor(Qt::PointingHandCursor);
    m_menu->setOnTap([this] { toolkit::async::runDetached(openMenu(), QStringLiteral("[GoalDetail] menu")); });
    barRow->addWidget(m_menu);
    outer->addWidget(bar);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("goalPageBody"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    new lifecycle::PageScrollRegistration(m_container, m_scroll);
    outer->addWidget(m_scroll, 1);

    auto *column = new QWidget;
    column->setObjectName(QStringLiteral("goalSectionColumn"));
    auto *sections = new QVBoxLayout(column);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(16);

    m_cover = new GoalCoverBanner([this] { toolkit::async::runDetached(editCover(), QStringLiteral("[GoalDetail] cover")); });
    sections->addWidget(m_cover);

    controls::InlineRenameFieldInputs titleInputs;
    titleInputs.initialText = m_goal.title;
    titleInputs.maxLength = 500;
    titleInputs.outside = models::InlineRenameOutside::save;
    // The committed text is not taken from the argument: saveTitle() reads the field itself, so it
    // works the same when called directly.
    titleInputs.onCommit = [this](const QString &) {
        toolkit::async::runDetached(saveTitle(), QStringLiteral("[GoalDetail] title"));
    };
    // The edit is ended first, then the stored title replaces what was typed, so the field shows
    // the goal's title again.
    titleInputs.onCancel = [this] {
        m_titleText.cancel();
        m_title->setText(m_goal.title);
    };
    m_title = new controls::InlineRenameField(titleInputs);
    m_title->setObjectName(QStringLiteral("goalTitleField"));
    m_title->setAccessibleName(QStringLiteral("Goal title"));
    m_title->setFrame(false);
    m_title->setFont(theme::TextStyle{26, 700}.font());
    // textEdited fires for the user's typing but not for setText(), so filling the field from a
    // new record does not count as the start of an edit.
    connect(m_title, &QLineEdit::textEdited, this, [this] { m_titleText.begin(); });
    sections->addWidget(m_title);

    m_chips = new GoalTypeStatusChips(
        [this](const QString &status) { toolkit::async::runDetached(changeStatus(status), QStringLiteral("[GoalDetail] status")); },
        [this](const QString &type) { toolkit::async::runDetached(changeType(type), QStringLiteral("[GoalDetail] type")); });
    sections->addWidget(m_chips);

    // The parent is looked up at tap time. A tap on a goal that has lost its parent since the row
    // was filled does nothing.
    m_parent = new GoalTapRow(kPageLink, [this] {
        if (m_goal.parentGoalId)
            open(QStringLiteral("/goals/") + *m_goal.parentGoalId);
    });
    m_parent->setObjectName(QStringLiteral("goalParentLink"));
    sections->addWidget(m_parent);

    m_progress = new GoalProgressCard([this] { toolkit::async::runDetached(recordProgress(), QStringLiteral("[GoalDetail] progress")); });
    sections->addWidget(m_progress);
    m_log = new GoalProgressLog;
    sections->addWidget(m_log);

    m_targetDate = new GoalTapRow(kPageCalendar, [this] { toolkit::async::runDetached(setDate(), QStringLiteral("[GoalDetail] date")); });
    m_targetDate->setObjectName(QStringLiteral("goalTargetDateRow"));
    sections->addWidget(m_targetDate);

    // Its glyph and text line up with the rows above.
    m_tags = tags::makeItemTagsRow(m_container, models::TaggableEntityType::goal, m_goal.id, QMargins(4, 10, 4, 10));
    sections->addWidget(m_tags);

    // The first callback opens the edit, the second saves it. Between the two, the tracked text
    // knows that an edit is under way.
    m_description = new GoalDescriptionField([this] { m_descriptionText.begin(); },
                                             [this] { toolkit::async::runDetached(saveDescription(), QStringLiteral("[GoalDetail] description")); });
    sections->addWidget(m_description);

    m_subgoals = new GoalSubgoalsSection(
        [this] { toolkit::async::runDetached(addSubgoal(), QStringLiteral("[GoalDetail] add")); },
        [this](const QString &subgoal) { open(QStringLiteral("/goals/") + subgoal); });
    sections->addWidget(m_subgoals);
    // The callback holds the container and a copy of the id instead of this, so it does not depend
    // on the page's members. Invalidating the provider makes the tasks load anew.
    ts::Container *owner = &m_container;
    m_tasks = new GoalTasksSection(m_container, m_goal.id,
                                   [owner, id = m_goal.id] { owner->invalidate(goalTasksProvider(id)); });
    sections->addWidget(m_tasks);

    m_dates = new GoalDatesSection;
    sections->addWidget(m_dates);
    sections->addStretch(1);

    // The goal's connections take the second slot: beside the column when there is room.
    m_layout = new structure::DetailPageLayout(
        {column, graph::makeConnectionsCard(m_container, QStringLiteral("goal"), m_goal.id), 720, 24});
    auto *holder = new QWidget;
    holder->setObjectName(QStringLiteral("goalPageHolder"));
    auto *padding = new QVBoxLayout(holder);
    padding->setContentsMargins(24, 8, 24, 32);
    padding->addWidget(m_layout);
    // The scroll area takes ownership of the holder. QScrollArea needs the holder's layout in
    // place before this call, so it comes after the padding layout is set up.
    m_scroll->setWidget(holder);

    // Added to the outer layout and not to the scrolled column, so the bar stays in view below the
    // body however far the page is scrolled.
    m_completion = new GoalCompletionBar(
        [this] { toolkit::async::runDetached(completeGoalWithCelebration(m_container, m_goal), QStringLiteral("[GoalDetail] complete")); },
        [this] { toolkit::async::runDetached(reopen(), QStringLiteral("[GoalDetail] reopen")); }, this);
    outer->addWidget(m_completion);
}

// Takes a record unless it is an older version of the same goal. With version 7 on the page,
// version 6 is dropped while 7 and 8 are taken; an equal version passes because the test is
// strictly less than.
void GoalDetailScreen::setGoal(const Goal &goal)
{
    // A list fetched before a write the page made may still hold the goal as it was.
    if (goal.id == m_goal.id && goal.version < m_goal.version)
        return;
    m_goal = goal;
    fill();
}

// Brings the widgets in line with m_goal. It runs again for each accepted record, so each step has
// to be repeatable without disturbing an edit or reloading the cover.
void GoalDetailScreen::fill()
{
    const Goal &goal = m_goal;
    const theme::AppColors colors = theme::appColorsOf(this);
    const QString &type = goal.goalType;
    m_filling = true;
    // The text is set only if follow() allows it and it really differs: QLineEdit::setText() moves
    // the cursor to the end and drops the undo history, which a refresh with the same title should
    // not do.
    if (m_titleText.follow(goal.title, goal.version) && m_title->text() != goal.title)
        m_title->setText(goal.title);
    if (m_descriptionText.follow(goal.description.value_or(QString()), goal.version))
        m_description->showText(goal.description.value_or(QString()));
    m_filling = false;

    // A goal without a cover hides the banner here; fetchCover() returns early for it and leaves
    // the banner's image untouched.
    m_cover->setVisible(goal.coverImageUrl.has_value());
    fetchCover();

    m_chips->setGoal(goal);

    fillParent();
    m_progress->setVisible(type != QLatin1String("binary"));
    // isVisibleTo(this) asks whether the card would show once the page does. isVisible() would be
    // false during construction, when the page is not on screen yet, and the card would stay
    // unfilled.
    if (m_progress->isVisibleTo(this))
        m_progress->setGoal(goal);
    fillLog();

    const bool deadline = type == QLatin1String("deadline");
    // A deadline goal keeps the row even without a date, as an invitation to set one. Another type
    // shows it only when a date exists: a numeric goal without one has no row, and gets its first
    // date through the menu's set_date action.
    m_targetDate->setVisible(deadline || goal.targetDate.has_value());
    if (goal.targetDate) {
        const QString day = dates::formatMonthDayYear(LocalDate::of(*goal.targetDate));
        std::function<void()> clear;
        // A deadline goal gets an empty clear callback, so the row cannot take away the date that
        // its type is about.
        if (!deadline)
            clear = [this] { toolkit::async::runDetached(clearDate(), QStringLiteral("[GoalDetail] clear date")); };
        m_targetDate->setRow(QStringLiteral("Target date · ") + day, false, QStringLiteral("Target date: ") + day,
                             std::move(clear), QStringLiteral("Clear target date"));
    } else {
        m_targetDate->setRow(QStringLiteral("Set a target date"), true, QStringLiteral("Set a target date"));
    }
    m_dates->setGoal(goal);
    m_completion->setCompleted(goal.completedAt.has_value());
}

// The link needs the parent's title, so it stays hidden when the goal has no parent and also when
// the parent's record cannot be found. The goals watch calls this again, and the link can then
// appear or take a new title.
void GoalDetailScreen::fillParent()
{
    std::optional<Goal> parent;
    if (m_goal.parentGoalId)
        parent = m_container.read(goalDetailProvider(*m_goal.parentGoalId));
    m_parent->setVisible(parent.has_value());
    if (parent) {
        const QString text = QStringLiteral("Part of ") + parent->title;
        m_parent->setRow(text, true, text);
    }
}

void GoalDetailScreen::fillSubgoals(const QList<Goal> &subgoals)
{
    m_subgoals->setSubgoals(subgoals);
}

void GoalDetailScreen::fillTasks()
{
    m_tasks->setState(m_container.read(goalTasksProvider(m_goal.id)));
}

void GoalDetailScreen::fillLog()
{
    const ts::AsyncValue<QList<models::GoalProgressEntry>> value =
        m_container.read(goalProgressHistoryProvider(m_goal.id));
    const QList<models::GoalProgressEntry> *entries = value.valueOrNull();
    // All three conditions must hold. Entries that are still loading leave the pointer null, and
    // an error hides the log even if entries are at hand.
    const bool shown = pageLogsProgress(m_goal.goalType) && entries && !value.hasError();
    m_log->setVisible(shown);
    if (shown)
        m_log->setEntries(m_goal, *entries);
}

// Loads the cover when its address changes. fill() calls this for each record, so the address in
// m_coverShown is what keeps an unrelated edit from starting another load.
void GoalDetailScreen::fetchCover()
{
    const QString address = m_goal.coverImageUrl.value_or(QString());
    if (address.isEmpty() || address == m_coverShown)
        return;
    // Remembered before the load starts, so a second fill() during the load returns early. An
    // address that failed is likewise not tried again until a different one has been shown.
    m_coverShown = address;
    m_cover->setAddress(address);
    // Renewed ahead of all the exits below, so a slower load for the earlier address cannot paint
    // over what this one shows, be it a fetched image, a cached one or none.
    m_coverFetch.renew();
    // Only web addresses are fetched, whoever stored the address.
    if (!image_viewer::isFetchableImageUrl(address)) {
        m_cover->setImage(std::nullopt);
        return;
    }
    // Through the one image cache: fetched and decoded in a worker, at most the banner's width.
    std::shared_ptr<image_viewer::ImageCache> cache;
    // Reading the cache may throw. The cover is decoration, so the banner goes without an image
    // and no error is shown.
    try {
        cache = m_container.read(image_viewer::imageCacheProvider);
    } catch (...) {
        m_cover->setImage(std::nullopt);
        return;
    }
    // Looked up with the same width that load() is given below, so an image decoded for the banner
    // before is shown at once without a coroutine.
    if (std::optional<QImage> held = cache->cached(address, kCoverDecodeWidth)) {
        m_cover->setImage(std::move(held));
        return;
    }
    // The lambda captures nothing because its closure is gone once this statement ends, while the
    // coroutine may still be suspended. Parameters are copied into the coroutine's frame, and the
    // shared pointer there keeps the cache alive until the load is over.
    toolkit::async::runDetached(
        [](GoalCoverBanner *banner, toolkit::async::Lifetime::Guard guard,
           std::shared_ptr<image_viewer::ImageCache> images, QString url) -> QCoro::Task<> {
            std::optional<QImage> image;
            try {
                QCoro::Task<QImage> loading = images->load(url, {}, kCoverDecodeWidth);
                image = co_await std::move(loading);
            } catch (...) {
                appLog(QStringLiteral("[GoalDetail] cover not fetched (ignored)"));
            }
            // The banner belongs to the page, so the guard is tested before the pointer is used.
            // After a failed load the image is empty, and the banner is told that too.
            if (guard)
                banner->setImage(std::move(image));
        }(m_cover, m_coverFetch.guard(), cache, address),
        QStringLiteral("[GoalDetail] cover"));
}

// Shared by the awaited save and the flush, so both build the same request. Since it ends the
// edit, the flushes from leave(), hideEvent() and the destructor can follow one another without
// sending one edit several times.
std::optional<models::UpdateGoalRequest> GoalDetailScreen::descriptionSave()
{
    if (!m_description)
        return std::nullopt;
    const std::optional<controls::FollowedText::Save> save = m_descriptionText.finish(m_description->toPlainText(), true);
    if (!save)
        return std::nullopt;
    models::UpdateGoalRequest request;
    // An emptied field must be sent as an explicit clear. Leaving the request's description unset
    // would say nothing about it.
    if (save->text.isEmpty())
        request.description = models::cleared;
    else
        request.description = save->text;
    // The version comes from the tracked edit and not from m_goal, which may have moved on to a
    // newer record while the user was typing.
    request.expectedVersion = save->expectedVersion;
    return request;
}

// The task gets copies of the id and the goal, so it can be started from the destructor. If it
// fails after m_lifetime has ended, the failure is logged without a message on screen.
void GoalDetailScreen::flushDescription()
{
    if (std::optional<models::UpdateGoalRequest> request = descriptionSave())
        toolkit::async::runDetached(sendGoalUpdate(&m_container, m_lifetime.guard(), m_goal.id, std::move(*request), m_goal),
                                    QStringLiteral("[GoalDetail] description"));
}

// Not a coroutine itself: the guard, id and goal are copied at the call, before anything can
// suspend. Actions that wait for a dialog call it afterwards and so send the record current at
// that time.
QCoro::Task<> GoalDetailScreen::update(models::UpdateGoalRequest request)
{
    return sendGoalUpdate(&m_container, m_lifetime.guard(), m_goal.id, std::move(request), m_goal);
}

QCoro::Task<> GoalDetailScreen::saveTitle()
{
    const std::optional<controls::FollowedText::Save> save = m_titleText.finish(m_title->text(), false);
    if (!save) {
        // A blank title is not saved; the stored title returns to the field. When the text is
        // simply unchanged, the field is left as it is.
        if (m_title->text().trimmed().isEmpty())
            m_title->setText(m_goal.title);
        co_return;
    }
    models::UpdateGoalRequest request;
    request.title = save->text;
    request.expectedVersion = save->expectedVersion;
    co_await update(std::move(request));
}

QCoro::Task<> GoalDetailScreen::saveDescription()
{
    if (std::optional<models::UpdateGoalRequest> request = descriptionSave())
        co_await update(std::move(*request));
}

// The type is taken by value because the chip callback hands over a reference that a suspended
// coroutine could outlive. Choosing the current type sends nothing.
QCoro::Task<> GoalDetailScreen::changeType(QString type)
{
    if (type == m_goal.goalType)
        co_return;
    models::UpdateGoalRequest request;
    request.goalType = type;
    co_await update(std::move(request));
}

// Not each status is a plain field write. statusStepOf() compares the choice with the goal and
// sends completing and reopening to their own mutations; the remaining changes go out as an update
// of the status alone.
QCoro::Task<> GoalDetailScreen::changeStatus(QString status)
{
    switch (statusStepOf(m_goal, status)) {
    case StatusStep::nothing:
        co_return;
    case StatusStep::complete:
        co_await completeGoalWithCelebration(m_container, m_goal);
        co_return;
    case StatusStep::reopen:
        co_await reopen();
        co_return;
    case StatusStep::update: {
        models::UpdateGoalRequest request;
        request.status = status;
        co_await update(std::move(request));
        co_return;
    }
    }
}

// Called by the completion bar and by changeStatus(). The container pointer is a local, so the
// error path reads no member of the page after the wait.
QCoro::Task<> GoalDetailScreen::reopen()
{
    const auto guard = m_lifetime.guard();
    ts::Container *container = &m_container;
    try {
        QCoro::Task<std::optional<Goal>> reopening =
            container->notifier(goalMutationsProvider).uncompleteGoal(m_goal.id, m_goal);
        (void)co_await std::move(reopening);
    } catch (...) {
        if (guard)
            feedback::showOperationError(*container, std::current_exception());
    }
}

QCoro::Task<> GoalDetailScreen::clearDate()
{
    // Nothing to clear means no write, whichever of the row or the menu asked for it.
    if (!m_goal.targetDate)
        co_return;
    models::UpdateGoalRequest request;
    request.targetDate = models::cleared;
    co_await update(std::move(request));
}

// The guard is taken before the dialog opens and tested after it closes, since the page can go
// away in between. A dismissed dialog gives no date and leaves the goal as it is.
QCoro::Task<> GoalDetailScreen::setDate()
{
    const auto guard = m_lifetime.guard();
    const GoalDateRange range = goalDateRange(m_goal.targetDate, pageToday());
    QCoro::Task<std::optional<LocalDate>> picking = schedule::pickDate(this, range.first, range.initial, range.last);
    const std::optional<LocalDate> picked = co_await std::move(picking);
    if (!guard || !picked)
        co_return;
    models::UpdateGoalRequest request;
    // The picked calendar day is stored as midnight in the user's zone.
    request.targetDate = picked->toLocalMidnight();
    co_await update(std::move(request));
}

// Asks for target and unit in one dialog; the unit travels in the result's note.
QCoro::Task<> GoalDetailScreen::editTarget()
{
    const auto guard = m_lifetime.guard();
    QCoro::Task<std::optional<value_entry::ValueEntryResult>> asking =
        value_entry::showValueEntryDialog(this, targetRequestOf(m_goal));
    const std::optional<value_entry::ValueEntryResult> result = co_await std::move(asking);
    if (!guard || !result)
        co_return;
    models::UpdateGoalRequest request;
    request.targetValue = result->value;
    // A result without a note removes an existing unit: a numeric goal counted in "books" that
    // comes back with none has its unit cleared. A goal that had no unit, or is a percentage,
    // sends nothing about it.
    if (result->note)
        request.unit = *result->note;
    else if (m_goal.unit && m_goal.goalType != QLatin1String("percentage"))
        request.unit = models::cleared;
    co_await update(std::move(request));
}

// The dialog has three outcomes: no value when it was dismissed, an empty text to remove the
// cover, and an address to set one.
QCoro::Task<> GoalDetailScreen::editCover()
{
    const auto guard = m_lifetime.guard();
    QCoro::Task<std::optional<QString>> asking = showGoalCoverDialog(this, m_goal.coverImageUrl);
    const std::optional<QString> address = co_await std::move(asking);
    if (!guard || !address)
        co_return;
    // These two checks drop answers that would change nothing: removing a cover that is not there,
    // and entering the address the goal already has.
    if (address->isEmpty() && !m_goal.coverImageUrl)
        co_return;
    if (m_goal.coverImageUrl && *address == *m_goal.coverImageUrl)
        co_return;
    models::UpdateGoalRequest request;
    if (address->isEmpty())
        request.coverImageUrl = models::cleared;
    else
        request.coverImageUrl = *address;
    co_await update(std::move(request));
}

// Archives or restores, depending on the goal's state when the action starts. Archiving offers an
// undo and closes the page; restoring shows a toast and stays.
QCoro::Task<> GoalDetailScreen::toggleArchive()
{
    const auto guard = m_lifetime.guard();
    ts::Container *container = &m_container;
    GoalMutations &mutations = container->notifier(goalMutationsProvider);
    // Decided before the wait, because m_goal may already carry the new archive state when the
    // mutation returns, and the toast must describe what was done.
    const bool archiving = !m_goal.archivedAt;
    // A copy, as the title and id are needed after the wait and again in the undo, by which time
    // the page may be gone.
    const Goal held = m_goal;
    try {
        QCoro::Task<std::optional<Goal>> running =
            archiving ? mutations.archiveGoal(held.id, held) : mutations.unarchiveGoal(held.id, held);
        (void)co_await std::move(running);
    } catch (...) {
        if (guard)
            feedback::showOperationError(*container, std::current_exception());
        co_return;
    }
    // Shown without asking the guard: the change has succeeded, and its toast belongs to the app
    // and not to this page.
    auto &toasts = container->notifier(feedback::currentToastProvider);
    if (!archiving) {
        toasts.present(feedback::ToastMessage(QStringLiteral("Restored ") + quotedTitle(held.title),
                                              feedback::ToastTone::success));
        co_return;
    }
    toasts.present(feedback::ToastMessage(
        QStringLiteral("Archived ") + quotedTitle(held.title), feedback::ToastTone::success,
        feedback::ToastAction::undoWith([container, held]() -> QCoro::Task<> {
            try {
                QCoro::Task<std::optional<Goal>> undoing =
                    container->notifier(goalMutationsProvider).unarchiveGoal(held.id, held);
                (void)co_await std::move(undoing);
            } catch (...) {
                feedback::showOperationError(*container, std::current_exception());
            }
        }),
        kGoalUndoFor));
    if (guard)
        close();
}

// The flow reports whether the goal was deleted. The page closes only then, and only if it has not
// gone away during the question or the write.
QCoro::Task<> GoalDetailScreen::deleteGoal()
{
    const auto guard = m_lifetime.guard();
    QCoro::Task<bool> deleting = deleteGoalAsking(this, m_container, m_goal, guard);
    const bool deleted = co_await std::move(deleting);
    if (deleted && guard)
        close();
}

// Saves the new value first and adds it to the log second. A failed save returns before the log is
// touched, so the log gets no entry for progress that was not stored.
QCoro::Task<> GoalDetailScreen::recordProgress()
{
    const auto guard = m_lifetime.guard();
    ts::Container *container = &m_container;
    // The dialog, the write and the log entry all use this one copy, even if a newer record
    // reaches the page while the dialog is open.
    const Goal held = m_goal;
    QCoro::Task<std::optional<value_entry::ValueEntryResult>> asking =
        value_entry::showValueEntryDialog(this, progressRequestOf(held));
    const std::optional<value_entry::ValueEntryResult> result = co_await std::move(asking);
    if (!guard || !result)
        co_return;
    try {
        QCoro::Task<std::optional<Goal>> updating = container->notifier(goalMutationsProvider)
                                                        .updateProgress(held.id, {result->value, result->note}, held);
        (void)co_await std::move(updating);
    } catch (...) {
        if (guard)
            feedback::showOperationError(*container, std::current_exception());
        co_return;
    }
    if (!guard)
        co_return;
    feedback::showToast(*container, QStringLiteral("Progress updated"));
    // The log's entry is put together here from the dialog's result, with a fresh id and the
    // clock's time, instead of being read back from the saved goal.
    models::GoalProgressEntry entry;
    entry.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.goalId = held.id;
    entry.usrId = held.userId;
    entry.value = result->value;
    entry.note = result->note;
    entry.recordedAt = toolkit::time::clock().now();
    QCoro::Task<bool> adding = container->notifier(goalProgressHistoryProvider(held.id)).addEntry(std::move(entry));
    const bool caughtUp = co_await std::move(adding);
    // By now the progress itself is saved, so a false result is worded as a log that lags behind
    // and not as a failed update.
    if (!caughtUp && guard)
        feedback::showErrorToast(*container,
                                 QStringLiteral("Progress saved. The log will catch up when the connection is back."));
}

// The created goal is not used here; the section is filled by fillSubgoals() when the sub-goals
// provider changes.
QCoro::Task<> GoalDetailScreen::addSubgoal()
{
    QCoro::Task<std::optional<Goal>> editing = showGoalEditor(this, m_container, m_goal.id);
    (void)co_await std::move(editing);
}

QRectF GoalDetailScreen::anchorOf(const QWidget *widget) const
{
    // In the window's coordinates, as the overlay places its menus.
    return QRectF(widget->mapTo(widget->window(), QPoint(0, 0)), QSizeF(widget->size()));
}

// Builds the menu from goalMenuItems(), waits for a choice and hands its id to runMenuAction().
// Closing the menu without a choice does nothing.
QCoro::Task<> GoalDetailScreen::openMenu()
{
    const auto guard = m_lifetime.guard();
    const theme::AppColors colors = theme::appColorsOf(this);
    static const QHash<QString, char32_t> glyphs{
        {QStringLiteral("edit_target"), 0xF00D}, {QStringLiteral("set_date"), 0xEF11},
        {QStringLiteral("clear_date"), 0xE16A},  {QStringLiteral("cover_image"), 0xF120},
        {QStringLiteral("delete"), 0xE1BB},
    };
    QList<overlay::MenuOption> options;
    for (const GoalMenuItem &item : goalMenuItems(m_goal)) {
        if (item.id.isEmpty())
            continue;
        char32_t glyph = glyphs.value(item.id, 0);
        // The archive entry is not in the table because its glyph depends on whether the goal is
        // archived now.
        if (item.id == QLatin1String("archive"))
            glyph = m_goal.archivedAt ? 0xF56F : 0xEE82;
        // The cast to 16 bits loses nothing for the codes used here, which all lie below 0x10000.
        // A glyph above that would be cut and would need a surrogate pair.
        overlay::MenuOption option{item.id, QChar(char16_t(glyph)), item.label, item.destructive};
        if (item.destructive)
            option.iconColor = colors.accent;
        options.append(option);
    }
    QCoro::Task<std::optional<QString>> showing = overlay::showAnchoredMenu(anchorOf(m_menu), this, options);
    const std::optional<QString> picked = co_await std::move(showing);
    if (!guard || !picked)
        co_return;
    co_await runMenuAction(*picked);
}

// The ids must match those from goalMenuItems(); one that is not listed here does nothing. The id
// is a copy, so it stays valid while an action waits.
QCoro::Task<> GoalDetailScreen::runMenuAction(QString id)
{
    if (id == QLatin1String("edit_target"))
        co_await editTarget();
    else if (id == QLatin1String("set_date"))
        co_await setDate();
    else if (id == QLatin1String("clear_date"))
        co_await clearDate();
    else if (id == QLatin1String("cover_image"))
        co_await editCover();
    else if (id == QLatin1String("archive"))
        co_await toggleArchive();
    else if (id == QLatin1String("delete"))
        co_await deleteGoal();
}

GoalItemRows *GoalDetailScreen::subgoalRows() const
{
    return m_subgoals->rows();
}

GoalCountBar *GoalDetailScreen::subgoalSummary() const
{
    return m_subgoals->summary();
}

QWidget *GoalDetailScreen::tasksSection() const
{
    return m_tasks;
}

GoalPropertyChip *GoalDetailScreen::statusChip() const
{
    return m_chips->statusChip();
}

GoalPropertyChip *GoalDetailScreen::typeChip() const
{
    return m_chips->typeChip();
}

void GoalDetailScreen::open(const QString &location)
{
    const auto navigator = m_container.read(entities::entityNavigatorProvider);
    // Without a navigator, or with one that has no push function, the tap has no effect.
    if (navigator && navigator->push)
        navigator->push(location);
}

// The description is flushed while the page is certainly still there; what close() leads to may
// destroy it.
void GoalDetailScreen::leave()
{
    flushDescription();
    close();
}

// Archiving and deleting come here directly, without the flush in leave().
void GoalDetailScreen::close()
{
    toolkit::router::popOrGo(this, QStringLiteral("/goals"));
}

} // namespace goals
