// The panels behind a pulled row: which action's colour fills which part of the row.

#include "app/components/swipe/ui/swipe_panels.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

using swipe::RowSwipeAction;

// Each case paints onto a black canvas and probes near both ends of the row. A single action has
// to reach both ends, whichever side it belongs to.
TEST(SwipePanels, StartActionFirstAndOneActionFillsTheRow)
{
    const RowSwipeAction pin{0xF2D7, QColor(0x3E5766), Qt::white, {}, QStringLiteral("Pin")};
    const RowSwipeAction archive{0xEE82, QColor(0xD99C3B), Qt::white, {}, QStringLiteral("Archive")};
    const QColor none(Qt::black);
    struct Case {
        const char *name;
        const RowSwipeAction *start;
        const RowSwipeAction *end;
        QColor left;
        QColor right;
    };
    const Case cases[] = {
        {"both", &pin, &archive, pin.background, archive.background},
        {"start only", &pin, nullptr, pin.background, pin.background},
        {"end only", nullptr, &archive, archive.background, archive.background},
        {"none", nullptr, nullptr, none, none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(400, 80, QImage::Format_ARGB32);
        // Black stands for "not painted", and a new QImage holds undefined pixels until it is
        // filled.
        image.fill(none);
        {
            // The inner scope ends the painter before the pixels are read.
            QPainter painter(&image);
            // The row sits inside a larger view: nothing spills outside its rect.
            swipe::paintSwipePanels(painter, QRectF(0, 10, 400, 60), c.start, c.end, 1.0, 1.0, 1.0);
        }
        // The row covers y 10 to 70, so y 40 is its middle, while 5 and 75 fall outside it.
        EXPECT_EQ(image.pixelColor(2, 40), c.left);
        EXPECT_EQ(image.pixelColor(397, 40), c.right);
        EXPECT_EQ(image.pixelColor(2, 5), none);
        EXPECT_EQ(image.pixelColor(397, 75), none);
    }
}

} // namespace
