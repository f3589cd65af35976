#include "app/components/title_bar/ui/caption_buttons.h"
#include "app/components/title_bar/ui/collapse_sidebar_button.h"
#include "app/components/title_bar/ui/content_min_width_box.h"
#include "app/components/title_bar/ui/expand_sidebar_button.h"
#include "app/components/title_bar/ui/page_frame.h"
#include "app/components/title_bar/ui/plain_title_bar.h"
#include "app/components/title_bar/ui/shell_title_bar.h"
#include "app/components/title_bar/ui/title_bar_caption_area.h"
#include "app/components/title_bar/ui/window_edge_resizer.h"
#include "tests/app/components/title_bar/title_bar_fixture.h"
#include "toolkit/router/motion.h"

#include <QLabel>
#include <QWindow>

namespace title_bar {
namespace {

using testing_support::processEvents;
using testing_support::runTask;
using testing_support::waitUntil;
using title_bar_testing::TitleBarTest;

class CaptionTest : public TitleBarTest {};

TEST_F(CaptionTest, DraggingTheCaptionAreaMovesTheWindowItselfWhenTheWindowSystemWillNot)
{
    auto *bar = mount(new PlainTitleBar(windows));
    QWidget *caption = bar->captionArea();
    const QPoint start = window->pos();
    QTest::mousePress(caption, Qt::LeftButton, {}, QPoint(20, 10));
    // Before the window system has answered: caught up once it refuses.
    QTest::mouseMove(caption, QPoint(80, 40));
    EXPECT_TRUE(waitUntil([&] { return window->pos() == start + QPoint(60, 30); }))
        << window->pos().x() << "," << window->pos().y();
    QTest::mouseRelease(caption, Qt::LeftButton, {}, QPoint(80, 40));
    // Released: the pointer moves alone.
    QTest::mouseMove(caption, QPoint(10, 10));
    processEvents();
    EXPECT_EQ(window->pos(), start + QPoint(60, 30));
}

TEST_F(CaptionTest, DoubleClickMaximisesThenRestores)
{
    auto *bar = mount(new PlainTitleBar(windows));
    const QRect normal = window->geometry();
    CaptionButton *maximize = bar->captionButtons()->maximizeButton();
    EXPECT_EQ(maximize->kind(), CaptionKind::maximize);
    QTest::mouseDClick(bar->captionArea(), Qt::LeftButton, {}, QPoint(30, 10));
    ASSERT_TRUE(waitUntil([&] { return window->isMaximized(); }));
    EXPECT_EQ(maximize->kind(), CaptionKind::restore);
    EXPECT_EQ(maximize->accessibleName(), QStringLiteral("Restore"));
    QTest::mouseDClick(bar->captionArea(), Qt::LeftButton, {}, QPoint(30, 10));
    ASSERT_TRUE(waitUntil([&] { return !window->isMaximized(); }));
    EXPECT_EQ(window->geometry(), normal);
    EXPECT_EQ(maximize->kind(), CaptionKind::maximize);
}

TEST_F(CaptionTest, CaptionButtonsMinimiseMaximiseAndAskToClose)
{
    auto *bar = mount(new PlainTitleBar(windows));
    CaptionButtons *buttons = bar->captionButtons();
    EXPECT_EQ(buttons->x() + buttons->width(), bar->width()) << "at the right end";
    EXPECT_EQ(buttons->height(), 32);

    QTest::mouseClick(buttons->maximizeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return window->isMaximized(); }));
    QTest::mouseClick(buttons->maximizeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !window->isMaximized(); }));
    QTest::mouseClick(buttons->minimizeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return window->isMinimized(); }));
    window->showNormal();

    // While the application takes close requests, close only asks.
    QStringList events;
    const int id = windows.addListener([&events](platform::WindowEvent event) {
        if (event == platform::WindowEvent::close)
            events << QStringLiteral("close");
    });
    runTask(windows.setPreventClose(true));
    QTest::mouseClick(buttons->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !events.isEmpty(); }));
    EXPECT_TRUE(window->isVisible());
    runTask(windows.setPreventClose(false));
    QTest::mouseClick(buttons->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    windows.removeListener(id);
}

