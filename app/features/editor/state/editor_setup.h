#pragma once
// The measures of the note editor: the text metrics of each mode, the page's side margins for its
// width, the block paddings and the placeholder.

#include "app/features/editor/state/document/stored_content.h"

#include <QMarginsF>
#include <QString>

#include <string>
#include <vector>

namespace editor {

enum class EditorMode { full, compact };

struct EditorMetrics {
    qreal fontSize = 17;
    qreal lineHeight = 1.7;
    qreal letterSpacing = -0.085;
    qreal blockSpacing = 17;
};

[[nodiscard]] const EditorMetrics &editorMetricsFor(EditorMode mode);
[[nodiscard]] QString defaultEditorPlaceholder(EditorMode mode);
[[nodiscard]] bool slashMenuEnabled(EditorMode mode, bool readOnly);
[[nodiscard]] qreal editorGutterWidth(EditorMode mode, bool readOnly);
// clamp((available − column) / 2, baseLeft + 28, ∞), the column 530 or 740 wide.
[[nodiscard]] qreal editorHorizontalPadding(document::EditorWidth width, qreal available, qreal baseLeft);
// The side margin hosts line their rows up with: the page's in full mode, none in compact mode.
[[nodiscard]] qreal editorPagePaddingFor(EditorMode mode, document::EditorWidth width, qreal available,
                                         const QMarginsF &pagePadding);
// The padding inside the editor around its blocks.
[[nodiscard]] QMarginsF editorContentPadding(EditorMode mode, bool readOnly, document::EditorWidth width,
                                             qreal available, const QMarginsF &pagePadding);
// A heading's "level" as drawn: 1 when absent, at most 4.
[[nodiscard]] int drawnHeadingLevel(const document::Json &data);
// How the editor builds one block type: the component's own builder or one of ours, the space
// above and below (a heading's for level 1; its other levels follow blockPadding), and the
// placeholder of an empty block ("" for none; the editor's own for the lone paragraph).
struct BlockBuilderSetup {
    std::string type;
    bool ownBuilder = false;
    QMarginsF padding;
    QString placeholder;
};
// One row per block type the editor knows, in the order of the note document's kinds.
[[nodiscard]] std::vector<BlockBuilderSetup> editorBlockBuilders(const EditorMetrics &metrics, const QString &placeholder);

// The space above and below a block of a type (heading levels as drawn).
[[nodiscard]] QMarginsF blockPadding(const EditorMetrics &metrics, const std::string &type, int headingLevel);

} // namespace editor
