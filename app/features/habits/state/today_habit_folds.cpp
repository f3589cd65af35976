/*
 * Keeps the fold of today's habit rows as a start position and a start time, from which the
 * current position is computed for whatever clock reading is passed in, so nothing is written per
 * frame. A completing tap goes through complete(), which holds the row, runs the check-in
 * alongside the fold, then drops the entry or opens the row again by what the habit list says.
 * Changes copy the hash, edit the copy and publish it.
 */
#include "app/features/habits/state/today_habit_folds.h"

#include "app/features/habits/state/habit_actions.h"
#include "app/features/habits/state/habit_units.h"
#include "toolkit/time/clock.h"

#include <QCoroTimer>

#include <algorithm>

namespace habits {

namespace ts = toolkit::state;

double TodayHabitFold::valueAt(std::int64_t nowMicros) const
{
    // A held row has no start time yet, so it rests at its starting position.
    if (startedMicros == 0)
        return from;
    const double total = double(std::chrono::microseconds(kTodayFoldDuration).count());
    // Clamped, so a late reading stays at the target. Opening from 0.5, 90 ms into the 180: 0.5 +
    // (0 - 0.5) * 0.5 = 0.25.
    const double progress = std::clamp(double(nowMicros - startedMicros) / total, 0.0, 1.0);
    return from + (target() - from) * progress;
}

bool TodayHabitFold::isRunning(std::int64_t nowMicros) const
{
    return startedMicros != 0 && nowMicros - startedMicros < std::chrono::microseconds(kTodayFoldDuration).count();
}

void TodayHabitFoldsNotifier::hold(const QString &id)
{
    QHash<QString, TodayHabitFold> next = state();
    next.insert(id, TodayHabitFold{});
    setState(std::move(next));
}

void TodayHabitFoldsNotifier::run(const QString &id, bool away, bool collapsing)
{
    const std::int64_t now = toolkit::time::monotonicMicros();
    QHash<QString, TodayHabitFold> next = state();
    const auto found = next.constFind(id);
    // Turning round mid-fold starts from the position reached, so the row doesn't jump; an id
    // without an entry starts open.
    const double from = found != next.constEnd() ? found->valueAt(now) : 0.0;
    // A clock at 0 would read as not started.
    next.insert(id, TodayHabitFold{collapsing, away, from, std::max<std::int64_t>(now, 1)});
    setState(std::move(next));
}

void TodayHabitFoldsNotifier::foldAway(const QString &id)
{
    run(id, true, true);
}

void TodayHabitFoldsNotifier::foldBack(const QString &id)
{
    run(id, false, false);
}

void TodayHabitFoldsNotifier::forget(const QString &id)
{
    if (!state().contains(id))
        return;
    QHash<QString, TodayHabitFold> next = state();
    next.remove(id);
    setState(std::move(next));
}

bool TodayHabitFoldsNotifier::isCollapsing(const QString &id) const
{
    const auto found = state().constFind(id);
    return found != state().constEnd() && found->collapsing;
}

QCoro::Task<> TodayHabitFoldsNotifier::complete(models::Habit habit)
{
    const toolkit::async::Lifetime::Guard guard = lifetime();
    ts::Container &container = ref().container();
    const QString id = habit.id;
    hold(id);
    container.notifier(habitsKeptTodayProvider).add(id);
    // Not awaited yet: the check-in overlaps the hold and the fold. The kept mark goes in first,
    // or the row could leave the list before folding.
    QCoro::Task<std::optional<models::Habit>> checking = checkInWithToast(container, habit);
    co_await QCoro::sleepFor(kTodayFoldHold);
    if (guard)
        foldAway(id);
    co_await QCoro::sleepFor(kTodayFoldDuration);
    co_await std::move(checking);
    if (!guard)
        co_return;
    container.notifier(habitsKeptTodayProvider).remove(id);
    // Read again from the list, as `habit` dates from before the check-in.
    const std::optional<models::Habit> now = container.read(habitDetailProvider(id));
    if (!now || !now->isExpectedToday.value_or(false)) {
        // Gone from today's list with its row.
        forget(id);
        co_return;
    }
    foldBack(id);
    // The comparison below includes the start time, so a newer run's entry is not erased.
    const TodayHabitFold back = state().value(id);
    co_await QCoro::sleepFor(kTodayFoldDuration);
    // Unless another tap started over meanwhile.
    if (guard && state().value(id) == back)
        forget(id);
}

const ts::NotifierUnit<TodayHabitFoldsNotifier> todayHabitFoldsProvider(QStringLiteral("todayHabitFoldsProvider"),
                                                                        ts::Life::Kept);

} // namespace habits
