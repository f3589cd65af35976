// The check-in ring as it paints: a habit done today is the full disc even with no progress to
// show; otherwise the track with an arc from the top, clockwise, over the progress.
#include "app/components/theme/state/palette.h"
#include "app/features/habits/state/habit_progress.h"
#include "app/features/habits/ui/habit_check_in_ring.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

habits::Habit yesNo(bool done)
{
    habits::Habit habit;
    habit.id = QStringLiteral("h");
    habit.title = QStringLiteral("Habit");
    habit.habitKind = QStringLiteral("boolean");
    habit.goalDirection = QStringLiteral("at_least");
    habit.period = QStringLiteral("day");
    habit.periodTarget = 1;
    habit.scheduleType = QStringLiteral("daily");
    if (done) {
        habit.todayValue = 1;
        habit.periodValue = 1;
        habit.periodComplete = true;
    }
    return habit;
}

QImage ring(const habits::Habit &habit, double fraction)
{
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    habits::paintCheckInRing(p, QRectF(0, 0, 60, 60), habit, {fraction, 1}, theme::AppColors::light());
    return image;
}

TEST(HabitRingPaint, DoneIsTheDiscEvenWithoutProgress)
{
    const habits::Habit done = yesNo(true);
    const QImage disc = ring(done, 0);
    EXPECT_EQ(QColor(disc.pixel(30, 8)).rgb(), habits::ringColor(done).rgb()) << "filled inside the ring's track";
}

TEST(HabitRingPaint, AnArcFromTheTopClockwise)
{
    const habits::Habit open = yesNo(false);
    const QImage quarter = ring(open, 0.25);
    const QRgb colour = habits::ringColor(open).rgb();
    // Stroke 4 (60 px); the track's circle has radius 28.
    EXPECT_EQ(QColor(quarter.pixel(30 + 20, 30 - 20)).rgb(), colour) << "between twelve and three";
    EXPECT_NE(QColor(quarter.pixel(30 - 20, 30 - 20)).rgb(), colour) << "not between nine and twelve";
    EXPECT_EQ(qAlpha(quarter.pixel(30, 30)), 0) << "an open ring";
}

} // namespace
