#pragma once
// Backspace, Delete and Enter as commands: the editor's state in, the transaction to apply out.
// Blocks are walked as the view lists them: in document order, a table one block whose cells are
// its own business.
#include "app/features/editor/state/document/editor_state.h"

#include <optional>

namespace editor::commands {

// The block listed before or after the one at `path`; none at either end.
[[nodiscard]] std::optional<document::Path> previousListedBlock(const document::Node &page, const document::Path &path);
[[nodiscard]] std::optional<document::Path> nextListedBlock(const document::Node &page, const document::Path &path);

// A mention run at the caret (the caret inside it or just after it) deleted whole, the caret at
// its start. None otherwise: the standard backspace runs.
[[nodiscard]] std::optional<document::Transaction> deleteMention(const document::EditorState &state);

// Backspace: a range deleted; a character (or, with `word`, a word) before the caret; at a block's
// start a heading, list item or quote turned into a paragraph, else a block without text before it
// removed, else the block merged into the one before with its children. None at the document's
// start and after a table (the caret goes into its last cell instead).
[[nodiscard]] std::optional<document::Transaction> deleteBackward(const document::EditorState &state, bool word);

// Delete: a range deleted; the character after the caret; at a block's end the next block's text
// and children joined to it. None at the document's end and before a table.
[[nodiscard]] std::optional<document::Transaction> deleteForward(const document::EditorState &state);

// The block at `path` as a paragraph with its text and children, the caret put where given.
[[nodiscard]] std::optional<document::Transaction> turnIntoParagraph(const document::EditorState &state,
                                                                     const document::Path &path,
                                                                     std::optional<document::Position> caret);

// Enter at a caret: the block split there ("---" and "```" become a divider and a code block; an
// empty list item is lifted, or at the top becomes a paragraph). None for a range (delete it
// first) and inside a table (a cell's Enter breaks its line).
[[nodiscard]] std::optional<document::Transaction> splitBlock(const document::EditorState &state);

// A to-do checked or unchecked, with its nested to-dos too when asked.
[[nodiscard]] std::optional<document::Transaction> toggleTodo(const document::Document &document,
                                                              const document::Path &path, bool withChildren);

} // namespace editor::commands