TEST_F(CaptionTest, PageFramePutsThePlainBarAboveThePage)
{
    auto *page = new QLabel(QStringLiteral("Page"));
    auto *frame = mount(new PageFrame(page, windows));
    layout->setStretch(0, 1);
    processEvents();
    EXPECT_EQ(frame->titleBar()->geometry(), QRect(0, 0, 800, 32));
    EXPECT_EQ(page->geometry(), QRect(0, 32, 800, frame->height() - 32));
}

class EdgeTest : public TitleBarTest {
protected:
    void SetUp() override
    {
        runTask(windows.setTitleBarHidden(true));
        mount(new PlainTitleBar(windows));
        new WindowEdgeResizer(window.data(), windows);
        handle = window->windowHandle();
        ASSERT_NE(handle, nullptr);
        window->setMinimumSize(400, 300);
    }

    QWindow *handle = nullptr;
};

TEST_F(EdgeTest, DraggingAnEdgeResizesTheWindowItselfWhenTheWindowSystemWillNot)
{
    struct Case {
        const char *name;
        QPoint press;
        QPoint by;
        QRect expected; // from (100, 100, 800, 600)
        Qt::CursorShape cursor;
    };
    const Case cases[] = {
        {"right edge", {797, 300}, {50, 10}, QRect(100, 100, 850, 600), Qt::SizeHorCursor},
        {"left edge", {2, 300}, {-30, 0}, QRect(70, 100, 830, 600), Qt::SizeHorCursor},
        // The top edge runs along the title bar: the resize wins over the caption area.
        {"top edge", {400, 1}, {0, 40}, QRect(100, 140, 800, 560), Qt::SizeVerCursor},
        {"bottom right corner", {798, 598}, {20, 30}, QRect(100, 100, 820, 630), Qt::SizeFDiagCursor},
        {"left edge past the minimum", {2, 300}, {600, 0}, QRect(500, 100, 400, 600), Qt::SizeHorCursor},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->setGeometry(100, 100, 800, 600);
        processEvents();
        QTest::mouseMove(handle, c.press);
        EXPECT_EQ(window->cursor().shape(), c.cursor);
        QTest::mousePress(handle, Qt::LeftButton, {}, c.press);
        QTest::mouseMove(handle, c.press + c.by);
        EXPECT_TRUE(waitUntil([&] { return window->geometry() == c.expected; }))
            << window->geometry().x() << "," << window->geometry().y() << " "
            << window->geometry().width() << "x" << window->geometry().height();
        const QRect after = window->geometry();
        QTest::mouseRelease(handle, Qt::LeftButton, {}, c.press + c.by - (after.topLeft() - QPoint(100, 100)));
        QTest::mouseMove(handle, QPoint(400, 300));
        EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    }
}

TEST_F(EdgeTest, NoResizingWhileMaximisedOrWithTheSystemFrame)
{
    for (const bool maximized : {true, false}) {
        SCOPED_TRACE(maximized ? "maximised" : "system frame");
        if (maximized) {
            runTask(windows.maximize());
        } else {
            runTask(windows.unmaximize());
            runTask(windows.setTitleBarHidden(false));
            window->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
            handle = window->windowHandle();
        }
        processEvents();
        const QRect before = window->geometry();
        const QPoint rightEdge(before.width() - 2, before.height() / 2);
        QTest::mouseMove(handle, rightEdge);
        EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
        QTest::mousePress(handle, Qt::LeftButton, {}, rightEdge);
        QTest::mouseMove(handle, rightEdge + QPoint(50, 0));
        processEvents();
        QTest::mouseRelease(handle, Qt::LeftButton, {}, rightEdge + QPoint(50, 0));
        processEvents();
        EXPECT_EQ(window->geometry(), before);
    }
}

class LayoutTest : public TitleBarTest {};

TEST_F(LayoutTest, ContentKeeps339PixelsAndIsCutOffWhenThereIsLess)
{
    auto *content = new QLabel(QStringLiteral("Content"));
    auto *box = new ContentMinWidthBox(content);
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(box);
    mount(row);
    for (const auto &[available, laidOut] : {std::pair{300, 339}, std::pair{339, 339}, std::pair{500, 500}}) {
        SCOPED_TRACE(available);
        box->setFixedWidth(available);
        processEvents();
        EXPECT_EQ(box->width(), available);
        EXPECT_EQ(content->width(), laidOut);
        EXPECT_EQ(content->x(), 0);
        EXPECT_EQ(content->visibleRegion().boundingRect().width(), std::min(available, laidOut));
    }
}

