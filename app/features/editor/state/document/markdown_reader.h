#pragma once
// Markdown read into a block document: GitHub's dialect through md4c, with inline formulas
// between dollars and underline between "<u>" and "</u>" on one line. md4c's callbacks build the
// blocks directly, each as it closes.

#include "app/features/editor/state/document/document.h"
#include "toolkit/json/json.h"

#include <QString>

namespace editor::document {

using toolkit::json::Json;

// {"document": {"type": "page", "children": [...]}}; a text that yields no blocks gives a page
// without blocks. Throws std::invalid_argument for a table whose columns differ in length.
[[nodiscard]] Json decodeMarkdownDocument(const QString &markdown);
[[nodiscard]] Json decodeMarkdownDocument(const QByteArray &utf8);
// The same read straight into the model.
[[nodiscard]] Document decodeMarkdownToDocument(const QByteArray &utf8);

// Images put on paragraphs of their own: a line break before an image becomes two, and two are
// put between other text and an image that directly follows it.
[[nodiscard]] QByteArray splitImagesOntoParagraphs(const QByteArray &utf8);
// Table delimiter rows with one dash per cell widened to the three md4c asks for: a row right
// under a header row, outside fenced code; the same line anywhere else is left as it is.
[[nodiscard]] QByteArray widenTableDelimiterRows(const QByteArray &utf8);

} // namespace editor::document
