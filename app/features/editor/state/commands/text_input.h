#pragma once
// Typing and inline marks as commands: the editor's state in, the transaction to apply out.
#include "app/features/editor/state/document/editor_state.h"

#include <QString>
#include <optional>

namespace editor::commands {

// The attributes text typed at an offset takes on: those of the character before it, never a
// chip's ("mention", "tag" and "priority" belong to their one run).
[[nodiscard]] document::Attributes typingAttributes(const document::Delta &text, qsizetype offset);

// Text typed at the selection (a range is replaced), in `pending`'s style when one is set, the
// caret after it. None without a selection, or at a caret in a block without text.
[[nodiscard]] std::optional<document::Transaction> insertText(const document::EditorState &state, const QString &text,
                                                              const std::optional<document::Json> &pending);

// The style the next typed text takes after the mark is toggled at a caret: the pending one, or
// the caret's own, with the key flipped.
[[nodiscard]] document::Json toggledPending(const document::EditorState &state,
                                            const std::optional<document::Json> &pending, const char *key);

// The mark over a range: on for all of it, or off where all of it has it already. None for a caret
// or a range without text.
[[nodiscard]] std::optional<document::Transaction> toggleMarkOverRange(const document::EditorState &state,
                                                                       const char *key);

} // namespace editor::commands
