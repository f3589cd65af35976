// The goals screen, offscreen: 500 goals in the grid of cards scrolled a frame at a time (target
// under 4 ms a frame), and one frame of the celebration with its badge, 44 confetti pieces and
// figure tiles at 1600 by 1000 (target under 3 ms). Prints the median and worst of each.
#include "bench/timings.h"
#include "bench/widget_bench.h"

#include "app/features/goals/state/goal_celebration_unit.h"
#include "app/features/goals/state/goal_lists.h"
#include "app/features/goals/ui/goal_card_grid.h"
#include "app/features/goals/ui/goal_celebration_overlay.h"

#include <QScrollBar>

#include <random>
#include <vector>

namespace {

using models::Goal;
using toolkit::time::Timestamp;

// Thirty frames a round give 300 samples for the grid and 290 for the celebration, whose first
// frame each round is dropped.
constexpr int kRounds = 10;

// The remainders vary the cards without randomness: five types in turn, every seventh goal on
// hold, and values from 0 to 360 against a target of 400, so no goal reaches it.
Goal goalAt(int i)
{
    static const char *const kTypes[] = {"currency", "numeric", "percentage", "deadline", "binary"};
    Goal goal;
    goal.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
    goal.title = QStringLiteral("Goal number %1 with a title long enough to take two lines").arg(i);
    goal.goalType = QString::fromLatin1(kTypes[i % 5]);
    goal.status = i % 7 == 0 ? QStringLiteral("on_hold") : QStringLiteral("active");
    goal.currentValue = 10.0 * (i % 37);
    goal.targetValue = 400;
    // The day is at most 27, so it exists in each month.
    goal.targetDate = Timestamp::utc(2027, 1 + i % 12, 1 + i % 27);
    goal.createdAt = Timestamp::utc(2026, 1, 1);
    goal.sortOrder = i;
    return goal;
}

void gridFigure()
{
    QList<goals::GoalListRow> rows;
    for (int i = 0; i < 500; ++i) {
        goals::GoalListRow row;
        row.goal = goalAt(i);
        row.handle = true;
        row.subgoalCount = i % 4;
        rows.append(row);
    }
    std::vector<double> frames;
    // The container is declared before the grid that refers to it, so it is also destroyed after
    // it.
    for (int round = 0; round < kRounds; ++round) {
        toolkit::state::Container container;
        goals::GoalCardGrid grid(container);
        grid.resize(1180, 900);
        grid.show();
        grid.setRows(rows);
        // The first layout and paint happen here, before any timer runs, which leaves only the
        // cost of scrolling in the samples.
        QApplication::processEvents();
        (void)grid.viewport()->grab();
        QScrollBar *bar = grid.verticalScrollBar();
        for (int frame = 0; frame < 30; ++frame) {
            bench_timings::CpuTimer timer;
            timer.start();
            // Scrolling is timed together with the paint, because moving the bar may itself make
            // the grid do work. Thirty steps of 24 cover 720 pixels; QScrollBar clamps the value
            // at its maximum.
            bar->setValue(bar->value() + 24);
            // repaint() paints before it returns; update() would only queue the paint, and the
            // timer would miss it.
            grid.viewport()->repaint();
            frames.push_back(timer.ms());
        }
    }
    bench_timings::printMedianAndWorst("500 goals in the grid scrolled, one frame", std::move(frames), 4.0);
}

// Samples an overlay at fixed moments of its animation instead of letting the clock drive it, so
// each round paints the same points in time however fast the machine is.
void celebrationFigure()
{
    models::GoalCelebration c;
    c.goalId = QStringLiteral("g1");
    c.goalTitle = QStringLiteral("Save for the trip to Lisbon");
    c.goalType = QStringLiteral("currency");
    c.targetValue = 5000;
    c.currentValue = 5200;
    c.targetDate = Timestamp::utc(2026, 5, 1);
    c.startDate = Timestamp::utc(2026, 1, 5);
    c.completedAt = Timestamp::utc(2026, 4, 19);
    c.xpEarned = 1250;
    c.leveledUp = true;
    std::vector<double> frames;
    for (int round = 0; round < kRounds; ++round) {
        toolkit::state::Container container;
        // Both overrides use the celebration's own goal id and are in place before the overlay
        // exists, so its figures come from here.
        container.overrideValue(goals::subgoalsProvider(c.goalId), QList<Goal>{goalAt(1), goalAt(2)});
        container.overrideBuild(goals::goalTasksProvider(c.goalId),
                                [](toolkit::state::Ref) -> QCoro::Task<models::GoalTasksResponse> {
                                    models::GoalTasksResponse reply;
                                    reply.progress = {7, 9};
                                    co_return reply;
                                });
        QWidget window;
        window.resize(1600, 1000);
        // The window is the overlay's parent and deletes it; the container, declared earlier,
        // outlives both.
        auto *overlay = new goals::GoalCelebrationOverlay(&window, container);
        // Seeding by round makes a run repeatable while the rounds differ from one another. The
        // engine is shared so that copies of the function go on drawing from one sequence.
        auto engine = std::make_shared<std::mt19937>(round + 1);
        overlay->setRandomSource([engine] { return std::uniform_real_distribution<double>(0.0, 1.0)(*engine); });
        // A player that does nothing keeps the benchmark silent.
        overlay->setSoundPlayer([](bool) {});
        window.show();
        // Set last, once the window is shown and the random source and sound player are in place,
        // so that whatever it starts already uses them.
        container.notifier(goals::pendingGoalCelebrationProvider).set(c);
        QApplication::processEvents();
        // Frames across the figures' count: the badge settling, the confetti falling, the tiles counting.
        for (int frame = 0; frame < 30; ++frame) {
            // Moves from 700 ms to 1,860 ms in steps of 40. The advance stays outside the timer,
            // so a sample holds the paint alone.
            overlay->advanceTo(std::chrono::milliseconds(700 + frame * 40));
            bench_timings::CpuTimer timer;
            timer.start();
            overlay->repaint();
            if (frame > 0) // the first frame blurs the badge's shadow once
                frames.push_back(timer.ms());
        }
    }
    bench_timings::printMedianAndWorst("a celebration frame (badge, 44 confetti, tiles) at 1600 by 1000", std::move(frames),
                                       3.0);
}

} // namespace

// The figures are passed in the order they are listed, and the runner's result becomes the exit
// code.
int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {gridFigure, celebrationFigure});
}
