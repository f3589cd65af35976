/*
 * Runs the move to its end, then the optional haptic; arguments are taken by value to outlive the
 * suspension.
 */
#include "app/features/editor/state/block_drop.h"

namespace editor {

QCoro::Task<> onBlockDropped(organize::DropAction change, MoveDroppedBlock moveDroppedBlock,
                             std::function<void()> confirmHaptic)
{
    QCoro::Task<> moving = moveDroppedBlock(std::move(change));
    co_await std::move(moving);
    if (confirmHaptic)
        confirmHaptic();
}

} // namespace editor
