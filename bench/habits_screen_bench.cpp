// The habits list, offscreen: 500 painted habit rows scrolled a frame at a time (target under
// 4 ms a frame), one check-in's row painted again (target under 2 ms), and the check-in panel's
// 112 px ring painted (target under 0.3 ms each, timed as 100 rings under 30 ms).
#include "bench/timings.h"
#include "bench/widget_bench.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/features/habits/state/habit_progress.h"
#include "app/features/habits/state/habit_rules.h"
#include "app/features/habits/ui/habits_screen.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <vector>

namespace {

using habits::Habit;

// Every round builds a fresh list and gives 30 frame times and one check-in time, so ten rounds
// make 300 and 10 samples. ringFigure triples the count.
constexpr int kRounds = 10;

// The remainders of i mix the kinds of row. Habit 3 is measurable with a value of 3 towards 8
// glasses, has a colour and no icon; habit 5 is a boolean one, done, with a colour and an icon.
Habit habitAt(int i)
{
    Habit habit;
    habit.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
    habit.title = QStringLiteral("Habit number %1 with a title").arg(i);
    habit.sortOrder = i;
    habit.habitKind = i % 3 == 0 ? QStringLiteral("measurable") : QStringLiteral("boolean");
    habit.periodTarget = i % 3 == 0 ? 8 : 1;
    habit.unit = i % 3 == 0 ? std::optional<QString>(QStringLiteral("glasses")) : std::nullopt;
    habit.todayValue = double(i % 4);
    habit.periodValue = double(i % 4);
    // A measurable habit is never complete here, since its value stops at 3 and its target is 8; a
    // boolean one is complete from 1.
    habit.periodComplete = i % 4 >= 1 && i % 3 != 0;
    habit.currentStreak = i % 9;
    habit.color = i % 2 ? std::optional<QString>(QStringLiteral("#6B9DAE")) : std::nullopt;
    habit.icon = i % 5 == 0 ? std::optional<QString>(QStringLiteral("water")) : std::nullopt;
    return habit;
}

void listFigures()
{
    QList<Habit> habits;
    for (int i = 0; i < 500; ++i)
        habits.append(habitAt(i));
    std::vector<double> frames;
    std::vector<double> checkIns;
    for (int round = 0; round < kRounds; ++round) {
        toolkit::state::Container container;
        habits::HabitListView list(container, habits::listRowStyle());
        list.resize(720, 900);
        list.show();
        list.setHabits(habits);
        // Showing the list and its first full paint are finished here, so the first timed frame
        // does not pay for them.
        QApplication::processEvents();
        (void)list.viewport()->grab();
        QScrollBar *bar = list.verticalScrollBar();
        for (int frame = 0; frame < 30; ++frame) {
            bench_timings::CpuTimer timer;
            timer.start();
            bar->setValue(bar->value() + 24);
            // repaint() paints before it returns, which keeps the cost inside the timer; update()
            // would only queue it.
            list.viewport()->repaint();
            frames.push_back(timer.ms());
        }
        // A check-in: the habit's new copy in place, its row alone painted again.
        QList<Habit> changed = habits;
        // The row is looked up after scrolling, in viewport coordinates, so the one repainted is
        // on screen. It must be a real row, because it indexes the list next.
        const int row = list.indexAt(QPoint(10, 300)).row();
        changed[row] = habits::withCheckin(changed[row], std::nullopt);
        bench_timings::CpuTimer timer;
        timer.start();
        list.setHabits(changed);
        list.viewport()->repaint(list.visualRect(list.rows()->index(row)));
        checkIns.push_back(timer.ms());
    }
    bench_timings::printMedianAndWorst("500 habits scrolled, one frame", std::move(frames), 4.0);
    bench_timings::printMedianAndWorst("a check-in's row painted again", std::move(checkIns), 2.0);
}

void ringFigure()
{
    QImage image(112, 112, QImage::Format_ARGB32_Premultiplied);
    const theme::AppColors colors = theme::AppColors::light();
    Habit habit = habitAt(3);
    std::vector<double> hundreds;
    for (int round = 0; round < kRounds * 3; ++round) {
        bench_timings::CpuTimer timer;
        timer.start();
        for (int i = 0; i < 100; ++i) {
            // Clearing is timed too, and keeps a ring from being painted over the one before.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            // Values run from 0 to 7 against the target of 8 that habitAt(3) gives, so successive
            // rings differ.
            habit.todayValue = double(i % 8);
            habit.periodValue = habit.todayValue;
            habits::paintCheckInRing(painter, QRectF(0, 0, 112, 112), habit, {habits::ringFraction(habit), 1}, colors);
        }
        hundreds.push_back(timer.ms());
    }
    bench_timings::printMedianAndWorst("100 rings of 112 px painted", std::move(hundreds), 30.0);
}

} // namespace

int main(int argc, char **argv)
{
    return bench_widgets::run(argc, argv, true, {listFigures, ringFigure});
}
