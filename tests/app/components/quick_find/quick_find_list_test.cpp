// The painted quick-find list: one delegate at one row height for both kinds of row, hover from
// the view's mouse tracking reported to the row, taps run the row's action, and the highlighted
// row's sunken fill whether or not the pointer is over it.

#include "app/components/quick_find/ui/highlighted_match_text.h"
#include "app/components/quick_find/ui/quick_find_list.h"
#include "app/components/quick_find/ui/quick_find_row_delegate.h"
#include "app/components/theme/ui/app_colors.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using quick_find::CommandRow;
using quick_find::QuickFindList;
using quick_find::QuickFindRow;
using quick_find::SearchResultRow;

// Puts a real list widget in a shown window, drives it with synthetic mouse events and reads back
// what its rows reported. The stage fills the list with one command row and thirty search rows
// whose callbacks append to `taps` and `hovers`, so a test sends input to the viewport and then
// inspects those two lists. Points come from the list's own row rectangles, which keeps the tests
// independent of pixel positions. The callbacks capture the stage's address, so a stage must stay
// where it was built. The window is the list's parent and deletes it.
struct ListStage {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QuickFindList *list = new QuickFindList(window.get());
    QList<QString> taps;
    QList<std::pair<QString, QPoint>> hovers;

    ListStage()
    {
        QList<QuickFindRow> rows;
        rows.append(CommandRow{0xE047, std::nullopt, QStringLiteral("Create task"), std::nullopt,
                               [this] { taps.append(QStringLiteral("create")); },
                               [this](QPoint at) { hovers.append({QStringLiteral("create"), at}); }});
        for (int i = 0; i < 30; ++i) {
            models::SearchResult hit;
            hit.id = QString::number(i);
            hit.entityType = QStringLiteral("note");
            hit.name = QStringLiteral("Meeting notes %1").arg(i);
            // The callbacks report the id, not the title. With the command at row 0, row n reports
            // n - 1: row 1 gives "0" and row 2 gives "1".
            const QString name = hit.id;
            rows.append(SearchResultRow{hit, std::nullopt, std::nullopt, [this, name] { taps.append(name); },
                                        [this, name](QPoint at) { hovers.append({name, at}); }});
        }
        list->setRows(rows);
        list->setQuery(QStringLiteral("notes"));
        list->setGeometry(0, 0, 400, 300);
        window->resize(400, 300);
        window->show();
        // Mouse events and grabs need a window that is really on screen. A fatal assertion cannot
        // be used in a constructor, hence EXPECT.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // In viewport coordinates, so events must be sent to the viewport, not to the list.
    QPoint centreOf(int row) const { return list->rowRect(row).center(); }
};

TEST(QuickFindList, OneFixedRowHeightForBothKinds)
{
    ListStage stage;
    EXPECT_TRUE(stage.list->uniformItemSizes());
    EXPECT_EQ(stage.list->rowRect(0).height(), quick_find::QuickFindRowDelegate::kRowHeight);
    EXPECT_EQ(stage.list->rowRect(1).height(), quick_find::QuickFindRowDelegate::kRowHeight);
    // The tester stays attached while the rows are emptied below, so that reset is checked for
    // consistent model signals too. Fatal mode aborts on the first inconsistency.
    QAbstractItemModelTester tester(&stage.list->rowModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    stage.list->setRows({});
    EXPECT_EQ(stage.list->rowModel().rowCount(), 0);
}

TEST(QuickFindList, HoverIsReportedOnEnterAndEveryMoveAndClearedOnLeave)
{
    ListStage stage;
    QWidget *viewport = stage.list->viewport();
    QTest::mouseMove(viewport, stage.centreOf(1));
    ASSERT_EQ(stage.list->hoveredRow(), 1);
    // Fatal, because the next lines index into the list.
    ASSERT_EQ(stage.hovers.size(), 1);
    EXPECT_EQ(stage.hovers.at(0).first, QStringLiteral("0"));
    // The row gets the pointer's position in global coordinates, not in those of the viewport.
    EXPECT_EQ(stage.hovers.at(0).second, viewport->mapToGlobal(stage.centreOf(1)));

    QTest::mouseMove(viewport, stage.centreOf(1) + QPoint(10, 0));
    EXPECT_EQ(stage.hovers.size(), 2) << "every move over the row is reported";

    QTest::mouseMove(viewport, stage.centreOf(0));
    EXPECT_EQ(stage.list->hoveredRow(), 0);
    EXPECT_EQ(stage.hovers.last().first, QStringLiteral("create"));

    // Delivered synchronously, so the hover is already cleared when the next line reads it; -1
    // stands for no row.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    EXPECT_EQ(stage.list->hoveredRow(), -1);
}

TEST(QuickFindList, AClickRunsThatRowsTap)
{
    ListStage stage;
    QTest::mouseClick(stage.list->viewport(), Qt::LeftButton, {}, stage.centreOf(2));
    QTest::mouseClick(stage.list->viewport(), Qt::LeftButton, {}, stage.centreOf(0));
    EXPECT_EQ(stage.taps, (QList<QString>{QStringLiteral("1"), QStringLiteral("create")}));
    // The right button must add nothing: the count stays at the two left clicks above.
    QTest::mouseClick(stage.list->viewport(), Qt::RightButton, {}, stage.centreOf(3));
    EXPECT_EQ(stage.taps.size(), 2);
}

TEST(QuickFindList, HighlightedRowIsSunkenWhetherOrNotHovered)
{
    ListStage stage;
    const theme::AppColors colors = theme::appColorsOf(stage.list);
    // Left of the icon, inside the row's rounded frame.
    const auto fillAt = [&](int row) {
        const QImage shot = stage.list->viewport()->grab().toImage();
        const QRect rect = stage.list->rowRect(row);
        return shot.pixelColor(rect.left() + 6, rect.center().y());
    };
    // Taken before the highlight is set, as the baseline the sunken fill must differ from.
    const QColor plain = fillAt(3);
    stage.list->setHighlighted(3);
    QApplication::processEvents();
    // Comparing `rgb()` leaves out alpha and the way each QColor stores its value.
    EXPECT_EQ(fillAt(3).rgb(), colors.backgroundSunken.rgb());
    EXPECT_NE(fillAt(3), plain);

    QTest::mouseMove(stage.list->viewport(), stage.centreOf(3));
    EXPECT_EQ(fillAt(3).rgb(), colors.backgroundSunken.rgb()) << "hovering keeps the highlight's fill";
    QTest::mouseMove(stage.list->viewport(), stage.centreOf(5));
    // Neither row is highlighted, so the hover on row 5 is what sets them apart.
    EXPECT_NE(fillAt(5), fillAt(6)) << "a hovered row gets the faint fill";
    EXPECT_EQ(stage.list->currentIndex().row(), 3) << "assistive tools read the highlight as current";
}

TEST(QuickFindList, LongTitlesEndInAnEllipsisAndKeepTheirMatches)
{
    const quick_find::HighlightedMatchText text{QStringLiteral("Quarterly planning notes for the whole team"),
                                                QStringLiteral("planning"), theme::TextStyle{14, 400, 0.25, 1.43, {}}};
    const QString shown = text.shownText(120);
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Without its last character, the ellipsis, the shown text must be a plain prefix of the
    // title, so nothing is cut from the start or middle.
    EXPECT_TRUE(text.text.startsWith(shown.chopped(1)));
    // With ample width the title comes back whole, with no ellipsis.
    EXPECT_EQ(text.shownText(2000), text.text);
}

} // namespace
