// The day navigator and its popup, and the deadline sheet, as a user drives them.

#include "app/components/display/ui/small_views.h"
#include "app/components/schedule/ui/day_navigator.h"
#include "app/components/schedule/ui/deadline_sheet.h"
#include "app/components/schedule/ui/glyph_button.h"
#include "app/components/schedule/ui/month_grid.h"
#include "toolkit/time/clock.h"

#include "tests/app/components/overlay/overlay_fixture.h"
#include "tests/support/event_loop.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace schedule;
using overlay_testing::HostWindow;

namespace {

// Runs the day navigator, its popup and the deadline sheet under a fixed clock and US English, so
// that labels such as "Mon, Jan 5" and the choice to show a year come out the same on each run.
// The navigator reports through callbacks, which the tests record in local variables. The sheet
// answers through a task, which is run after the test has acted on the open surface. Days are
// picked by activating a cell of the month grid, found by its date rather than by its position.
class NavigatorTest : public overlay_testing::OverlayTest {
protected:
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    toolkit::time::FakeTime m_time{toolkit::time::Timestamp::utc(2026, 1, 14, 12)};
};

} // namespace

TEST(JumpToDayPosition, OpensFortyLeftAndEightBelowTheButton)
{
    // The button spans x 500 to 528 and y 60 to 88. Left is 500 - 40 = 460 and top is 88 + 8 = 96.
    // The third value is the 472 from the button's right edge to the host's, plus 40, which makes
    // 512.
    const overlay::MenuPosition at = jumpToDayMenuPosition(QRectF(500, 60, 28, 28), QSizeF(1000, 700));
    EXPECT_EQ(at, (overlay::MenuPosition{460, 96, 1000 - 528 + 40, 0}));
}

TEST_F(NavigatorTest, ChipFollowsTheShownDayAndClearsOnce)
{
    int cleared = 0;
    // No shown day, so the chip starts hidden. The empty second argument is the callback for a
    // picked day, which this test does not need.
    DayNavigator navigator(std::nullopt, {}, [&] { ++cleared; });
    navigator.show();
    EXPECT_FALSE(navigator.chip()->isVisible());
    EXPECT_TRUE(navigator.jumpButton()->isVisible());
    EXPECT_EQ(navigator.jumpButton()->accessibleName(), QStringLiteral("Jump to a day"));
    navigator.setShownDate(LocalDate(2026, 1, 5));
    EXPECT_TRUE(navigator.chip()->isVisible());
    EXPECT_EQ(navigator.chip()->text(), QStringLiteral("Showing Mon, Jan 5"));
    // The clock stands in 2026, so a day in 2025 gets its year while 5 January 2026 above does
    // not.
    navigator.setShownDate(LocalDate(2025, 12, 30));
    EXPECT_EQ(navigator.chip()->text(), QStringLiteral("Showing Tue, Dec 30, 2025"));
    QTest::mouseClick(navigator.chip(), Qt::LeftButton);
    EXPECT_EQ(cleared, 1);
}

