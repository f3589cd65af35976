/*
 * Shows one habit by its id and lets the user record today's progress on it. The route page
 * watches three providers; a change in one of them runs refresh, which reads them again and picks
 * the stack's widget in a fixed order: listed habit, pending delete, fetched copy, error, loading,
 * not found. The check-in panel sends its writes through runWrite, which awaits the answer and
 * hands a returned habit to a callback. The page acts on that callback while the list lacks the
 * habit; otherwise the list brings the new values. The panel's coroutines carry a lifetime guard,
 * since the panel may be gone when they resume.
 */
#include "app/features/habits/ui/habit_route_page.h"

#include "app/components/feedback/ui/error_view.h"
#include "app/components/loading/ui/list_loading_placeholder.h"
#include "app/components/logo/ui/empty_state_view.h"
#include "app/components/motion/ui/completion_burst.h"
#include "app/components/structure/ui/centred_page.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/components/value_entry/ui/value_entry_dialog.h"
#include "app/features/habits/state/habit_actions.h"
#include "app/features/habits/state/habit_progress.h"
#include "app/features/habits/state/habit_rules.h"
#include "app/features/habits/state/habit_units.h"
#include "app/features/habits/ui/habit_detail_page.h"
#include "app/features/tasks/tasks_module.h"
#include "toolkit/async/detached.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace habits {

namespace ts = toolkit::state;

namespace {

constexpr int kRingSize = 112;

// A missing unit and one made of blanks both give an empty string, so callers need just one
// isEmpty test.
QString unitOrNone(const Habit &habit)
{
    return habit.unit.value_or(QString()).trimmed();
}

} // namespace

