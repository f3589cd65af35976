#pragma once
// The plain text of a stored note document, shared by the editor and the note previews.

#include "toolkit/json/json.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace models {

// Calls visit(insert, attributes) for each entry of a delta list that is an object with a text
// "insert"; attributes is null unless the entry holds an attribute object.
template<typename Visit>
void forEachTextInsert(const toolkit::json::Json *delta, Visit &&visit)
{
    if (!delta || !delta->is_array())
        return;
    for (const toolkit::json::Json &op : *delta) {
        if (!op.is_object())
            continue;
        const toolkit::json::Json *insert = toolkit::json::member(op, "insert");
        if (!insert || !insert->is_string())
            continue;
        const toolkit::json::Json *attributes = toolkit::json::member(op, "attributes");
        visit(insert->get_ref<const std::string &>(), attributes && attributes->is_object() ? attributes : nullptr);
    }
}

// What one delta insert reads as in plain text: mentions, tags and priorities by their names.
[[nodiscard]] QString deltaInsertPlainText(const toolkit::json::Json &op);

// The text of a stored block document ({"document": page}), block by block (dividers as "---",
// mentions with their prefix, tags with "#"), lines joined by "\n"; empty without a page.
[[nodiscard]] QString noteDocumentPlainText(const toolkit::json::Json &document);
// The same read straight from the stored text, without building its tree; none when the text is
// not JSON or not an object. With `mentionLinks`, a mention naming its item stands as a mention
// link ("[@name](type:id)", "[[[name]]](type:id)" or "[#name](type:id)") for the pills that
// show it.
[[nodiscard]] std::optional<QString> storedDocumentPlainText(std::string_view stored, bool mentionLinks = false);

// The comparison text of one block: its type, its text with mentions and tags by name only, its
// tick and its heading level (UTF-8; children are not included).
[[nodiscard]] std::string blockSignature(const toolkit::json::Json &block);

} // namespace models
