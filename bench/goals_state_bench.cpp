// The goal screens' state over 2,000 goals (300 of them sub-goals): one optimistic change of a
// goal recomputing the active list in the chosen sort, the top-level, finished and archived
// lists (target under 2 ms), for the manual and the progress sort.
#include "bench/bench_list_preferences.h"
#include "bench/bench_services.h"
#include "bench/timings.h"

#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/state/goal_units.h"
#include "app/features/task_views/state/list_preferences.h"
#include "toolkit/memory/allocator.h"
#include "toolkit/state/watch.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <vector>

namespace {

namespace ts = toolkit::state;
using models::Goal;

constexpr int kGoals = 2000;
constexpr int kSubGoals = 300;
// Samples kept for each sort; the warm-up rounds come on top.
constexpr int kRounds = 50;

QString goalId(int i)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
}

// Builds a fixed mix from remainders of i, so each run sorts and filters the same data. Some goals
// are both finished and archived, those where i is a multiple of 253.
Goal makeGoal(int i)
{
    static const char *const types[] = {"binary", "currency", "numeric", "percentage", "deadline"};
    Goal goal;
    goal.id = goalId(i);
    // 7919 shares no factor with 2,000, so the titles are all different yet out of order: goal 1
    // is titled 1919.
    goal.title = QStringLiteral("Goal %1").arg((i * 7919) % kGoals);
    goal.goalType = QString::fromLatin1(types[i % 5]);
    goal.status = QStringLiteral("active");
    goal.currentValue = double(i % 97);
    goal.targetValue = 100;
    // The same trick gives each goal its own place from 0 to 1,999, scattered against the list:
    // goal 65 gets 2015 % 2000 = 15.
    goal.sortOrder = (i * 31) % kGoals;
    goal.createdAt = models::Timestamp::utc(2025, 1, 1 + i % 28);
    goal.updatedAt = goal.createdAt;
    // Matches the fifth entry of types, so deadline goals are the ones with a date.
    if (i % 5 == 4)
        goal.targetDate = models::Timestamp::utc(2026, 1 + i % 12, 1 + i % 28);
    // Goals 0 to 299 hang under goals 300 to 399, three to a parent. The parents lie past the
    // sub-goals, so nesting is one level deep.
    if (i < kSubGoals)
        goal.parentGoalId = goalId(kSubGoals + i % 100);
    if (i % 11 == 0)
        goal.completedAt = models::Timestamp::utc(2025, 6, 1 + i % 28);
    if (i % 23 == 0)
        goal.archivedAt = models::Timestamp::utc(2025, 7, 1 + i % 28);
    return goal;
}

void listsAfterOneChange(models::GoalSortOption option, const char *what)
{
    // Declared before the store and the container so that the directory is removed last, after
    // both are gone.
    QTemporaryDir dir;
    toolkit::prefs::PreferenceStore store{dir.filePath(QStringLiteral("prefs.json"))};
    ts::Container c;
    bench_services::useSignedOutListPreferences(c, store);
    bench_services::useAlwaysOnline(c);
    c.overrideValue(goals::goalSortProvider(QStringLiteral("goals_list")), option);

    QList<Goal> goalList;
    for (int i = 0; i < kGoals; ++i)
        goalList.append(makeGoal(i));
    c.notifier(goals::goalsProvider).setGoals(goalList);

    // Watched as the goals screen watches them.
    ts::Watch watch(c);
    qsizetype shown = 0;
    const auto count = [&shown](const QList<Goal> &list) { shown += list.size(); };
    watch.on(goals::activeGoalsProvider, count);
    watch.on(goals::topLevelActiveGoalsProvider, count);
    watch.on(goals::completedGoalsProvider, count);
    watch.on(goals::archivedGoalsProvider, count);
    // Computes the lists for the first time here, so the timed rounds hold only recomputation.
    c.flush();

    constexpr int kWarmUp = 2;
    std::vector<double> times;
    for (int round = 0; round < kWarmUp + kRounds; ++round) {
        // 131 shares no factor with 2,000, so the 52 rounds each change a different goal, spread
        // over the list: 0, 131, 262 and so on.
        Goal changed = goalList[(round * 131) % kGoals];
        changed.currentValue = changed.currentValue.value_or(0) + 1;
        ++changed.version;
        bench_timings::CpuTimer timer;
        timer.start();
        c.notifier(goals::goalsProvider).replaceGoal(changed);
        // Inside the timed stretch, so that recomputation still pending after replaceGoal is
        // counted.
        c.flush();
        if (round >= kWarmUp)
            times.push_back(timer.ms());
        // Takes the list back from the unit, so the next change builds on the current state; done
        // after the sample is taken.
        goalList = c.notifier(goals::goalsProvider).current();
    }
    bench_timings::printMedianAndWorst(what, std::move(times), 2.0);
    // A total of zero would mean that the watchers received no goals and the timings measured
    // nothing useful.
    if (shown == 0)
        std::printf("(nothing was shown)\n");
}

} // namespace

// Each call builds its own preferences and container, so the second sort does not start from the
// first one's changes.
int main(int argc, char **argv)
{
    toolkit::memory::keepLargeBuffers();
    QCoreApplication app(argc, argv);
    listsAfterOneChange(models::GoalSortOption::manual,
                        "2,000 goals, one changed: the four lists, manual order");
    listsAfterOneChange(models::GoalSortOption::progress,
                        "2,000 goals, one changed: the four lists, by progress");
    return 0;
}
