#pragma once
// The plain text of a stored note document, shared by the editor and the note previews.

#include "toolkit/json/json.h"

#include <QString>

#include <optional>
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

} // namespace models
