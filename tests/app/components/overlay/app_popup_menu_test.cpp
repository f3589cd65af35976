// The application's pop-up menu at a point, and the count phrases.

#include "app/components/overlay/state/count_phrase.h"
#include "app/components/overlay/ui/app_popup_menu.h"
#include "app/components/overlay/ui/surface_card.h"
#include "tests/app/components/overlay/overlay_fixture.h"
#include "tests/support/event_loop.h"

#include <QAbstractButton>

namespace {

using overlay::PopupMenuItem;
using overlay_testing::HostWindow;
using overlay_testing::OverlayTest;

// One plain row, one disabled by its third field, and one with a colour of its own. Values differ
// from labels in case or wording, so a test can tell which of them came back.
QList<PopupMenuItem> items()
{
    return {{QStringLiteral("rename"), QStringLiteral("Rename")},
            {QStringLiteral("off"), QStringLiteral("Unavailable"), false},
            {QStringLiteral("delete"), QStringLiteral("Delete"), true, QChar(), QColor(0xB0432A)}};
}

// Finds a row by its accessible name, disabled rows included; null if there is none.
QAbstractButton *row(overlay::Surface *menu, const QString &label)
{
    for (auto *button : menu->findChildren<QAbstractButton *>())
        if (button->accessibleName() == label)
            return button;
    return nullptr;
}

TEST_F(OverlayTest, PopupMenuGivesTheChosenValue)
{
    HostWindow host;
    // The point goes out to global coordinates and back, as a caller with a mouse position would
    // pass it. In the 1000 by 700 window, (50, 60) lies 950 from the right and 640 from the
    // bottom, which leaves an anchor with no width or height.
    QCoro::Task<std::optional<QVariant>> choosing = overlay::showAppPopupMenu(
        host.window.get(), items(),
        overlay::anchorRectOf(host.window.get(), host.window->mapToGlobal(QPointF(50, 60))));
    ASSERT_EQ(host.surfaces().size(), 1);
    overlay::Surface *menu = host.surfaces().front();
    // It opens at the point, on the popover card with a border.
    EXPECT_EQ(menu->popoverLayout().anchor, QRectF(50, 60, 0, 0));
    // card() gives a more general type, so the cast both checks which card is used and opens the
    // way to its look.
    auto *card = dynamic_cast<overlay::SurfaceCard *>(menu->card());
    ASSERT_NE(card, nullptr);
    EXPECT_NE(card->look().border.alpha(), 0);
    ASSERT_NE(row(menu, "Unavailable"), nullptr);
    EXPECT_FALSE(row(menu, "Unavailable")->isEnabled());
    // The choice is made before the task is run; the result must be kept for whoever awaits it
    // later.
    QTest::mouseClick(row(menu, "Delete"), Qt::LeftButton);
    const std::optional<QVariant> chosen = testing_support::runTask(std::move(choosing));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->toString(), QStringLiteral("delete"));
}

TEST_F(OverlayTest, ADismissedPopupMenuGivesNone)
{
    HostWindow host;
    // The last argument selects the form with neither fill nor border, both seen below as an alpha
    // of 0.
    QCoro::Task<std::optional<QVariant>> choosing =
        overlay::showAppPopupMenu(host.window.get(), items(), {10, 10, 0, 0}, true);
    ASSERT_EQ(host.surfaces().size(), 1);
    auto *card = dynamic_cast<overlay::SurfaceCard *>(host.surfaces().front()->card());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->look().fill.alpha(), 0); // the transparent form
    EXPECT_EQ(card->look().border.alpha(), 0);
    host.pressEscape();
    EXPECT_EQ(testing_support::runTask(std::move(choosing)), std::nullopt);
}

// The position holds distances from left, top, right and bottom, not a size: in 800 by 600, the
// point (100, 150) gives 800 - 100 = 700 and 600 - 150 = 450.
TEST_F(OverlayTest, AnchorRectOfMeasuresFromEachEdgeOfTheOverlay)
{
    HostWindow host({800, 600});
    const overlay::MenuPosition at =
        overlay::anchorRectOf(host.window.get(), host.window->mapToGlobal(QPointF(100, 150)));
    EXPECT_EQ(at, (overlay::MenuPosition{100, 150, 700, 450}));
}

TEST(Pluralize, UsesTheSingularOnlyForOne)
{
    struct Case {
        qint64 count;
        std::optional<QString> plural;
        const char *expected;
    };
    // Zero and minus one take the plural. Without a given plural an "s" is added, and a given
    // plural is ignored for a count of one.
    const Case cases[] = {
        {1, std::nullopt, "1 task"},
        {0, std::nullopt, "0 tasks"},
        {3, std::nullopt, "3 tasks"},
        {-1, std::nullopt, "-1 tasks"},
        {1, QStringLiteral("people"), "1 task"},
        {0, QStringLiteral("people"), "0 people"},
        {2, QStringLiteral("people"), "2 people"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(overlay::pluralize(c.count, QStringLiteral("task"), c.plural),
                  QString::fromLatin1(c.expected))
            << c.count;
}

TEST(FormatCount, GroupsThousandsAndTakesTheSingularOnlyForOne)
{
    struct Case {
        qint64 count;
        std::optional<QString> plural;
        const char *expected;
    };
    // The sign stays outside the grouping, so -1000 becomes "-1,000", and the choice between
    // singular and plural follows the same rule as in pluralize.
    const Case cases[] = {
        {1, std::nullopt, "1 item"},
        {2, std::nullopt, "2 items"},
        {0, std::nullopt, "0 items"},
        {1204, std::nullopt, "1,204 items"},
        {-1000, std::nullopt, "-1,000 items"},
        {1000000, QStringLiteral("people"), "1,000,000 people"},
        {1, QStringLiteral("people"), "1 item"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(overlay::formatCount(c.count, QStringLiteral("item"), c.plural), QString::fromLatin1(c.expected))
            << c.count;
}

} // namespace
