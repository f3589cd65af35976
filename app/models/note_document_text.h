#pragma once
// The plain text of a stored note document, shared by the editor and the note previews.

#include "toolkit/json/json.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace models {

// What one delta insert reads as in plain text: mentions, tags and priorities by their names.
[[nodiscard]] QString deltaInsertPlainText(const toolkit::json::Json &op);

// The text of a stored block document ({"document": page}), block by block (dividers as "---",
// mentions with their prefix, tags with "#"), lines joined by "\n"; empty without a page.
[[nodiscard]] QString noteDocumentPlainText(const toolkit::json::Json &document);
// The same read straight from the stored text, without building its tree; none when the text is
// not JSON or not an object.
[[nodiscard]] std::optional<QString> storedDocumentPlainText(std::string_view stored);

// The comparison text of one block: its type, its text with mentions and tags by name only, its
// tick and its heading level (UTF-8; children are not included).
[[nodiscard]] std::string blockSignature(const toolkit::json::Json &block);

} // namespace models
