#pragma once
// Blocks nested and lifted as commands: the editor's state in, the transaction to apply out.
#include "app/features/editor/state/document/editor_state.h"

#include <optional>

namespace editor::commands {

// Tab: the caret's block becomes the last child of the block before it. Shift+Tab: it leaves its
// parent to follow it. None when nothing moves: the first block of its level, a top-level block
// lifted, or a block before it whose children are a table's cells (a table draws nothing else).
// A caret inside a table is the table's own business (Tab moves between cells).
[[nodiscard]] std::optional<document::Transaction> nestBlock(const document::EditorState &state, bool in);

} // namespace editor::commands
