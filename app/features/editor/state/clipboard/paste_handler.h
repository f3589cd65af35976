#pragma once
// Which flavour of one clipboard read is pasted: the application's own blocks, then HTML, then
// markdown-looking text, then plain lines; only when none of them pasted does a picture.

#include "app/features/editor/state/clipboard/paste_rules.h"
#include "app/features/editor/state/clipboard/system_editor_clipboard.h"

#include <functional>

namespace editor::clipboard {

// Puts blocks at the selection; answers whether anything was pasted.
using BlockInserter = std::function<bool(document::NodeList blocks)>;

// Trimmed and link-checked; false when nothing is left to paste.
bool preparePastedBlocks(document::NodeList &blocks);

// `insert` takes prepared blocks (plain lines go in as they are). Failures of the payload replay
// and of the HTML are logged and the next flavour is tried.
PasteOutcome choosePaste(const std::optional<QString> &blocksPayload, const std::optional<QString> &html,
                         const std::optional<QString> &plainText, const BlockInserter &insert);

// "pasted_", the milliseconds since the epoch, a point and the extension.
[[nodiscard]] QString pastedImageFileName(const QString &extension, qint64 msSinceEpoch);

} // namespace editor::clipboard
