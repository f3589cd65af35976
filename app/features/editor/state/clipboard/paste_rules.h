#pragma once
// The rules of a paste that need no clipboard: which flavour wins, whether text is markdown, which
// pasted links and image addresses stay, and how pasted blocks take the caret block's place.

#include "app/features/editor/state/document/node.h"
#include "app/features/editor/state/document/selection.h"

#include <QString>

namespace editor::clipboard {

enum class PasteOutcome { internal, html, markdown, plainText, nothing };

[[nodiscard]] bool looksLikeMarkdown(const QString &text);
// "//" and "#" targets, relative ones, and http, https, mailto and tel; never control characters.
[[nodiscard]] bool isSafePastedLink(const QString &target);
// Unsafe link targets lose their link (the text stays); an image keeps only a web or relative
// address, and a pasted token that came from outside markup loses nothing else.
void sanitizePastedLinks(document::Node &block);
// Empty text blocks without children go from both ends; a block without text stops it.
void trimEmptyEdgeBlocks(document::NodeList &blocks);
// A paragraph per line, carriage returns and trailing white space removed.
[[nodiscard]] document::NodeList plainTextLines(const QString &text);

// Pasted blocks at a caret: the caret block at `at` gives way to `replacement` (nothing changes
// when it is empty), and the caret goes to `caret`.
struct PastePlan {
    document::Path at;
    document::NodeList replacement;
    document::Position caret;
};
[[nodiscard]] std::optional<PastePlan> planPaste(const document::Node &page, const document::Position &caret,
                                                 document::NodeList blocks);

} // namespace editor::clipboard
