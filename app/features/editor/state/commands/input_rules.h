#pragma once
// The markdown shortcuts typed into a block as commands: "# ", "- ", "1. ", "[] " and the like at
// a paragraph's start turn its kind; **x**, _x_, `x` and ~~x~~ closed at the caret mark x. Code
// keeps what is typed as it is, and a table's cell stays a paragraph.
#include "app/features/editor/state/document/editor_state.h"

#include <optional>

namespace editor::commands {

// The rule the text before the caret in the block at `path` closes; none when it closes none.
[[nodiscard]] std::optional<document::Transaction> inputRule(const document::EditorState &state,
                                                             const document::Path &path, qsizetype caret);

} // namespace editor::commands