HabitCheckinPanel::HabitCheckinPanel(ts::Container &container, Habit habit, QWidget *parent)
    : QWidget(parent), m_container(container), m_habit(std::move(habit))
{
    setObjectName(QStringLiteral("habitCheckinPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 16, 0, 16);
    column->setSpacing(12);
    // The callbacks read m_habit when they run, so after setHabit they act on the newest values.
    // The third uses m_burst, which is assigned after the ring is built, so the ring must not call
    // it from its constructor.
    m_ring = new HabitCheckInRing(
        m_habit,
        {[this] { runWrite(checkInWithToast(m_container, m_habit), QStringLiteral("[HabitPanel] check in")); },
         [this] { runWrite(resetTodayWithToast(m_container, m_habit), QStringLiteral("[HabitPanel] reset")); },
         [this] { m_burst->start(); }},
        kRingSize);
    m_burst = new motion::CompletionBurst(m_ring, kRingSize * kRingBurstScale, ringColor(m_habit), this);
    column->addWidget(m_burst, 0, Qt::AlignHCenter);
    m_status = new QLabel(this);
    QFont bold = m_status->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    m_status->setFont(bold);
    m_status->setAlignment(Qt::AlignCenter);
    column->addWidget(m_status);
    m_actions = new QWidget(this);
    m_actionsLayout = new QVBoxLayout(m_actions);
    m_actionsLayout->setContentsMargins(0, 0, 0, 0);
    m_actionsLayout->setSpacing(6);
    column->addWidget(m_actions, 0, Qt::AlignHCenter);
    // Comes last because setHabit touches the ring, the burst, the label and the actions layout.
    setHabit(m_habit);
}

void HabitCheckinPanel::setHabit(const Habit &habit)
{
    m_habit = habit;
    m_ring->setHabit(habit);
    m_burst->setColor(ringColor(habit));
    const bool skipped = habit.todaySkipped.value_or(false);
    m_status->setText(skipped ? QStringLiteral("Skipped today") : habitProgressSummary(habit));
    const theme::AppColors colors = theme::appColorsOf(this);
    QColor ink = colors.textFaint;
    // Being over the limit wins over a complete period: a habit that is both gets kOverLimitColor.
    // One that is neither keeps the faint ink.
    if (isOverLimit(habit))
        ink = kOverLimitColor;
    else if (habit.periodComplete.value_or(false))
        ink = displayColor(habit);
    QPalette palette = m_status->palette();
    palette.setColor(QPalette::WindowText, ink);
    m_status->setPalette(palette);
    // Which buttons apply depends on today's state, so each update builds them anew.
    rebuildActions();
}

QString HabitCheckinPanel::statusText() const
{
    return m_status->text();
}

// Reads the live children, which works because rebuildActions detaches the old buttons at once
// instead of leaving them until they are deleted.
QStringList HabitCheckinPanel::actionLabels() const
{
    QStringList labels;
    for (QPushButton *button : m_actions->findChildren<QPushButton *>())
        labels << button->text();
    return labels;
}

void HabitCheckinPanel::rebuildActions()
{
    // deleteLater lets a button survive while its own clicked signal is still being delivered.
    // Clearing the parent takes it out of the layout and out of findChildren right away, so the
    // old labels do not mix with the new ones.
    for (QPushButton *button : m_actions->findChildren<QPushButton *>()) {
        button->hide();
        button->deleteLater();
        button->setParent(nullptr);
    }
    const auto add = [this](const QString &label, theme::ButtonVariant variant, std::function<void()> run) {
        auto *button = new QPushButton(label, m_actions);
        theme::setButtonVariant(button, variant);
        connect(button, &QPushButton::clicked, this, std::move(run));
        m_actionsLayout->addWidget(button, 0, Qt::AlignHCenter);
    };
    const bool skipped = m_habit.todaySkipped.value_or(false);
    if (isMeasurableOrLimit(m_habit)) {
        const QString unit = unitOrNone(m_habit);
        // With the unit "km" the label is "Add km", or "Log km" for a habit to quit; without a
        // unit it is "Add one" or "Log one".
        add((isQuit(m_habit) ? QStringLiteral("Log ") : QStringLiteral("Add ")) + (unit.isEmpty() ? QStringLiteral("one") : unit),
            theme::ButtonVariant::filled, [this] {
                runWrite(checkInWithToast(m_container, m_habit), QStringLiteral("[HabitPanel] add"));
            });
        add(QStringLiteral("Log amount…"), theme::ButtonVariant::text, [this] { logAmount(); });
    }
    // This needs the day not skipped and "Undo skip" needs it skipped, so the two never show
    // together.
    if (isSkippable(m_habit) && !skipped && !isDoneToday(m_habit))
        add(QStringLiteral("Skip today"), theme::ButtonVariant::text, [this] { skipWithUndoToast(m_container, m_habit); });
    if (skipped)
        add(QStringLiteral("Undo skip"), theme::ButtonVariant::text, [this] {
            runWrite(resetTodayWithToast(m_container, m_habit), QStringLiteral("[HabitPanel] undo skip"));
        });
}

// The coroutine is a lambda without captures, and what it needs comes in as parameters. Parameters
// are kept in the coroutine's frame, while captures would die with the temporary lambda at the
// first suspension.
void HabitCheckinPanel::runWrite(QCoro::Task<std::optional<Habit>> write, QString tag)
{
    toolkit::async::runDetached(
        [](HabitCheckinPanel *self, toolkit::async::Lifetime::Guard alive,
           QCoro::Task<std::optional<Habit>> write) -> QCoro::Task<> {
            const std::optional<Habit> written = co_await std::move(write);
            // The guard is tested before self is touched. An empty answer reports nothing, and so
            // does a panel without a callback.
            if (alive && written && self->m_onWritten)
                self->m_onWritten(*written);
        }(this, m_lifetime.guard(), std::move(write)),
        std::move(tag));
}

void HabitCheckinPanel::logAmount()
{
    const QString unit = unitOrNone(m_habit);
    value_entry::ValueEntryRequest request;
    request.title = QStringLiteral("Log ") + (unit.isEmpty() ? QStringLiteral("amount") : unit);
    request.confirmLabel = QStringLiteral("Log");
    request.number.label = QStringLiteral("Amount");
    if (!unit.isEmpty())
        request.number.suffix = unit;
    // Accepts any text at this stage; the amount itself is checked once the dialog has answered.
    request.validate = [](const QString &) -> std::optional<QString> { return std::nullopt; };
    // The habit is copied when the dialog opens, so a setHabit call made meanwhile does not change
    // which habit the amount is logged for.
    toolkit::async::runDetached(
        [](HabitCheckinPanel *self, toolkit::async::Lifetime::Guard alive, ts::Container &container, Habit habit,
           value_entry::ValueEntryRequest request) -> QCoro::Task<> {
            const std::optional<value_entry::ValueEntryResult> answer =
                co_await value_entry::showValueEntryDialog(self, std::move(request));
            // Nothing for a cancel, 0 or a negative amount.
            if (!answer || answer->value <= 0 || !alive)
                co_return;
            self->runWrite(checkInWithToast(container, habit, std::nullopt, answer->value),
                           QStringLiteral("[HabitPanel] log amount"));
        }(this, m_lifetime.guard(), m_container, m_habit, std::move(request)),
        QStringLiteral("[HabitPanel] log amount"));
}

HabitRoutePage::HabitRoutePage(ts::Container &container, QString id, QWidget *parent)
    : QWidget(parent), m_container(container), m_id(std::move(id)), m_watch(container)
{
    setObjectName(QStringLiteral("habitRoutePage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);
    // The stack has to exist before the first watch, as refresh puts widgets into it. The
    // callbacks ignore the value they get and refresh reads every provider itself, so the order of
    // notifications does not matter.
    m_watch.on(habitDetailProvider(m_id), [this](const std::optional<Habit> &) { refresh(); });
    m_watch.on(tasks::pendingDeleteIdsProvider, [this](const QSet<QString> &) { refresh(); });
    m_watch.on(habitDetailFallbackProvider(m_id), [this](const ts::AsyncValue<std::optional<Habit>> &) { refresh(); });
}

HabitRoutePage::~HabitRoutePage()
{
    // Ended here in the body, before the members go and before QWidget deletes the child widgets.
    m_lifetime.end();
}

// Null until a habit was first shown. The detail page is kept when another widget takes its place,
// so a panel here does not mean the habit is on screen; shown() tells that.
HabitCheckinPanel *HabitRoutePage::panel() const
{
    return m_habitPage ? m_habitPage->panel() : nullptr;
}

void HabitRoutePage::showHabit(const Habit &habit)
{
    // The detail page is built once and then updated in place, so the callback is also set just
    // once.
    if (m_habitPage) {
        m_habitPage->setHabit(habit);
    } else {
        m_habitPage = new HabitDetailPage(m_container, habit, m_stack);
        m_stack->addWidget(m_habitPage);
        if (HabitCheckinPanel *checkins = m_habitPage->panel())
            checkins->setOnWritten([this](const Habit &written) { showWritten(written); });
    }
    m_stack->setCurrentWidget(m_habitPage);
    m_shown = Shown::habit;
}

void HabitRoutePage::showWritten(const Habit &habit)
{
    // A listed habit follows the list, which the write already changed.
    if (m_container.read(habitDetailProvider(m_id)) || habit.id != m_id)
        return;
    // Remembered so that a later refresh, which may still read the older fetched copy, does not
    // put the old values back.
    m_written = habit;
    showHabit(habit);
}

void HabitRoutePage::refresh()
{
    if (const std::optional<Habit> listed = m_container.read(habitDetailProvider(m_id))) {
        // Once the list has the habit, the remembered answer is dropped; kept, it could cover
        // newer fetched values if the habit left the list again.
        m_written.reset();
        showHabit(*listed);
        return;
    }
    // Takes a newly built page and deletes the one before it, which also removes that one from the
    // stack. The habit page is not held in m_other and so survives.
    const auto replace = [this](QWidget *page, Shown shown) {
        delete m_other;
        m_other = page;
        m_stack->addWidget(page);
        m_stack->setCurrentWidget(page);
        m_shown = shown;
    };
    // Tested before the fetched copy, so a habit being deleted does not come back from the
    // server's answer.
    if (m_container.read(tasks::pendingDeleteIdsProvider).contains(m_id)) {
        replace(new QWidget(m_stack), Shown::pendingDelete);
        return;
    }
    const ts::AsyncValue<std::optional<Habit>> fetched = m_container.read(habitDetailFallbackProvider(m_id));
    if (fetched.isData() && fetched.value()) {
        showHabit(m_written.value_or(*fetched.value()));
        return;
    }
    // An error counts only when there is no data beside it; with data held, the page goes by the
    // data.
    if (fetched.hasError() && !fetched.isData()) {
        replace(new feedback::ErrorView(
                    fetched.error()->exception, [this] { m_container.invalidate(habitDetailFallbackProvider(m_id)); },
                    false, m_stack),
                Shown::error);
        return;
    }
    if (!fetched.isData()) {
        loading::ListLoadingPlaceholderInputs placeholder;
        placeholder.title = QStringLiteral("Habit");
        replace(new loading::ListLoadingPlaceholder(placeholder, m_stack), Shown::loading);
        return;
    }
    // What is left is a fetch that finished with data but without a habit.
    logo::EmptyStateOptions empty;
    empty.title = QStringLiteral("Habit not found");
    empty.subtitle = QStringLiteral("This habit may have been deleted");
    replace(new logo::EmptyStateView(empty, m_stack), Shown::missing);
}

} // namespace habits
