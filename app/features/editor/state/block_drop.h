#pragma once
// The last step of dropping a block of a note on another block: the block is moved by the note
// editor (`moveDroppedBlock`, the drop coordinator's block-move interface), then the move is
// confirmed with haptic feedback. Nothing is written to the server.

#include "app/features/organize/organize_module.h"

#include <QCoroTask>

#include <functional>

namespace editor {

// Moves the dragged block for the resolved change in one transaction of the note's editor state
// (the payload and the drop area's parent are the editor's own); a failure is thrown.
using MoveDroppedBlock = std::function<QCoro::Task<>(organize::DropAction change)>;

// `onBlockDropped`: awaits the move, then `confirmHaptic`. A failed move ends with its failure
// before any feedback; the caller's guard shows it.
QCoro::Task<> onBlockDropped(organize::DropAction change, MoveDroppedBlock moveDroppedBlock,
                             std::function<void()> confirmHaptic);

} // namespace editor
