#pragma once
// Whether a code block's frame shows its header row (label field, language chip, copy button).

#include <QString>

namespace editor_overlays {

// Always while editing; read-only only when the block has a label or a language.
[[nodiscard]] inline bool codeBlockHeaderShown(bool editable, const QString &label, const QString &language)
{
    return editable || !label.isEmpty() || !language.isEmpty();
}

} // namespace editor_overlays
