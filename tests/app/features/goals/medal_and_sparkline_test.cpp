// The goal's medal and its progress sparkline as they paint: no halo once it has run, one picture
// faded as a whole below full opacity, nothing from a single value, values above the maximum at
// the top, and a maximum of 0 at the bottom rather than nowhere.
#include "app/features/goals/ui/goal_celebration_overlay.h"
#include "app/features/goals/ui/goal_progress_views.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QImage medal(const goals::GoalMedalLook &look)
{
    QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // R = 100 × 0.82 = 41 round the middle of a 100 px box.
    goals::paintGoalMedal(p, QRectF(50, 50, 100, 100), look);
    return image;
}

TEST(GoalMedal, TheHaloRunsBetweenItsEndsOnly)
{
    // The halo's ring at (1 + 1.3 × 0.5) × 41 ≈ 68 from the middle, right of it.
    const QPoint onHalo(100 + 68, 100);
    EXPECT_GT(qAlpha(medal({1, 1, 0.5}).pixel(onHalo)), 10);
    EXPECT_LT(qAlpha(medal({1, 1, 1}).pixel(onHalo)), 3) << "a finished halo";
    EXPECT_EQ(qAlpha(medal({1, 0, 0.5}).pixel(100, 100)), 0) << "no opacity, no medal";
}

TEST(GoalMedal, BelowFullOpacityItFadesAsOnePicture)
{
    // The joint of the check, where its stroke lies over the body.
    const QPoint joint(int(100 - 0.06 * 41), int(100 + 0.28 * 41));
    const QColor whole = QColor::fromRgba(qUnpremultiply(medal({1, 1, 1}).pixel(joint)));
    const QRgb faded = medal({1, 0.5, 1}).pixel(joint);
    EXPECT_NEAR(qAlpha(faded), 128, 4);
    const QColor shown = QColor::fromRgba(qUnpremultiply(faded));
    // The check's own colour, not the body showing through it.
    EXPECT_NEAR(shown.red(), whole.red(), 6);
    EXPECT_NEAR(shown.green(), whole.green(), 6);
    EXPECT_NEAR(shown.blue(), whole.blue(), 6);
}

QImage sparkline(const QList<double> &values, double maximum)
{
    QImage image(100, 90, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    goals::paintGoalProgressChart(p, QRectF(0, 0, 100, 90), values, maximum, Qt::black);
    return image;
}

int topInk(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 200)
                return y;
    return -1;
}

TEST(GoalSparkline, SingleValuesOverTheMaximumAndAMaximumOfZero)
{
    EXPECT_EQ(topInk(sparkline({5}, 10)), -1) << "one value draws nothing";
    EXPECT_LE(topInk(sparkline({20, 30}, 10)), 3) << "over the maximum: the top edge";
    EXPECT_GE(topInk(sparkline({5, 10}, 0)), 84) << "a maximum of 0 lies at the bottom";
    EXPECT_GE(topInk(sparkline({0, 0}, 10)), 84);
}

} // namespace
