// The row's checkbox as it completes: the faint whole check while hovered and unchecked, gone as
// soon as the check starts drawing itself from its first point in white; the strike line.
#include "app/components/motion/state/check_mark.h"
#include "app/features/task_lists/ui/task_row_painter.h"
#include "tests/app/features/task_views/task_views_test_support.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace check_painters_test {

using task_lists::ListItem;
using task_lists::RowFrame;
using task_lists::RowGeometry;
using task_lists::RowLook;
using task_lists::TaskRowPainter;

const toolkit::time::LocalDate kToday(2026, 3, 2);

struct Shot {
    QImage image;
    RowGeometry geometry;
};

Shot paintRow(const RowLook &look, const RowFrame &frame)
{
    TaskRowPainter painter(theme::AppColors::light());
    models::Task t = task_views_testing::task(QStringLiteral("t1"), 0);
    t.title = QStringLiteral("Water the plants");
    const ListItem item = ListItem::taskRow(t, {});
    Shot shot{QImage(400, 60, QImage::Format_ARGB32_Premultiplied), painter.layOut(item, {}, 400, kToday)};
    shot.image.fill(Qt::white);
    QPainter p(&shot.image);
    painter.paint(p, item, {}, shot.geometry, look, frame);
    return shot;
}

// A point of the check's grid (24 units across the 20 px checkbox) in the row.
QPoint onCheck(const RowGeometry &g, double x, double y)
{
    const QPointF origin = g.checkArea.center() - QPointF(10, 10);
    return (origin + QPointF(x * 20 / 24, y * 20 / 24)).toPoint();
}

bool inked(const QImage &image, QPoint at)
{
    const QColor c = image.pixelColor(at);
    return c.red() < 245 || c.green() < 245 || c.blue() < 245;
}

TEST(TaskCheckbox, TheFaintCheckShowsOnlyWhileHoveredAndUncheckedAndTheRealOneDrawsFromItsStart)
{
    RowLook hovered;
    hovered.checkboxHovered = true;
    // The corner of the check (10.5, 16.5) shows the faint preview.
    const Shot preview = paintRow(hovered, {});
    EXPECT_TRUE(inked(preview.image, onCheck(preview.geometry, 10.5, 16.0)));
    EXPECT_FALSE(inked(paintRow({}, {}).image, onCheck(preview.geometry, 10.5, 16.0))) << "not hovered";
    RowFrame starting;
    starting.check = 0.05;
    const Shot start = paintRow(hovered, starting);
    EXPECT_FALSE(inked(start.image, onCheck(start.geometry, 10.5, 16.0))) << "the faint check is gone";
    // The drawn part begins at the first point.
    const QPainterPath part = motion::checkMarkPath(24, 0.05);
    EXPECT_EQ(part.elementAt(0), QPointF(6.5, 12.5));
    EXPECT_LT(part.currentPosition().x(), 8);
    const QPainterPath whole = motion::checkMarkPath(24, 1);
    EXPECT_EQ(whole.currentPosition(), QPointF(17.5, 8.5));
    EXPECT_EQ(whole.elementAt(1), QPointF(10.5, 16.5));
}

TEST(TaskCheckbox, TheStrikeRunsAcrossItsShareOfTheTitle)
{
    RowLook completing;
    completing.completing = true;
    RowFrame half;
    half.strike = 0.5;
    const Shot struck = paintRow(completing, half);
    const Shot plain = paintRow(completing, {});
    ASSERT_FALSE(struck.geometry.titleLineWidths.isEmpty());
    const double left = struck.geometry.title.left();
    const double end = left + 0.5 * struck.geometry.titleLineWidths.first();
    int changed = 0;
    for (int y = 0; y < struck.image.height(); ++y)
        for (int x = 0; x < struck.image.width(); ++x)
            if (struck.image.pixel(x, y) != plain.image.pixel(x, y)) {
                ++changed;
                EXPECT_GE(x, int(left) - 1);
                EXPECT_LE(x, int(end) + 1);
            }
    EXPECT_GT(changed, int(end - left) / 2) << "a line across the first half";
}

} // namespace check_painters_test
