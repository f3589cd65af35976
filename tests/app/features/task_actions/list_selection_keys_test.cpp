// A list's selection keys over the selection unit: modifier clicks start, extend and toggle the
// selection; Escape clears it and then passes on.

#include "app/features/tasks/state/list_selection.h"
#include "app/features/task_actions/ui/list_selection_keys.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Five rows of 20 pixels each fill the list's height of 100.
const QStringList kRowIds{"a", "b", "c", "d", "e"};

// A bare widget plays the list, with the row lookup and the id order given as functions. The
// container is declared before the window, so the widgets and the key handling attached to them
// are destroyed while it still exists.
struct SelectingList {
    toolkit::state::Container container;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Owned by the window as its child, so it needs no delete of its own.
    QWidget *list = new QWidget(window.get());

    SelectingList()
    {
        // The geometry must fit the lookup below, which divides y by 20: y 0 to 19 is "a" and y 80
        // to 99 is "e".
        list->setGeometry(0, 0, 300, 100);
        list->setFocusPolicy(Qt::StrongFocus);
        new task_actions::ListSelectionKeys(
            list, container,
            {QStringLiteral("inbox"), QStringLiteral("task"),
             [](QPoint p) { return p.y() / 20 < kRowIds.size() ? kRowIds[p.y() / 20] : QString(); },
             [] { return kRowIds; }, [] { return false; }, nullptr});
        window->resize(300, 100);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The Escape key only reaches the list if it has the focus, which needs the window shown
        // first.
        list->setFocus();
    }
    // Clicks the middle of the row: row 3 gives y = 70, and 70 / 20 is 3, hence "d". The flush
    // then delivers the change before the caller reads it.
    void click(int row, Qt::KeyboardModifiers held)
    {
        QTest::mouseClick(list, Qt::LeftButton, held, QPoint(10, row * 20 + 10));
        container.flush();
    }
    // None means the list is not in selection mode at all, which differs from an empty set, a mode
    // with nothing selected.
    [[nodiscard]] std::optional<QSet<QString>> selected()
    {
        const auto selections = container.read(tasks::listSelectionProvider);
        const auto it = selections.find(QStringLiteral("inbox"));
        if (it == selections.end())
            return std::nullopt;
        return it->second.ids;
    }
};

TEST(ListSelectionKeys, ShiftExtendsOtherModifiersToggleAndEscapeClears)
{
    SelectingList list;
    list.click(1, Qt::NoModifier); // a plain click is the row's own
    EXPECT_EQ(list.selected(), std::nullopt);

    list.click(1, Qt::ControlModifier);
    EXPECT_EQ(list.selected(), QSet<QString>({"b"}));
    // The range runs from the last toggled row, 1, to row 3 with both ends included.
    list.click(3, Qt::ShiftModifier);
    EXPECT_EQ(list.selected(), QSet<QString>({"b", "c", "d"}));
    list.click(2, Qt::MetaModifier);
    EXPECT_EQ(list.selected(), QSet<QString>({"b", "d"}));

    QTest::keyClick(list.list, Qt::Key_Escape);
    list.container.flush();
    EXPECT_EQ(list.selected(), std::nullopt);

    // Outside selection mode Escape has no action; a shift click starts a selection.
    QTest::keyClick(list.list, Qt::Key_Escape);
    list.click(4, Qt::ShiftModifier);
    EXPECT_EQ(list.selected(), QSet<QString>({"e"}));
}

} // namespace
