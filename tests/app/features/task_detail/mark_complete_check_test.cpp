// The task detail's "Mark complete" check: the ring turning terracotta as it fills, the disc,
// and the checkbox's own check drawing itself in white; the detail's control runs it to the end.
#include "app/features/task_detail/ui/detail_parts.h"
#include "app/features/task_detail/ui/mark_complete_check.h"
#include "toolkit/router/motion.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using task_detail::MarkCompleteCheckPainter;

QImage paintCheck(double fill, double check)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    MarkCompleteCheckPainter{fill, check, QColor(0x80, 0x80, 0x80)}.paint(p, QSizeF(24, 24));
    return image;
}

TEST(MarkCompleteCheck, RingDiscAndTheCheckAlongTheCheckboxPath)
{
    const QImage open = paintCheck(0, 0);
    EXPECT_EQ(QColor(open.pixel(12, 1)).rgb(), QColor(0x80, 0x80, 0x80).rgb()) << "the ring in the border colour";
    EXPECT_EQ(qAlpha(open.pixel(12, 12)), 0) << "empty inside";
    const QImage full = paintCheck(1, 0);
    EXPECT_EQ(QColor(full.pixel(12, 1)).rgb(), MarkCompleteCheckPainter::kFill.rgb());
    EXPECT_EQ(QColor(full.pixel(12, 5)).rgb(), MarkCompleteCheckPainter::kFill.rgb()) << "the disc";
    // The check's corner (10.5, 16.5): white once drawn past it, not before.
    EXPECT_NE(QColor(paintCheck(1, 0.2).pixel(10, 16)).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(QColor(paintCheck(1, 1).pixel(10, 16)).rgb(), QColor(Qt::white).rgb());
}

TEST(MarkCompleteCheck, TheDetailsControlDrawsWithItAndEndsChecked)
{
    toolkit::motion::ReducedMotionScope still(true);
    task_detail::DetailCheckbox box;
    box.show();
    EXPECT_EQ(box.checkPainter().fillProgress, 0);
    box.setState(true, models::TaskPriority::none);
    QApplication::processEvents();
    EXPECT_EQ(box.checkPainter().fillProgress, 1);
    EXPECT_EQ(box.checkPainter().checkProgress, 1);
    box.setState(false, models::TaskPriority::none);
    EXPECT_EQ(box.checkPainter().checkProgress, 0);
}

} // namespace
