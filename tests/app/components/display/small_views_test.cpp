// The small display views: what each shows and reads out for its inputs, and where the window
// fraction box puts its content.

#include "app/components/display/ui/small_views.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

using namespace display;

TEST(CountLabel, GroupsThousandsAndReadsTheCountWithItsNoun)
{
    // Without a plural of its own the noun takes an "s", except for a count of exactly 1. A given
    // plural is used as it stands.
    struct Case {
        qint64 count;
        std::optional<QString> plural;
        const char *shown;
        const char *spoken;
    };
    // The shown text groups the digits and the spoken one does not: -1500 is drawn as "-1,500" and
    // read as "-1500 tasks". Zero takes the plural.
    const Case cases[] = {
        {1234567, std::nullopt, "1,234,567", "1234567 tasks"},
        {1, std::nullopt, "1", "1 task"},
        {0, std::nullopt, "0", "0 tasks"},
        {-1500, std::nullopt, "-1,500", "-1500 tasks"},
        {3, QStringLiteral("taskies"), "3", "3 taskies"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        const CountLabel label(c.count, QStringLiteral("task"), c.plural);
        EXPECT_EQ(label.text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(label.accessibleName(), QString::fromLatin1(c.spoken));
    }
}

TEST(CountLabel, KeepsItsWidthWhileOnlyDigitsChange)
{
    // Both numbers have four digits, but in many fonts a 1 is narrower than an 8. Equal widths
    // mean that the label's size does not depend on which digits it holds, so a running count does
    // not shift its neighbours.
    CountLabel label(1111, QStringLiteral("note"));
    const int width = label.sizeHint().width();
    label.setCount(8888);
    EXPECT_EQ(label.sizeHint().width(), width);
    // setCount() has to renew the spoken name along with the text.
    EXPECT_EQ(label.accessibleName(), QStringLiteral("8888 notes"));
}

TEST(NoticeBanner, TheMessageTakesTheWholeWidthWithoutAnAction)
{
    // The layout makes both banners children of the window, which deletes them when the test ends.
    // The positions below mean something only once the window is shown and laid out.
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *plain = new NoticeBanner(U'\ue002', QStringLiteral("Paused after 3 tool steps"));
    int continued = 0;
    auto *acting = new NoticeBanner(U'\ue002', QStringLiteral("Paused after 3 tool steps"),
                                    NoticeBanner::Action{QStringLiteral("Continue"), [&continued] { ++continued; }});
    layout->addWidget(plain);
    layout->addWidget(acting);
    window.resize(480, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    EXPECT_EQ(plain->actionButton(), nullptr);
    // Stops the test here if there is no button, since its geometry is read below.
    ASSERT_NE(acting->actionButton(), nullptr);
    // Icon 18 and gap 10 after 12 px of padding; without an action the text runs to the padding.
    EXPECT_EQ(plain->messageRect().left(), 40);
    // QRect::right() is the last column inside the rectangle, left + width - 1, so 1 is added to
    // get the edge. The text then ends exactly 12 px before the banner's side.
    EXPECT_EQ(plain->messageRect().right() + 1, plain->width() - 12);
    // With an action the text has to end before the button, and the button takes over the place 12
    // px from the side.
    EXPECT_LT(acting->messageRect().right(), acting->actionButton()->geometry().left());
    EXPECT_EQ(acting->actionButton()->geometry().right() + 1, acting->width() - 12);

    QTest::mouseClick(acting->actionButton(), Qt::LeftButton);
    EXPECT_EQ(continued, 1);
}

TEST(NoticeBanner, OuterSpacingSurroundsTheBox)
{
    // The margins are 8 above and 16 below, which make the 24 px of difference. Left and right are
    // zero, so the text wraps at the same width in both banners and the heights can be compared.
    const NoticeBanner banner(U'\ue002', QStringLiteral("Note"), std::nullopt, QMargins(0, 8, 0, 16));
    const NoticeBanner bare(U'\ue002', QStringLiteral("Note"));
    EXPECT_EQ(banner.heightForWidth(300), bare.heightForWidth(300) + 24);
}

TEST(DayChip, TooltipNamesTheDayAndTheTapReachesTheCallback)
{
    int taps = 0;
    QWidget window;
    auto *chip = new DayChip(toolkit::time::LocalDate(2026, 12, 17), [&taps] { ++taps; }, true, nullptr, &window);
    window.resize(700, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The tooltip gives day and month without the year, although the date is in 2026.
    EXPECT_EQ(chip->tooltip(), QStringLiteral("17 December"));
    EXPECT_TRUE(chip->isSelected());
    // 28 px high on a regular window.
    EXPECT_EQ(chip->sizeHint().height(), 28);
    QTest::mouseClick(chip, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(taps, 1);
}

TEST(IconChipButton, TheLabelIsItsNameAndTapRunsTheCallback)
{
    int taps = 0;
    QWidget window;
    auto *button = new IconChipButton(U'\ue8b5', QStringLiteral("Add time"), [&taps] { ++taps; }, 16, Qt::red, &window);
    // No layout manages this button, so it has to be given its size by hand before it is clicked.
    button->resize(button->sizeHint());
    window.resize(300, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Add time"));
    // One activation comes from the keyboard and one from the mouse, so a total of 2 needs both
    // ways to work, each running the callback once.
    QTest::keyClick(button, Qt::Key_Space);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(taps, 2);
}

TEST(FaintRule, DrawsItsColourAtHalfOpacity)
{
    FaintRule rule(QColor(0, 0, 0));
    rule.resize(20, 1);
    QImage image(20, 1, QImage::Format_ARGB32_Premultiplied);
    // Black at half opacity over white gives a grey of about 127.5, hence 128 with a tolerance of
    // 2 for rounding. The image must be filled first, because the rule is blended with what is
    // already there.
    image.fill(Qt::white);
    // The flags leave out DrawWindowBackground, so the widget's own background does not cover the
    // white.
    rule.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_NEAR(qGray(image.pixel(10, 0)), 128, 2);
}

TEST(WindowFractionBox, ContentFollowsTheWindowsWidth)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    // Without margins the box is as wide as the window, so the expected widths follow from the
    // window's width directly.
    layout->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    content->setMinimumHeight(40);
    auto *box = new WindowFractionBox(content);
    layout->addWidget(box);
    window.resize(1000, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Lets pending layout events run before the width is read. The same is needed after the resize
    // below.
    QApplication::processEvents();
    // The content takes 55 % of the window: 550 of 1000 here, and 330 of 600 after the resize.
    EXPECT_EQ(content->width(), 550);

    window.resize(600, 300);
    QApplication::processEvents();
    EXPECT_EQ(content->width(), 330);
    // The width left over lies on the right, as the content starts at the box's left edge.
    EXPECT_EQ(content->x(), 0);
}

} // namespace
