/*
 * Builds the header and, unless collapsed, the list, then keeps both in step with two units: the
 * habits due today and their folds. A tap on the ring either checks in directly or asks the folds'
 * unit to complete the habit; folds come back through showFolds, which sets the rows' collapse and
 * animates what remains of each run. setDue ends in showFolds as well, because new rows need their
 * folds. The height is refitted after each of these steps, since the list shows no scroll bars. In
 * a collapsed section m_list stays null.
 */
#include "app/features/habits/ui/today_habits_section.h"

#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/structure/ui/section_header.h"
#include "app/features/habits/state/habit_actions.h"
#include "app/features/habits/state/habit_progress.h"
#include "app/features/habits/state/habit_rules.h"
#include "app/features/habits/state/habit_units.h"
#include "toolkit/async/detached.h"
#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include <QVariantAnimation>
#include <QVBoxLayout>

#include <cmath>

namespace habits {

namespace ts = toolkit::state;

namespace {

const QColor kSkipSwipeColor(0x3E, 0x57, 0x66);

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
        // The list's own handler is copied before the assignment below replaces it, so that the
        // wrapper can still call it.
        const auto undo = m_list->onUndoToday;
        m_list->onUndoToday = [this, undo](const Habit &habit) {
            if (!isCollapsing(habit.id))
                undo(habit);
        };
        m_list->onLongPressText = [this](const Habit &habit) {
            if (isSkippable(habit) && !isCollapsing(habit.id))
                skipWithUndoToast(m_container, habit);
        };
        m_list->swipeAction = [this](const Habit &habit) { return skipAction(habit); };
        column->addWidget(m_list);
    }
    // Watched last, because setDue uses m_header and both handlers look at m_list.
    m_watch.on(habitsDueTodayProvider, [this](const QList<Habit> &due) { setDue(due); });
    m_watch.on(todayHabitFoldsProvider, [this](const QHash<QString, TodayHabitFold> &folds) { showFolds(folds); });
}

TodayHabitsSection::~TodayHabitsSection() = default;

QStringList TodayHabitsSection::shownTitles() const
{
    QStringList titles;
    if (m_list)
        for (const Habit &habit : m_list->rows()->habits())
            titles << habit.title;
    return titles;
}

// Answers from the section's copy of the folds. An id without a fold gives false, and so does a
// fold whose collapsing flag is off.
bool TodayHabitsSection::isCollapsing(const QString &id) const
{
    const auto found = m_folds.constFind(id);
    return found != m_folds.constEnd() && found->collapsing;
}

// Gives no action under the same two conditions that stop the long press. The handler holds its
// own copy of the habit, so a later change of the list doesn't affect it.
std::optional<swipe::RowSwipeAction> TodayHabitsSection::skipAction(const Habit &habit)
{
    if (!isSkippable(habit) || isCollapsing(habit.id))
        return std::nullopt;
    swipe::RowSwipeAction action;
    action.icon = char32_t(0xF734);
    action.background = kSkipSwipeColor;
    action.label = QStringLiteral("Skip");
    action.handler = [this, habit] { skipWithUndoToast(m_container, habit); };
    return action;
}

void TodayHabitsSection::setDue(const QList<Habit> &due)
{
    // Starts from the present inputs so that the title, padding and toggle stay. The count is set
    // in a collapsed section too, where there is no list to fill.
    structure::SectionHeader::Inputs inputs = m_header->inputs();
    inputs.count = int(due.size());
    m_header->setInputs(inputs);
    if (!m_list)
        return;
    m_list->setHabits(due);
    // Rows new to the list take up their folds.
    showFolds(m_folds);
}

// Sums the rows' size hints: 56, 56 and 20 give 132, and no rows give 0. Callers must have a list,
// as m_list isn't tested here.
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
    if (isCollapsing(habit.id))
        return;
    // Looks at the habit as it would stand after this check-in: if it's no longer expected today,
    // the tap completes it. A missing isExpectedToday counts as not expected, and a habit for
    // which isQuit holds doesn't complete here.
    const bool completes = !isQuit(habit) && !withCheckin(habit, std::nullopt).isExpectedToday.value_or(false);
    if (!completes || toolkit::motion::reducedMotion()) {
        toolkit::async::runDetached(checkInWithToast(m_container, habit), QStringLiteral("[TodayHabits] check in"));
        return;
    }
    toolkit::async::runDetached(m_container.notifier(todayHabitFoldsProvider).complete(habit),
                                QStringLiteral("[TodayHabits] complete"));
}

// Can run again at any moment with the same folds: an animation whose fold is unchanged plays on,
// and one whose fold changed or went away is stopped and dropped.
void TodayHabitsSection::showFolds(const QHash<QString, TodayHabitFold> &folds)
{
    m_folds = folds;
    if (!m_list)
        return;
    HabitRowsModel *rows = m_list->rows();
    for (auto it = m_playing.begin(); it != m_playing.end();) {
        if (!folds.contains(it.key()) || folds.value(it.key()) != it->first) {
            // A finished animation deletes itself while its entry stays, so the pointer may be
            // null here.
            if (it->second)
                it->second->stop();
            it = m_playing.erase(it);
        } else {
            ++it;
        }
    }
    // A fold that ended leaves its row as it was: gone with its habit, or open.
    for (const Habit &habit : rows->habits())
        if (!folds.contains(habit.id) && rows->collapseOf(habit.id) > 0 && rows->collapseOf(habit.id) < 1)
            rows->setCollapse(habit.id, 0);
    // One reading of the clock serves all the folds, so a row's value and the test for running
    // agree.
    const std::int64_t now = toolkit::time::monotonicMicros();
    for (auto it = folds.constBegin(); it != folds.constEnd(); ++it) {
        const QString id = it.key();
        const TodayHabitFold fold = *it;
        // A habit without a row is passed over until setDue brings one. A row already in m_playing
        // is left to its animation.
        if (rows->rowOf(id) < 0 || m_playing.contains(id))
            continue;
        // Set even when the fold isn't running, so a row built after a run has ended stands where
        // that run left it.
        rows->setCollapse(id, fold.valueAt(now));
        if (!fold.isRunning(now))
            continue;
        // The rest of the run, from where it is now.
        auto *animation = new QVariantAnimation(this);
        const double from = fold.valueAt(now);
        // The share of the full distance still to go. A fold from 0 to 1 that stands at 0.25 has
        // 0.75 left, which is 135 ms of 180. When the value is already at the target the share is
        // 0, which also avoids dividing 0 by 0.
        const double share = fold.target() == from ? 0 : std::abs(fold.target() - from) / std::abs(fold.target() - fold.from);
        animation->setDuration(int(std::round(share * double(kTodayFoldDuration.count()))));
        animation->setStartValue(from);
        animation->setEndValue(fold.target());
        // Finds the row by id at each step, because its position can change while the animation
        // plays.
        connect(animation, &QVariantAnimation::valueChanged, this, [this, id](const QVariant &value) {
            m_list->rows()->setCollapse(id, value.toDouble());
            fitHeight();
        });
        connect(animation, &QVariantAnimation::finished, animation, &QObject::deleteLater);
        // Entered before it plays, so that a further showFolds during the run starts no second
        // animation for the row.
        m_playing.insert(id, {fold, animation});
        lifecycle::playOrSettle(*animation);
    }
    // Covers the rows whose collapse was set above without an animation.
    fitHeight();
}

} // namespace habits