TEST_F(NavigatorTest, PopupOpensUnderTheButtonAndReportsThePickedDayBeforeClosing)
{
    HostWindow host;
    std::vector<LocalDate> picked;
    // Written inside the pick callback, as the popup's state at that moment cannot be told
    // afterwards.
    bool closedWhenPicked = false;
    // Declared before it is created because the callback refers to the variable; by the time a day
    // is picked it holds the navigator.
    DayNavigator *navigator = nullptr;
    navigator = new DayNavigator(std::nullopt, [&](const LocalDate &day) {
        picked.push_back(day);
        closedWhenPicked = navigator->popup() == nullptr || !navigator->popup()->isOpen();
    }, {}, host.window.get());
    // Room on both sides, so the popup opens where the position puts it.
    auto *row = new QHBoxLayout;
    // The popup opens 40 to the left of the button, so the row needs at least that much room on
    // its left.
    row->setContentsMargins(200, 0, 0, 0);
    row->addWidget(navigator);
    row->addStretch(1);
    static_cast<QVBoxLayout *>(host.window->layout())->insertLayout(0, row);
    // Lets the new layout take effect before positions are read.
    testing_support::processEvents();

    QTest::mouseClick(navigator->jumpButton(), Qt::LeftButton);
    overlay::Surface *popup = navigator->popup();
    ASSERT_NE(popup, nullptr);
    popup->relayout();
    // Mapped into window coordinates, so that it can be compared with the popup's card.
    const QRect button(navigator->jumpButton()->mapTo(host.window.get(), QPoint(0, 0)), navigator->jumpButton()->size());
    // `QRect::bottom()` is the last row inside the rectangle, so one is added to reach the edge
    // before the gap of 8.
    EXPECT_EQ(popup->restingCardGeometry().topLeft(), QPoint(button.left() - 40, button.bottom() + 1 + 8));
    auto *grid = popup->findChild<MonthGrid *>(QStringLiteral("monthGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->selectedDate(), std::nullopt);
    grid->cellFor({2026, 1, 20})->activate();
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], LocalDate(2026, 1, 20));
    // The pick is reported while the popup is still open; the next line shows that it closes right
    // after.
    EXPECT_FALSE(closedWhenPicked);
    EXPECT_TRUE(host.surfaces().isEmpty());

    // The close button and Escape choose nothing.
    QTest::mouseClick(navigator->jumpButton(), Qt::LeftButton);
    // The popup is asked for again, since the first one was closed by the pick and this is a new
    // opening.
    QTest::mouseClick(navigator->popup()->findChild<QWidget *>(QStringLiteral("jumpToDayClose")), Qt::LeftButton);
    QTest::mouseClick(navigator->jumpButton(), Qt::LeftButton);
    host.pressEscape();
    EXPECT_TRUE(host.surfaces().isEmpty());
    // Still the one pick from before: neither way of closing reported a day.
    EXPECT_EQ(picked.size(), 1u);
}

TEST_F(NavigatorTest, DeadlineSheetPicksClearsOrGivesNothing)
{
    struct Case {
        const char *name;
        std::optional<LocalDate> deadline;
        std::function<void(overlay::Surface *)> act;
        std::optional<DeadlinePick> expected;
        // Whether the sheet has a Clear button, which it does when there is a deadline to clear.
        bool offersClear;
    };
    // Three outcomes must stay apart: a picked day, a cleared deadline (an answer without a day)
    // and a dismissed sheet (no answer at all). Choosing the day that is already the deadline
    // still counts as a pick.
    const Case cases[] = {
        {"a day", std::nullopt,
         [](overlay::Surface *s) { s->findChild<MonthGrid *>(QStringLiteral("monthGrid"))->cellFor({2026, 1, 22})->activate(); },
         DeadlinePick{DeadlinePickerAction::selected, LocalDate(2026, 1, 22)}, false},
        {"the day that is already the deadline", LocalDate(2026, 1, 16),
         [](overlay::Surface *s) { s->findChild<MonthGrid *>(QStringLiteral("monthGrid"))->cellFor({2026, 1, 16})->activate(); },
         DeadlinePick{DeadlinePickerAction::selected, LocalDate(2026, 1, 16)}, true},
        {"Clear", LocalDate(2026, 1, 16),
         [](overlay::Surface *s) {
             QTest::mouseClick(s->findChild<QWidget *>(QStringLiteral("deadlineClear")), Qt::LeftButton);
         },
         DeadlinePick{DeadlinePickerAction::cleared, std::nullopt}, true},
        {"dismissed", LocalDate(2026, 1, 16), [](overlay::Surface *s) { s->dismiss(); }, std::nullopt, true},
    };
    for (const Case &c : cases) {
        HostWindow host;
        QCoro::Task<std::optional<DeadlinePick>> picking = showDeadlineSheet(host.field, QRectF(100, 100, 60, 20), c.deadline);
        overlay::Surface *surface = host.stack()->top();
        ASSERT_NE(surface, nullptr) << c.name;
        // Checks that the button exists at all, so a hidden one would count as offered.
        EXPECT_EQ(surface->findChild<QWidget *>(QStringLiteral("deadlineClear")) != nullptr, c.offersClear) << c.name;
        c.act(surface);
        EXPECT_EQ(testing_support::runTask(std::move(picking)), c.expected) << c.name;
    }
}
