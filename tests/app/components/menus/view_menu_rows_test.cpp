// The rows of the view menus: the show-completed row as one target, its count and the labelled
// dropdown.

#include "app/components/interaction/state/haptics.h"
#include "app/components/menus/ui/labeled_dropdown_row.h"
#include "app/components/menus/ui/show_completed_row.h"
#include "app/components/theme/ui/switch_widget.h"
#include "app/components/theme/ui/text_label.h"
#include "tests/app/components/menus/row_host.h"

#include "toolkit/router/motion.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>
#include <gtest/gtest.h>

#include <memory>

namespace {

using menus_test::RowHost;

// A click on the switch must reach the row's handler one time only. If the switch and the row
// around it both acted on it, the list would read true, false and the comparison after the first
// click would fail.
TEST(ShowCompletedRow, ClickingTheSwitchTogglesOnce)
{
    RowHost host;
    QList<bool> reported;
    // Declared ahead of the handler because the handler captures it by reference; it is assigned
    // before any click can call the handler.
    menus::ShowCompletedRow *row = nullptr;
    // The caller keeps the flag and gives it back, as a view menu does.
    std::function<void(bool)> onChange = [&](bool next) {
        reported.append(next);
        // The handler passes itself on with the new flag, so the row stays wired for the second
        // click. That is why it is a named std::function: a lambda held by auto could not refer to
        // itself.
        row->setInputs({next, onChange, std::nullopt, nullptr});
    };
    row = new menus::ShowCompletedRow({false, onChange});
    host.add(row);
    theme::Switch *toggle = row->toggle();
    host.clickAt(toggle, toggle->rect().center());
    EXPECT_EQ(reported, QList<bool>{true});
    EXPECT_TRUE(toggle->isChecked());
    // Anywhere else on the row too.
    host.clickAt(row, QPoint(4, row->height() / 2));
    // The second click starts from the true handed back above, so it reports false.
    EXPECT_EQ(reported, (QList<bool>{true, false}));
}

TEST(ShowCompletedRow, CountOnlyAboveZero)
{
    menus::ShowCompletedRow row({false, {}, 0});
    // The row is not shown yet, so isVisible() would be false for any count; isHidden() tells the
    // label's own state.
    EXPECT_TRUE(row.countLabel()->isHidden());
    row.setInputs({false, {}, 3});
    EXPECT_FALSE(row.countLabel()->isHidden());
    EXPECT_EQ(row.countLabel()->text(), QStringLiteral("3"));
    EXPECT_GE(row.sizeHint().height(), 36);

    // As narrow as a menu makes it, the count still stands apart from the label.
    row.resize(row.sizeHint());
    row.show();
    // The positions read below are only valid once the layout has run for the shown row.
    QApplication::processEvents();
    const QLabel *label = nullptr;
    for (const QLabel *candidate : row.findChildren<QLabel *>())
        if (candidate->text() == QStringLiteral("Show completed"))
            label = candidate;
    ASSERT_TRUE(label);
    const QLabel *count = row.countLabel();
    const int labelEnd = label->mapTo(&row, QPoint(label->width(), 0)).x();
    // The count's left margin is part of the gap: with a label ending at x 120 and a count
    // starting there with a margin of 8, the distance is 8.
    const int countStart = count->mapTo(&row, QPoint(count->contentsMargins().left(), 0)).x();
    EXPECT_GE(countStart - labelEnd, 4);
}

enum class Pick { low, medium, high };

TEST(LabeledDropdownRow, PickReportsTheOptionAndLongLabelsWrapToTwoLines)
{
    RowHost host;
    QList<Pick> reported;
    int clicks = 0;
    // Counts every feedback given while it is in scope, so opening the box and picking an option
    // must give one between them.
    interaction::haptics::ScopedSink sink([&clicks](interaction::haptics::Feedback) { ++clicks; });
    const QString longLabel = QStringLiteral("A priority label far too long to fit on a single line of this "
                                             "narrow dropdown menu, nor on two of them either");
    auto *row = new menus::LabeledDropdownRow<Pick>({QStringLiteral("Priority"),
                                                     Pick::medium,
                                                     {Pick::low, Pick::medium, Pick::high},
                                                     [&longLabel](Pick p) {
                                                         return p == Pick::high ? longLabel : QStringLiteral("Short");
                                                     },
                                                     {},
                                                     [&reported](Pick p) { reported.append(p); }});
    host.add(row);
    QTest::mouseClick(row->box(), Qt::LeftButton);
    ASSERT_NE(row->menu(), nullptr);
    // Items come in the order they were created, so index 2 is the third option, high, the one
    // with the long label.
    const auto items = row->menu()->findChildren<interaction::Pressable *>(QStringLiteral("dropdownItem"));
    ASSERT_EQ(items.size(), 3);
    QApplication::processEvents();
    auto *label = items.at(2)->findChild<theme::TextLabel *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->maxLines(), 2);
    // Together with the limit of two lines this shows that the label wraps first and is cut off
    // only after that.
    EXPECT_TRUE(label->isElided());
    QTest::mouseClick(items.at(2), Qt::LeftButton);
    EXPECT_EQ(reported, QList<Pick>{Pick::high});
    EXPECT_EQ(clicks, 1);
}

} // namespace
