#include "app/features/habits/ui/today_habits_section.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/structure/ui/section_header.h"
#include "app/features/habits/state/habit_actions.h"
#include "app/features/habits/state/habit_progress.h"
#include "app/features/habits/state/habit_rules.h"
#include "app/features/habits/state/habit_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/motion.h"

#include <QPointer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <QCoroTimer>

namespace habits {

namespace ts = toolkit::state;

namespace {

constexpr auto kHoldBeforeFold = std::chrono::milliseconds(320);
constexpr int kFoldMs = 180;

} // namespace

TodayHabitsSection::TodayHabitsSection(ts::Container &container, bool collapsed, std::function<void()> toggle,
                                       QWidget *parent)
    : QWidget(parent), m_container(container), m_watch(container)
{
    setObjectName(QStringLiteral("todayHabitsSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);
    structure::SectionHeader::Inputs inputs;
    inputs.title = QStringLiteral("Habits");
    inputs.collapsible = true;
    inputs.collapsed = collapsed;
    inputs.onToggle = std::move(toggle);
    inputs.padding = QMargins(16, 6, 16, 6);
    m_header = new structure::SectionHeader(inputs);
    column->addWidget(m_header);
    if (!collapsed) {
        m_list = new HabitListView(container, todayRowStyle(), this);
        m_list->setObjectName(QStringLiteral("todayHabitsList"));
        m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_list->onCheckIn = [this](const Habit &habit) { ringTapped(habit); };
        const auto undo = m_list->onUndoToday;
        m_list->onUndoToday = [this, undo](const Habit &habit) {
            if (!m_collapsing.contains(habit.id))
                undo(habit);
        };
        m_list->onLongPressText = [this](const Habit &habit) {
            if (isSkippable(habit) && !m_collapsing.contains(habit.id))
                skipWithUndoToast(m_container, habit);
        };
        column->addWidget(m_list);
    }
    m_watch.on(habitsDueTodayProvider, [this](const QList<Habit> &due) { setDue(due); });
}

TodayHabitsSection::~TodayHabitsSection()
{
    m_lifetime.end();
}

QStringList TodayHabitsSection::shownTitles() const
{
    QStringList titles;
    if (m_list)
        for (const Habit &habit : m_list->rows()->habits())
            titles << habit.title;
    return titles;
}

void TodayHabitsSection::setDue(const QList<Habit> &due)
{
    structure::SectionHeader::Inputs inputs = m_header->inputs();
    inputs.count = int(due.size());
    m_header->setInputs(inputs);
    if (!m_list)
        return;
    m_list->setHabits(due);
    fitHeight();
}

void TodayHabitsSection::fitHeight()
{
    int height = 0;
    for (int row = 0; row < m_list->rows()->rowCount(); ++row)
        height += m_list->sizeHintForRow(row);
    m_list->setFixedHeight(height);
    updateGeometry();
}

void TodayHabitsSection::ringTapped(const Habit &habit)
{
    if (m_collapsing.contains(habit.id))
        return;
    const bool completes = !isQuit(habit) && !withCheckin(habit, std::nullopt).isExpectedToday.value_or(false);
    if (!completes || toolkit::motion::reducedMotion()) {
        toolkit::async::runDetached(checkInWithToast(m_container, habit), QStringLiteral("[TodayHabits] check in"));
        return;
    }
    m_collapsing.insert(habit.id);
    m_container.notifier(habitsKeptTodayProvider).add(habit.id);
    toolkit::async::runDetached(
        [](TodayHabitsSection *self, toolkit::async::Lifetime::Guard guard, ts::Container &container,
           Habit habit) -> QCoro::Task<> {
            QCoro::Task<> checking = checkInWithToast(container, habit);
            co_await QCoro::sleepFor(kHoldBeforeFold);
            if (guard)
                self->fold(habit.id, true);
            co_await std::move(checking);
            container.notifier(habitsKeptTodayProvider).remove(habit.id);
            if (!guard)
                co_return;
            const std::optional<Habit> now = container.read(habitDetailProvider(habit.id));
            if (now && now->isExpectedToday.value_or(false)) {
                self->fold(habit.id, false);
                self->m_collapsing.remove(habit.id);
            }
        }(this, m_lifetime.guard(), m_container, habit),
        QStringLiteral("[TodayHabits] complete"));
}

void TodayHabitsSection::fold(const QString &id, bool away)
{
    if (!m_list)
        return;
    // A fold back takes over from a fold away still running.
    if (QPointer<QVariantAnimation> running = m_folds.take(id))
        running->stop();
    auto *fold = new QVariantAnimation(this);
    m_folds.insert(id, fold);
    fold->setDuration(kFoldMs);
    fold->setStartValue(m_list->rows()->collapseOf(id));
    fold->setEndValue(away ? 1.0 : 0.0);
    connect(fold, &QVariantAnimation::valueChanged, this, [this, id](const QVariant &value) {
        m_list->rows()->setCollapse(id, value.toDouble());
        fitHeight();
    });
    connect(fold, &QVariantAnimation::finished, fold, &QObject::deleteLater);
    lifecycle::playOrSettle(*fold);
}

} // namespace habits
