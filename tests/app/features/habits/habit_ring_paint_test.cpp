// The check-in ring as it paints: a habit done today is the full disc even with no progress to
// show; otherwise the track with an arc from the top, clockwise, over the progress.
#include "app/components/theme/state/palette.h"
#include "app/features/habits/state/habit_progress.h"
#include "app/features/habits/ui/habit_check_in_ring.h"
#include "app/features/habits/ui/habit_week_strip.h"
#include "app/components/theme/ui/theme.h"

#include <QImage>
#include <QWidget>

#include <algorithm>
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

// In the week strip a partly logged day must not read as an empty one, in dark above all: its
// circle carries the habit's colour at full strength, as an arc from the top.
TEST(HabitWeekStripPaint, APartlyLoggedDayIsToldApartFromAnEmptyOneInDark)
{
    habits::Habit water = yesNo(false);
    water.habitKind = QStringLiteral("measurable");
    water.periodTarget = 8;
    water.color = QStringLiteral("#3B82F6");
    QList<habits::HabitWeekStripDay> days;
    for (int i = 0; i < 7; ++i) {
        habits::HabitWeekStripDay day;
        day.date = toolkit::time::LocalDate(2026, 1, 9).addDays(i);
        day.isToday = i == 6;
        day.value = i == 1 ? 2 : 0;
        days.append(day);
    }
    QWidget holder;
    theme::setThemeFor(&holder, std::shared_ptr<const theme::Theme>(&theme::buildDarkTheme(), [](const theme::Theme *) {}));
    habits::HabitWeekStrip strip({}, &holder);
    strip.setDays(water, days);
    strip.resize(strip.sizeHint());
    const QImage image = strip.grab().toImage();
    // Brightest red, green or blue over the top of each circle: where the arc starts.
    const auto topBrightness = [&](int index) {
        const QRect cell = strip.cellRect(index);
        int best = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = cell.center().x() - 2; x <= cell.center().x() + 2; ++x) {
                const QColor c = image.pixelColor(x, y);
                best = std::max({best, c.blue() - c.red()});
            }
        return best;
    };
    EXPECT_GT(topBrightness(1) - topBrightness(0), 80) << "partly logged " << topBrightness(1) << ", empty " << topBrightness(0);
}