class ShellTitleBarTest : public TitleBarTest {
protected:
    ShellTitleBar *mountBar(bool collapsed)
    {
        bar = mount(new ShellTitleBar({collapsed, [this] { ++toggles; }}, windows));
        return bar;
    }

    void setCollapsed(bool collapsed)
    {
        bar->setInputs({collapsed, [this] { ++toggles; }});
        processEvents();
    }

    ShellTitleBar *bar = nullptr;
    int toggles = 0;
};

TEST_F(ShellTitleBarTest, CollapsingShrinksTheSidebarSegmentAndShowsTheExpandButton)
{
    toolkit::motion::ReducedMotionScope noMotion(true);
    mountBar(false);
    EXPECT_EQ(bar->height(), 32);
    EXPECT_EQ(bar->sidebarSegment()->width(), 260);
    EXPECT_TRUE(bar->divider()->isVisible());
    EXPECT_EQ(bar->divider()->geometry(), QRect(260, 0, 1, 32));
    EXPECT_FALSE(bar->expandButton()->isVisible());

    setCollapsed(true);
    EXPECT_EQ(bar->sidebarSegment()->width(), 0);
    EXPECT_FALSE(bar->divider()->isVisible());
    ASSERT_TRUE(bar->expandButton()->isVisible());
    EXPECT_EQ(bar->expandButton()->toolTip(), QStringLiteral("Expand sidebar (Ctrl+B)"));
    EXPECT_EQ(bar->expandButton()->buttonStyle(), ExpandButtonStyle::titleBar);
    QTest::mouseClick(bar->expandButton(), Qt::LeftButton);
    EXPECT_EQ(toggles, 1);
    // The caption buttons stay at the right end.
    CaptionButtons *buttons = bar->captionButtons();
    EXPECT_EQ(buttons->mapTo(bar, QPoint(buttons->width(), 0)).x(), bar->width());

    setCollapsed(false);
    EXPECT_EQ(bar->sidebarSegment()->width(), 260);
    EXPECT_FALSE(bar->expandButton()->isVisible());
}

TEST_F(ShellTitleBarTest, TheSidebarSegmentMovesOverTheSidebarsTime)
{
    toolkit::motion::ReducedMotionScope motion(false);
    mountBar(false);
    QElapsedTimer clock;
    clock.start();
    setCollapsed(true);
    EXPECT_GT(bar->sidebarSegment()->width(), 0) << "not at once";
    ASSERT_TRUE(waitUntil([&] { return bar->sidebarSegment()->width() == 0; }, std::chrono::seconds(3)));
    EXPECT_GE(clock.elapsed(), 150);
}

TEST_F(ShellTitleBarTest, DoubleClickOnEitherSegmentMaximises)
{
    toolkit::motion::ReducedMotionScope noMotion(true);
    mountBar(false);
    QWidget *sidebarCaption = bar->sidebarSegment()->findChild<QWidget *>(QStringLiteral("titleBarCaptionArea"));
    ASSERT_NE(sidebarCaption, nullptr);
    EXPECT_EQ(sidebarCaption->width(), 260);
    QTest::mouseDClick(sidebarCaption, Qt::LeftButton, {}, QPoint(100, 10));
    ASSERT_TRUE(waitUntil([&] { return window->isMaximized(); }));
    QTest::mouseDClick(bar->captionArea(), Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return !window->isMaximized(); }));
}

TEST(SidebarButtons, TooltipsAndTheirAction)
{
    int taps = 0;
    CollapseSidebarButton collapse([&taps] { ++taps; });
    ExpandSidebarButton floating(ExpandButtonStyle::floating, [&taps] { taps += 10; });
    EXPECT_EQ(collapse.toolTip(), QStringLiteral("Collapse sidebar (Ctrl+B)"));
    EXPECT_EQ(floating.toolTip(), QStringLiteral("Expand sidebar (Ctrl+B)"));
    QTest::mouseClick(&collapse, Qt::LeftButton);
    QTest::mouseClick(&floating, Qt::LeftButton);
    EXPECT_EQ(taps, 11);
}

} // namespace
} // namespace title_bar
