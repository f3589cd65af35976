// The assistant's permission row: the current level's look, and the menu that reports a level only
// when it differs from the current one.

#include "app/components/menus/ui/action_permission_row.h"
#include "app/components/overlay/ui/overlay_stack.h"
#include "app/components/theme/ui/text_label.h"
#include "tests/app/components/menus/row_host.h"

#include "toolkit/router/motion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

using models::ActionPermissionLevel;

using menus_test::RowHost;

// Opens the menu by a click and picks the entry with this label; "" dismisses it.
QStringList pickLevel(menus::ActionPermissionMenu *menu, const QString &label)
{
    QTest::mouseClick(menu, Qt::LeftButton);
    QApplication::processEvents();
    QStringList shown;
    overlay::Surface *surface = menu->menu();
    if (!surface)
        return shown;
    QAbstractButton *chosen = nullptr;
    for (auto *entry : surface->findChildren<QAbstractButton *>()) {
        shown.append(entry->text());
        if (entry->text() == label)
            chosen = entry;
    }
    if (chosen)
        chosen->click();
    else
        surface->dismiss();
    QApplication::processEvents();
    return shown;
}

TEST(ActionPermissionRow, AChangeIsReportedOnceAndTheSameLevelOrADismissalReportsNothing)
{
    RowHost host;
    QList<ActionPermissionLevel> reported;
    auto *row = new menus::ActionPermissionRow(QStringLiteral("get_tasks"), QStringLiteral("Read tasks"),
                                               ActionPermissionLevel::ask,
                                               [&](ActionPermissionLevel level) { reported.append(level); });
    host.add(row);
    EXPECT_EQ(row->actionType(), QStringLiteral("get_tasks"));
    EXPECT_EQ(row->findChild<theme::TextLabel *>(QStringLiteral("actionPermissionLabel"))->text(),
              QStringLiteral("Read tasks"));
    EXPECT_EQ(pickLevel(row->menu(), QStringLiteral("Always deny")),
              (QStringList{"Ask each time", "Always allow", "Always deny"}));
    EXPECT_EQ(reported, QList<ActionPermissionLevel>{ActionPermissionLevel::alwaysDeny});
    EXPECT_EQ(row->menu()->level(), ActionPermissionLevel::ask) << "the owner gives the level back";

    row->setLevel(ActionPermissionLevel::alwaysDeny);
    pickLevel(row->menu(), QStringLiteral("Always deny"));
    pickLevel(row->menu(), QString());
    EXPECT_EQ(reported.size(), 1) << "the same level, then a dismissal";
    EXPECT_EQ(row->menu()->accessibleName(), QStringLiteral("Always deny"));
}

// Ask is drawn muted and lighter; a chosen level in the text colour and bold: the two faces differ.
TEST(ActionPermissionRow, AskLooksQuieterThanAChosenLevel)
{
    RowHost host;
    auto *ask = new menus::ActionPermissionMenu(ActionPermissionLevel::ask, {});
    auto *allow = new menus::ActionPermissionMenu(ActionPermissionLevel::alwaysAllow, {});
    host.add(ask);
    host.layout->insertWidget(1, allow);
    QApplication::processEvents();
    // The darkest ink of each face: the chosen level's is darker.
    const auto darkest = [](QWidget *w) {
        const QImage image = w->grab().toImage();
        int least = 255 * 3;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() > 200)
                    least = std::min(least, c.red() + c.green() + c.blue());
            }
        return least;
    };
    EXPECT_LT(darkest(allow), darkest(ask));
}

} // namespace
