#pragma once
// What one copy puts on the clipboard: plain text for any program, HTML for rich-text ones and,
// for whole blocks only, the application's own payload.

#include "app/features/editor/state/document/selection.h"
#include "app/features/editor/state/document/node.h"

#include <optional>

namespace editor::clipboard {

struct EditorClipboardContent {
    QString plainText;
    QString html;
    std::optional<QString> blocksPayload;
};

// A block's text as it leaves the editor: tokens as their text ("@Ada", "[[Ada]]", "#work",
// "!high"), other runs with only the marks other programs know.
[[nodiscard]] document::Delta deltaForClipboard(const document::Delta &delta);
// The token's text, none for a run that is no token.
[[nodiscard]] std::optional<QString> inlineTokenText(const document::Json &attributes);

// None without a selection or when it holds no block. Throws what the HTML encoding throws (a
// table missing a cell).
[[nodiscard]] std::optional<EditorClipboardContent> buildClipboardContent(const document::Node &page,
                                                                          const std::optional<document::Selection> &selection);
// Nothing but line breaks.
[[nodiscard]] bool isClipboardContentEmpty(const EditorClipboardContent &content);

} // namespace editor::clipboard
