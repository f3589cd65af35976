#pragma once
// Older bodies stored as a flat delta list (inserts whose newlines carry the kind of the line
// they end) turned into a block document.

#include "toolkit/json/json.h"

namespace editor::document {

using toolkit::json::Json;

// {"document": {"type": "page", "children": [blocks]}}; throws std::invalid_argument for a
// malformed line attribute ("header" not an integer or null, "list" not text) or "attributes"
// that are neither an object nor null.
[[nodiscard]] Json deltaToBlockDocument(const Json &operations);

// The subset of "header", "list", "blockquote", "code-block", "indent", "align" present, in that
// order; null when none.
[[nodiscard]] Json deltaLineAttributes(const Json &attributes);
[[nodiscard]] Json deltaLineAttributesToBlock(Json inserts, const Json &lineAttributes);
// Null when nothing is left.
[[nodiscard]] Json deltaInlineAttributes(const Json &attributes);
// One insert: an inline object, or "[embed]" and the fallbacks "@unknown", "#unknown", "!unknown".
[[nodiscard]] Json embedToInlineAttributes(const Json &embed);
[[nodiscard]] Json paragraphBlockJson(Json inserts);

} // namespace editor::document
