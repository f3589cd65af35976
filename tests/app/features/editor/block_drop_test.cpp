// The end of a block drop in a note, over a stand-in editor that moves blocks the way the note
// editor's move of a dropped block does: the block leaves its place and comes right before the
// block that held the drop position, then one haptic confirms it; a failed move gives none.

#include "app/features/editor/state/block_drop.h"
#include "tests/support/event_loop.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using organize::DropAction;

// A flat list of sibling blocks under one parent; `dragged` is the block being moved.
struct StandInEditor {
    QStringList blocks;
    QString dragged;
    bool fail = false;

    QCoro::Task<> move(DropAction change)
    {
        if (fail)
            throw std::runtime_error("the transaction was refused");
        qsizetype position = 0;
        if (const auto *reorder = change.as<DropAction::Reorder>())
            position = reorder->index;
        else if (const auto *into = change.as<DropAction::MoveInto>())
            position = into->index;
        else
            co_return; // any other change moves nothing
        // The insertion place is taken before the removal and shifted back by it.
        const qsizetype from = blocks.indexOf(dragged);
        blocks.removeAt(from);
        blocks.insert(position > from ? position - 1 : position, dragged);
        co_return;
    }
};

struct Dropped {
    QStringList blocks;
    int haptics = 0;
    bool failed = false;
};

Dropped drop(QStringList blocks, const QString &dragged, qsizetype position, bool fail = false)
{
    StandInEditor editor{std::move(blocks), dragged, fail};
    Dropped result;
    try {
        testing_support::runTask(editor::onBlockDropped(
            DropAction{DropAction::Reorder{position}},
            [&editor](DropAction change) { return editor.move(std::move(change)); },
            [&result] { ++result.haptics; }));
    } catch (const std::exception &) {
        result.failed = true;
    }
    result.blocks = editor.blocks;
    return result;
}

TEST(BlockDrop, MovesTheBlockBeforeTheDropTargetAndConfirmsOnce)
{
    const QStringList five{"a", "b", "c", "d", "e"};
    // The fourth of five dropped on the first becomes the first.
    const Dropped first = drop(five, "d", 0);
    EXPECT_EQ(first.blocks, (QStringList{"d", "a", "b", "c", "e"}));
    EXPECT_EQ(first.haptics, 1);
    // The first of three dropped on the third lands between the second and the third.
    const Dropped between = drop({"a", "b", "c"}, "a", 2);
    EXPECT_EQ(between.blocks, (QStringList{"b", "a", "c"}));
    EXPECT_EQ(between.haptics, 1);
}

TEST(BlockDrop, AFailedMoveEndsWithItsFailureAndNoFeedback)
{
    const Dropped refused = drop({"a", "b", "c"}, "c", 0, true);
    EXPECT_TRUE(refused.failed);
    EXPECT_EQ(refused.haptics, 0);
    EXPECT_EQ(refused.blocks, (QStringList{"a", "b", "c"}));
}

} // namespace
