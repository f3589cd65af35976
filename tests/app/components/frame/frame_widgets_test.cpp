// The frame's smaller pieces on real widgets: the orb's badge, the icon's dot, the chat column's
// width, and the assistant sheet's height, closing fling (on fake time), tap and Escape.

#include "app/components/feedback/ui/glyph_view.h"
#include "app/components/frame/state/frame_rules.h"
#include "app/components/frame/ui/assistant_orb.h"
#include "app/components/frame/ui/assistant_sheet.h"
#include "app/components/frame/ui/chat_column.h"
#include "app/components/frame/ui/icon_with_dot.h"
#include "app/components/theme/ui/app_colors.h"

#include "toolkit/router/motion.h"
#include "toolkit/time/clock.h"

#include "tests/support/release_log.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>

#include <chrono>

namespace {

using namespace std::chrono_literals;

// The expected text switches between 9 and 10, so both sides of that step are in the table: 9
// still reads "9", 10 already reads "9+".
TEST(AssistantOrb, BadgeCountsInDigitsUpToNine)
{
    const struct {
        int count;
        const char *text;
    } cases[] = {{0, "0"}, {1, "1"}, {9, "9"}, {10, "9+"}, {250, "9+"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(frame::orbBadgeText(c.count), QString::fromLatin1(c.text));
    }
}

TEST(AssistantOrb, BadgeShowsOnlyWithItsFlagInTheTopRightCorner)
{
    frame::AssistantOrb orb({.count = 3, .badge = false});
    EXPECT_EQ(orb.size(), QSize(48, 48));
    EXPECT_TRUE(orb.badgeRect().isEmpty());
    // This picture without the badge is the reference for the colour check further down, so it has
    // to be taken before the flag is set.
    const QImage without = orb.grab().toImage();

    orb.setInputs({.count = 3, .badge = true});
    const QRectF single = orb.badgeRect();
    // The orb is 48 px wide, so 6 px in from its right edge is x = 42, and 6 px down is y = 6.
    EXPECT_EQ(single.topRight(), QPointF(42, 6)) << "6 px in from the orb's top right corner";
    EXPECT_GE(single.width(), 16);
    EXPECT_GE(single.height(), 16);
    const QImage with = orb.grab().toImage();
    const qreal dpr = with.devicePixelRatio();
    // The sample lies 3 px in from the badge's left edge at mid height, clear of the centred
    // digit. A grabbed image is measured in device pixels, so the logical position is multiplied
    // by the pixel ratio.
    const QPoint fill((single.left() + 3) * dpr, single.center().y() * dpr);
    EXPECT_EQ(with.pixelColor(fill), QColor(0xB0, 0x43, 0x2A));
    // The same pixel must not have the badge colour in the earlier picture, otherwise the check
    // above could pass on the orb's own paint.
    EXPECT_NE(without.pixelColor(fill), QColor(0xB0, 0x43, 0x2A));

    orb.setInputs({.count = 12, .badge = true});
    EXPECT_EQ(orb.badgeText(), QStringLiteral("9+"));
    EXPECT_GT(orb.badgeRect().width(), single.width()) << "two characters widen the badge";
    // The right edge stays at 42 when the text gets longer, so the extra width goes to the left.
    EXPECT_EQ(orb.badgeRect().right(), 42);
}

TEST(IconWithDot, DotStandsOutsideTheIconsCornerOnlyWhileSetAndFollowsTheIcon)
{
    QWidget host;
    host.resize(200, 100);
    auto *layout = new QHBoxLayout(&host);
    auto *icon = new frame::IconWithDot(
        new feedback::GlyphView(0xE364, 20, [](const QWidget *w) { return theme::appColorsOf(w).text; }));
    icon->setFixedSize(20, 20);
    layout->addWidget(icon, 0, Qt::AlignCenter);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    QWidget *dot = icon->dotView();
    ASSERT_NE(dot, nullptr);
    EXPECT_FALSE(dot->isVisible());

    icon->setDot(true);
    // The 6 px dot ends 2 px past the icon's right edge and starts 2 px above its top. For an icon
    // at x = 90 and 20 px wide, x is 90 + 20 + 2 - 6 = 106. It is a lambda because the icon's
    // position is read afresh after the resize.
    const auto expectedDot = [&] {
        const QRect box = icon->geometry();
        return QRect(box.x() + box.width() + 2 - 6, box.y() - 2, 6, 6);
    };
    EXPECT_TRUE(dot->isVisible());
    EXPECT_EQ(dot->parentWidget(), &host) << "drawn outside the icon, not cut off by it";
    EXPECT_EQ(dot->geometry(), expectedDot());
    const QImage shot = host.grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(QPointF(dot->geometry().center()).toPoint() * dpr), theme::appColorsOf(&host).text);

    const QPoint before = icon->pos();
    host.resize(320, 180);
    QApplication::processEvents();
    // If the icon had not moved, the comparison that follows would prove nothing, so the test
    // stops here.
    ASSERT_NE(icon->pos(), before);
    EXPECT_EQ(dot->geometry(), expectedDot());

    icon->setDot(false);
    EXPECT_FALSE(dot->isVisible());
    icon->setDot(true);
    icon->hide();
    // The dot is the icon's sibling, not its child, so Qt does not hide it together with the icon.
    // The icon has to pass its own hiding on.
    EXPECT_FALSE(dot->isVisible()) << "a hidden icon's dot goes with it";
}

TEST(ChatColumn, ChildAtMost640WideAtTheTopCentre)
{
    // At 1000 px the child keeps 640 and the remaining 360 is split evenly, which puts it at x =
    // 180. Up to 640 it takes the full width.
    const struct {
        int width;
        QRect child;
    } cases[] = {{400, {0, 0, 400, 300}}, {640, {0, 0, 640, 300}}, {1000, {180, 0, 640, 300}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        auto *list = new QWidget;
        // The expanding vertical policy is what makes this child fill the 300 px height. The
        // button further down has a fixed vertical policy and keeps its size hint.
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        frame::ChatColumn column(list);
        column.resize(c.width, 300);
        column.show();
        EXPECT_EQ(list->geometry(), c.child);
    }
    // Content of its own height stays at the top, not stretched.
    auto *card = new QPushButton(QStringLiteral("Ask"));
    frame::ChatColumn column(card);
    column.resize(900, 300);
    column.show();
    EXPECT_EQ(card->y(), 0);
    EXPECT_EQ(card->height(), card->sizeHint().height());
    EXPECT_EQ(card->width(), 640);
}

class AssistantSheetTest : public ::testing::Test {
protected:
    // Leaves each test with a sheet that is fully open in an active window. The close callback
    // only counts, so a request to close does not itself close the sheet, and one test can make
    // several requests in a row.
    AssistantSheetTest()
    {
        host.resize(400, 800);
        host.show();
        host.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
        panel = new QWidget;
        sheet = new frame::AssistantSheet(&host, panel, [this] { ++closeRequests; });
        {
            // Motion is reduced for the opening alone, so no slide is under way when a test
            // starts. The inner block ends the scope before the events are processed, and the
            // tests then run with motion on.
            toolkit::motion::ReducedMotionScope noMotion(true);
            sheet->setInputs({.open = true});
        }
        QApplication::processEvents();
    }
    // A vertical drag on the sheet: `steps` moves of `perStep` px, one every 20 ms, then
    // `restBefore` of stillness, then the release.
    void drag(double perStep, int steps, std::chrono::milliseconds restBefore = 0ms)
    {
        // On the card (its top is at 80 in the window), away from the panel's children.
        QPoint at(200, 320);
        QTest::mousePress(sheet->sheet(), Qt::LeftButton, {}, at);
        for (int i = 1; i <= steps; ++i) {
            // The clock moves on before each move event, so successive moves are 20 ms apart and
            // the drag speed is perStep / 0.020 px per second.
            time.advance(20ms);
            // Each position is worked out from the starting point, so rounding errors do not add
            // up over the steps.
            at.setY(320 + int(std::lround(perStep * i)));
            QTest::mouseMove(sheet->sheet(), at);
        }
        // Time passes here without a move event, so by the release the last movement is already
        // `restBefore` old.
        time.advance(restBefore);
        QTest::mouseRelease(sheet->sheet(), Qt::LeftButton, {}, at);
    }

    // Members are destroyed in reverse order, so the host goes first, while the fake clock and
    // this motion setting still exist.
    toolkit::motion::ReducedMotionScope motionOn{false};
    toolkit::time::FakeTime time;
    QWidget host;
    QWidget *panel = nullptr;
    frame::AssistantSheet *sheet = nullptr;
    int closeRequests = 0;
};

TEST_F(AssistantSheetTest, RemovedMidSlideItLeavesItsHostThenItsAnimationThenItsTicker)
{
    // Starting the slide first means the sheet is deleted with an animation under way, not at
    // rest.
    sheet->setInputs({.open = false}); // slides out, with motion on
    release_log::ReleaseLog log;
    // The fixture's pointer is cleared in the same step, so nothing can reach the deleted sheet
    // through it.
    delete std::exchange(sheet, nullptr);
    EXPECT_TRUE(log.follows({QStringLiteral("AssistantSheet"), {"host listener"}, {"animation controller"}, true}));
    host.resize(420, 800); // the host's events no longer reach the gone sheet
    QApplication::processEvents();
    EXPECT_EQ(closeRequests, 0);
}

TEST_F(AssistantSheetTest, OnlyADownwardFlingFasterThan300PxPerSecondCloses)
{
    const struct {
        const char *name;
        double pxPerSecond;
        std::chrono::milliseconds rest;
        int closes;
    } cases[] = {
        {"downward 250 px/s", 250, 0ms, 0},
        {"downward 350 px/s", 350, 0ms, 1},
        {"upward 600 px/s", -600, 0ms, 0},
        {"downward 600 px/s, then held still before letting go", 600, 60ms, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one sheet and one counter, so the count starts again for each.
        closeRequests = 0;
        // One step lasts 0.020 s, so 250 px/s becomes 5 px per step and 350 px/s becomes 7 px.
        // Over five steps that is 25 px against 35 px, both short drags, with the 300 px/s limit
        // between their speeds.
        drag(c.pxPerSecond * 0.020, 5, c.rest);
        EXPECT_EQ(closeRequests, c.closes);
    }
}

TEST_F(AssistantSheetTest, NinetyPercentOfTheWindowOnTheBottomEdgeAboveTheInset)
{
    EXPECT_EQ(sheet->geometry(), host.rect());
    // 90 % of 800 is 720, which leaves the top 80 px of the window to the dimmed page.
    EXPECT_EQ(sheet->sheet()->geometry(), QRect(0, 80, 400, 720));
    toolkit::motion::ReducedMotionScope noMotion(true);
    sheet->setInputs({.open = true, .bottomInset = 100});
    // The inset is taken off the sheet's height and its top stays put: 720 - 100 = 620.
    EXPECT_EQ(sheet->sheet()->geometry(), QRect(0, 80, 400, 620));
    host.resize(500, 1000);
    QApplication::processEvents();
    // The height follows the host: 90 % of 1000 is 900, less the inset of 100 gives 800, and the
    // top moves to 100.
    EXPECT_EQ(sheet->sheet()->geometry(), QRect(0, 100, 500, 800));
    // The panel lies under the handle: 12 px, the 4 px handle, then 8 px.
    EXPECT_EQ(panel->geometry().top(), 24);
}

TEST_F(AssistantSheetTest, TapOnTheDimmedPageAndEscapeAskToClose)
{
    // y = 40 lies above the card, whose top is at 80, so the click lands on the dimmed page.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(200, 40));
    EXPECT_EQ(closeRequests, 1);
    // The key presses below go to whichever widget has focus, so that widget must be the sheet or
    // something inside it.
    EXPECT_TRUE(sheet->isAncestorOf(QApplication::focusWidget()) || sheet->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(closeRequests, 1) << "Escape with a modifier is not a close";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(closeRequests, 2);
}

TEST_F(AssistantSheetTest, ClosingSlidesDownThenGetsOutOfTheWay)
{
    EXPECT_EQ(sheet->progress(), 1.0);
    EXPECT_EQ(host.childAt(200, 40), sheet) << "open, the dimmed page takes the tap";
    sheet->setInputs({.open = false});
    EXPECT_TRUE(sheet->isVisible()) << "still sliding down";
    // `childAt` skips widgets that let the mouse through, so it can return null here while the
    // sheet is still visible.
    EXPECT_EQ(host.childAt(200, 40), nullptr) << "sliding down, clicks reach the page";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sheet->isVisible(); }, 3000));
    EXPECT_EQ(sheet->progress(), 0.0);

    toolkit::motion::ReducedMotionScope noMotion(true);
    sheet->setInputs({.open = true});
    EXPECT_EQ(sheet->progress(), 1.0) << "reduced motion opens at once";
    sheet->setInputs({.open = false});
    EXPECT_FALSE(sheet->isVisible());
}

} // namespace
