// The scroll edge fades: which ends fade for content that fits, overflows or is scrolled, when
// the flags change, and that the pointer and other axes pass through.

#include "app/components/paging/ui/scroll_edge_fades.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct Strip {
    std::unique_ptr<QScrollArea> area = std::make_unique<QScrollArea>();
    QWidget *content = new QWidget;
    paging::ScrollEdgeFades *fades = nullptr;

    explicit Strip(int contentHeight, Qt::Orientation axis = Qt::Vertical)
    {
        content->setFixedSize(280, contentHeight);
        area->setWidget(content);
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->resize(300, 200);
        area->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(area.get()));
        fades = new paging::ScrollEdgeFades(area.get(), axis, 24);
    }

    void afterFrame()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    [[nodiscard]] std::pair<bool, bool> flags() const
    {
        return {fades->showsLeadingFade(), fades->showsTrailingFade()};
    }
};

TEST(ScrollEdgeFades, FadeWhereContentIsHidden)
{
    struct Case {
        const char *name;
        int contentHeight;
        int scrolledTo; // −1: the end
        std::pair<bool, bool> leadingTrailing;
    };
    const Case cases[] = {
        {"fits", 150, 0, {false, false}},
        {"overflows, at the start", 600, 0, {false, true}},
        {"in the middle", 600, 200, {true, true}},
        {"1 px before the end", 600, 399, {true, false}},
        {"at the end", 600, -1, {true, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Strip strip(c.contentHeight);
        QScrollBar *bar = strip.area->verticalScrollBar();
        bar->setValue(c.scrolledTo < 0 ? bar->maximum() : c.scrolledTo);
        strip.afterFrame();
        EXPECT_EQ(strip.flags(), c.leadingTrailing);
    }
}

TEST(ScrollEdgeFades, FlagsChangeAfterTheFrameAndFollowTheMetrics)
{
    Strip strip(150);
    strip.afterFrame();
    EXPECT_EQ(strip.flags(), std::pair(false, false));

    // The content growing is a metrics notification: the trailing fade comes without scrolling,
    // once the frame has passed.
    strip.content->setFixedSize(280, 600);
    QApplication::processEvents(); // the area lays out and sets the new range
    ASSERT_GT(strip.area->verticalScrollBar()->maximum(), 0);
    strip.afterFrame();
    EXPECT_EQ(strip.flags(), std::pair(false, true));

    strip.area->verticalScrollBar()->setValue(100);
    EXPECT_FALSE(strip.fades->showsLeadingFade());
    strip.afterFrame();
    EXPECT_EQ(strip.flags(), std::pair(true, true));

    // Hidden meanwhile: the change waits for nobody.
    strip.area->verticalScrollBar()->setValue(0);
    strip.area->hide();
    strip.afterFrame();
    EXPECT_TRUE(strip.fades->showsLeadingFade());
}

TEST(ScrollEdgeFades, OtherAxesAndThePointerPassThrough)
{
    Strip strip(150, Qt::Horizontal);
    // The area's own vertical scrolling and a nested vertical list are of the other axis.
    auto *nested = new QScrollArea(strip.content);
    auto *tall = new QWidget;
    tall->setFixedSize(100, 900);
    nested->setWidget(tall);
    nested->setGeometry(0, 0, 120, 140);
    nested->show();
    strip.afterFrame();
    nested->verticalScrollBar()->setValue(300);
    strip.afterFrame();
    EXPECT_EQ(strip.flags(), std::pair(false, false));

    EXPECT_TRUE(strip.fades->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(strip.fades->geometry(), strip.area->viewport()->rect());
    EXPECT_NE(strip.area->viewport()->childAt(QPoint(10, 10)), strip.fades);
}

} // namespace
