#pragma once
// Checks both note screens share: where their page header stands against the list's column.

#include "app/features/task_lists/ui/task_list_view.h"

#include <gtest/gtest.h>

#include <QWidget>

namespace notes_test {

// The header stands over the list's column of cards: from its left edge, no wider than it.
inline void expectHeaderOverColumn(QWidget *screen, QWidget *header, task_lists::TaskListView &list)
{
    int row = -1;
    for (int i = 0; i < list.items().size() && row < 0; ++i)
        if (list.items()[i].note)
            row = i;
    ASSERT_GE(row, 0) << "a note card to measure the column by";
    const QRect column = list.itemRect(row).translated(list.viewport()->mapTo(screen, QPoint()));
    const QRect shown(header->mapTo(screen, QPoint()), header->size());
    EXPECT_EQ(shown.left(), column.left());
    EXPECT_LE(shown.right(), list.mapTo(screen, QPoint(list.width() - 1, 0)).x());
    EXPECT_LE(shown.width(), 720);
}

} // namespace notes_test
