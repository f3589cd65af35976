// The page body frame: the column at its width and inset, the wheel over the margins scrolling
// the page's list once (and over the list only the list's own scroll), and the page scroll stack
// following pages pushed over each other and popped.

#include "app/components/lifecycle/ui/page_scroll_stack.h"
#include "app/components/structure/ui/page_body_frame.h"

#include "tests/app/components/lifecycle/frames.h"

#include <QApplication>
#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

using lifecycle_testing::passFrame;
using structure::PageBodyFrame;

class PageBodyFrameTest : public ::testing::Test {
protected:
    // A page of a header and a long list in a 720 px column of a 1200 px window.
    struct Page {
        std::unique_ptr<PageBodyFrame> frame;
        QWidget *header = nullptr;
        QListWidget *list = nullptr;
    };

    Page makePage(int sideInset = 0, int rows = 200)
    {
        Page page;
        auto *content = new QWidget;
        auto *layout = new QVBoxLayout(content);
        layout->setContentsMargins(0, 0, 0, 0);
        page.header = new QWidget;
        page.header->setFixedHeight(80);
        layout->addWidget(page.header);
        page.list = new QListWidget;
        for (int i = 0; i < rows; ++i)
            page.list->addItem(QStringLiteral("Row %1").arg(i));
        page.list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        layout->addWidget(page.list, 1);
        page.frame = std::make_unique<PageBodyFrame>(container, content, PageBodyFrame::Options{720, sideInset});
        page.frame->setPageScroll(page.list);
        page.frame->resize(1200, 700);
        page.frame->show();
        QApplication::processEvents();
        return page;
    }

    // One notch of the wheel down at a point of `widget`, delivered as the window would: to the
    // widget under the point, passed up while nothing takes it.
    static void turnWheel(QWidget *window, QPoint at, QPoint angle = QPoint(0, -120))
    {
        QWidget *target = window->childAt(at);
        if (!target)
            target = window;
        // A wheel event sent by hand is not passed up the way the window system's is.
        for (QWidget *w = target; w; w = w == window ? nullptr : w->parentWidget()) {
            QWheelEvent wheel(w->mapFrom(window, QPointF(at)), window->mapToGlobal(QPointF(at)), QPoint(), angle,
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &wheel);
            if (wheel.isAccepted())
                return;
        }
    }

    lifecycle::PageScrollStackState stack() { return container.read(lifecycle::pageScrollStack()); }

    toolkit::state::Container container;
};

TEST_F(PageBodyFrameTest, TheColumnIsCentredAtItsWidthWithTheInsetInside)
{
    for (const int inset : {0, 16}) {
        Page page = makePage(inset);
        const QRect column = page.frame->column()->geometry();
        EXPECT_EQ(column.width(), 720) << inset;
        EXPECT_EQ(column.left(), (1200 - 720) / 2) << inset;
        EXPECT_EQ(page.frame->content()->geometry().left(), inset) << "the child touches the column's edges at 0";
        EXPECT_EQ(page.frame->content()->width(), 720 - 2 * inset) << inset;
    }
}

TEST_F(PageBodyFrameTest, TheWheelOverAMarginOrTheHeaderScrollsTheListAsMuchAsOverTheList)
{
    Page page = makePage();
    QScrollBar *bar = page.list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    turnWheel(page.frame.get(), page.list->mapTo(page.frame.get(), QPoint(100, 100)));
    const int overList = bar->value();
    ASSERT_GT(overList, 0);

    turnWheel(page.frame.get(), QPoint(1150, 300)); // the blank area right of the column
    EXPECT_EQ(bar->value(), 2 * overList) << "the margin scrolls the page's list, by one notch";

    turnWheel(page.frame.get(), page.header->mapTo(page.frame.get(), QPoint(10, 10)));
    EXPECT_EQ(bar->value(), 3 * overList) << "so does a place on the page without a scroll view";

    turnWheel(page.frame.get(), QPoint(1150, 300), QPoint(-120, 0));
    EXPECT_EQ(bar->value(), 3 * overList) << "sideways turns are left alone";
}

TEST_F(PageBodyFrameTest, AScrollViewAtItsEndPassesTheTurnOnButThePageDoesNotTakeIt)
{
    Page page = makePage();
    // A short list of its own inside the header, already at its end.
    auto *inner = new QListWidget(page.header);
    for (int i = 0; i < 20; ++i)
        inner->addItem(QStringLiteral("Inner %1").arg(i));
    inner->setGeometry(0, 0, 300, 80);
    inner->show();
    inner->verticalScrollBar()->setValue(inner->verticalScrollBar()->maximum());
    QScrollBar *bar = page.list->verticalScrollBar();
    turnWheel(page.frame.get(), inner->viewport()->mapTo(page.frame.get(), QPoint(20, 20)));
    EXPECT_EQ(bar->value(), 0) << "the turn over a scroll view is that view's alone";
    EXPECT_EQ(inner->verticalScrollBar()->value(), inner->verticalScrollBar()->maximum());
}

TEST_F(PageBodyFrameTest, APageOnTopIsTheActivePageAndAPoppedOneGivesItBack)
{
    Page list = makePage();
    EXPECT_EQ(stack().top(), nullptr) << "registered after its first frame";
    passFrame();
    EXPECT_EQ(stack().top(), list.list->verticalScrollBar());

    Page detail = makePage();
    passFrame();
    EXPECT_EQ(stack().top(), detail.list->verticalScrollBar());

    detail.frame.reset();
    EXPECT_EQ(stack().entries.size(), 2) << "not written during the removal";
    passFrame();
    EXPECT_EQ(stack().top(), list.list->verticalScrollBar()) << "the list below is the active page again";
}

TEST_F(PageBodyFrameTest, AnotherScrollViewKeepsThePagesPlaceInTheStack)
{
    Page below = makePage();
    passFrame();
    Page above = makePage();
    passFrame();
    auto *other = new QListWidget(below.frame->content());
    below.frame->setPageScroll(other);
    ASSERT_EQ(stack().entries.size(), 2);
    EXPECT_EQ(stack().entries.first().bar.data(), other->verticalScrollBar());
    EXPECT_EQ(stack().top(), above.list->verticalScrollBar());
}

TEST_F(PageBodyFrameTest, AFrameRemovedBeforeItsFirstFrameNeverRegisters)
{
    Page page = makePage();
    page.frame.reset();
    passFrame();
    passFrame();
    EXPECT_TRUE(stack().entries.isEmpty());
}

} // namespace
