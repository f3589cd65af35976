// A goal's page, offscreen: a goal with 200 sub-goals, 500 linked tasks and 2,000 log entries
// from its record to the first painted frame (target < 40 ms), and a recorded progress
// repainting the card and the chart (target < 4 ms). Prints the median and worst of each.

#include "bench/bench_services.h"
#include "bench/timings.h"

#include "app/components/icons/ui/icons.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/ui/theme_style.h"
#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/ui/goal_detail_screen.h"
#include "app/features/goals/ui/goal_progress_views.h"
#include "toolkit/router/motion.h"

#include <QApplication>

#include <cstdio>
#include <vector>

namespace {

using models::Goal;
using toolkit::time::Timestamp;

// Pads n with zeros to twelve digits, so idOf(7) ends in 000000000007. The callers keep their
// numbers apart so that no two records share an id: 0 for the user, 1 for the goal, 1001 to 1200
// for sub-goals, 5000 to 5499 for tasks, 100000 to 101999 for the log and 900000 upwards for the
// recorded progress.
QString idOf(int n)
{
    return QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
}

Goal goalOf(int n)
{
    Goal goal;
    goal.id = idOf(n);
    goal.userId = idOf(0);
    goal.title = QStringLiteral("Save for the trip, step %1").arg(n);
    goal.goalType = QStringLiteral("currency");
    goal.status = QStringLiteral("active");
    goal.currentValue = 1200;
    goal.targetValue = 5000;
    goal.createdAt = Timestamp::utc(2025, 1, 1);
    goal.updatedAt = goal.createdAt;
    // With sub-goals numbered 1001 to 1200 this finishes 67 of the 200, while the page's own goal,
    // number 1, stays open.
    if (n % 3 == 0)
        goal.completedAt = Timestamp::utc(2025, 6, 1);
    return goal;
}

// Entries run oldest first, 20 hours apart, so 2,000 of them span about four and a half years.
// printFigures relies on that order when it takes the last entry as the newest.
QList<models::GoalProgressEntry> logOf(const Goal &goal, int count)
{
    QList<models::GoalProgressEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        models::GoalProgressEntry entry;
        entry.id = idOf(100000 + i);
        entry.goalId = goal.id;
        entry.usrId = goal.userId;
        entry.value = 10.0 * i;
        if (i % 4 == 0)
            entry.note = QStringLiteral("Paycheck %1").arg(i);
        // The cast comes first so that the whole product is 64-bit; in plain int it would overflow
        // from i = 29,827.
        entry.recordedAt = Timestamp::utc(2020, 1, 1).addSeconds(qint64(i) * 3600 * 20);
        entries.append(entry);
    }
    return entries;
}

// Must run before the screen is built, so that the screen finds these fixed answers under the
// goal's id.
void overrideUnits(toolkit::state::Container &c, const Goal &goal)
{
    QList<Goal> subgoals;
    for (int i = 1; i <= 200; ++i) {
        Goal sub = goalOf(1000 + i);
        sub.parentGoalId = goal.id;
        subgoals.append(sub);
    }
    c.overrideValue(goals::subgoalsProvider(goal.id), subgoals);
    models::GoalTasksResponse reply;
    for (int i = 0; i < 500; ++i) {
        models::Task task;
        task.id = idOf(5000 + i);
        task.title = QStringLiteral("Linked task %1").arg(i);
        if (i % 2)
            task.completedAt = Timestamp::utc(2025, 3, 1);
        reply.tasks.append(task);
    }
    // Keep in step with the loop above: odd i finishes a task, which gives 250 of 500.
    reply.progress = {250, 500};
    // The reply is captured by value, so the builder needs nothing from this function once it has
    // returned.
    c.overrideBuild(goals::goalTasksProvider(goal.id), [reply](toolkit::state::Ref) -> QCoro::Task<models::GoalTasksResponse> {
        co_return reply;
    });
}

// The theme is set before the window is shown, and the events of showing it are handled here,
// outside the caller's timer. The caller owns the window.
std::unique_ptr<QWidget> themedRoot(QSize size)
{
    auto root = std::make_unique<QWidget>();
    theme::applyTheme(root.get(), std::make_shared<const theme::Theme>(theme::buildLightTheme()));
    root->resize(size);
    root->show();
    QApplication::processEvents();
    return root;
}

void printFigures()
{
    // A named local, so that it lasts through every round.
    toolkit::motion::ReducedMotionScope still(true);
    const Goal goal = goalOf(1);
    const QList<models::GoalProgressEntry> log = logOf(goal, 2000);
    std::vector<double> opened;
    std::vector<double> recorded;
    // Eleven rounds give ten samples of each figure. A fresh container and window per round keep
    // one round's state out of the next.
    for (int round = 0; round < 11; ++round) {
        toolkit::state::Container container;
        bench_services::useAlwaysOnline(container);
        overrideUnits(container, goal);
        // Declared after the container, so the window is destroyed before the container its screen
        // was built with.
        auto root = themedRoot({1280, 900});
        bench_timings::CpuTimer timer;
        timer.start();
        auto *screen = new goals::GoalDetailScreen(container, goal, root.get());
        // The log's unit hands the entries over as its fetch would.
        screen->progressLog()->setEntries(goal, log);
        screen->progressLog()->show();
        screen->setGeometry(0, 0, 1280, 900);
        screen->show();
        // Delivers only the pending layout requests, so the geometry is settled before the grab
        // and no other posted event joins the measurement.
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The window's frame as it would be flushed: everything in it painted.
        (void)root->grab();
        if (round > 0) // the first round loads fonts and grows the heap
            opened.push_back(timer.ms());

        Goal moved = goal;
        moved.currentValue = 1300 + round;
        QList<models::GoalProgressEntry> longer = log;
        // The new entry copies the newest one, then takes its own id, the goal's new value and a
        // time one hour later, so the longer log stays in order and agrees with the card.
        models::GoalProgressEntry entry = log.last();
        entry.id = idOf(900000 + round);
        entry.value = *moved.currentValue;
        entry.recordedAt = entry.recordedAt.addSeconds(3600);
        longer.append(entry);
        // Restarted here so that copying the 2,000 entries is not counted.
        timer.start();
        screen->progressCard()->setGoal(moved);
        screen->progressLog()->setEntries(moved, longer);
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The card and the part of the log (chart and first rows) a window shows.
        (void)screen->progressCard()->grab();
        (void)screen->progressLog()->grab(QRect(0, 0, screen->progressLog()->width(), 600));
        if (round > 0)
            recorded.push_back(timer.ms());
        delete screen;
        QApplication::processEvents();
    }
    bench_timings::printMedianAndWorst("a goal with 200 sub-goals, 500 tasks and 2,000 log entries to its first frame",
                                       opened, 40);
    bench_timings::printMedianAndWorst("a recorded progress repainting the card and the chart", recorded, 4);
}

} // namespace

// The platform is chosen before QApplication is built, since Qt reads it then; the final 0 lets a
// value already in the environment win.
int main(int argc, char **argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QApplication app(argc, argv);
    icons::ensureFontsLoaded();
    QApplication::setStyle(new theme::ThemeStyle);
    printFigures();
    return 0;
}
