#pragma once
// Links in note text: which targets may be opened or saved, a link's range in its block, and the
// links a selection asks to open.

#include "app/features/editor/state/document/node.h"
#include "app/features/editor/state/document/selection.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace editor::clipboard {

// The trimmed text as an address when its scheme is http, https, mailto or tel.
[[nodiscard]] std::optional<QUrl> parseOpenableUrl(const QString &text);
// "//host" gets "https:", text without a scheme "https://".
[[nodiscard]] QString normalizeLinkInput(const QString &text);
// What the link dialog may save: openable, and a host unless the scheme is mail or phone.
[[nodiscard]] bool isSavableLink(const QString &normalized);

struct LinkRange {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const LinkRange &, const LinkRange &) = default;
};
// The neighbouring runs that share the "href" of the run starting at the offset.
[[nodiscard]] LinkRange linkRangeAt(const document::Node &block, qsizetype offset);
// The "href" of the run holding the offset (the one after it at a run's edge); empty for none.
[[nodiscard]] QString linkAt(const document::Node &block, qsizetype offset);

// Alt+Enter: the link under a selection wholly inside one block and wholly inside link text.
[[nodiscard]] std::optional<QString> inlineLinkOfSelection(const document::Node &page,
                                                           const document::Selection &selection);
// Alt+Shift+Enter: every distinct link of the blocks the selection touches, first seen first.
[[nodiscard]] QStringList linksOfSelection(const document::Node &page, const document::Selection &selection);

} // namespace editor::clipboard
