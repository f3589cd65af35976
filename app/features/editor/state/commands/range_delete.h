#pragma once
// Deleting a range that may run over blocks: the first block keeps its kind and takes the rest of
// the last block's text and its children; whatever lies between goes. A table keeps its cells,
// and a document is never left without a block.
#include "app/features/editor/state/document/transaction.h"

namespace editor::commands {

// Adds the deletion of the selection to the transaction (nothing for a caret); where the edit
// goes on.
[[nodiscard]] document::Position deletingSelection(const document::Node &page, const document::Selection &selection,
                                                   document::Transaction &transaction);

} // namespace editor::commands
