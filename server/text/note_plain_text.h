#pragma once
// The plain text of a note's stored block document, as the client's editor writes it: one line
// per block, chips by their names. Lists and previews read the note's "content", so every write
// that carries a document derives it here.

#include <optional>
#include <string>

namespace server {

// How a mention is written: by its name as lists show it, or as the item link "[@name](kind:id)"
// that the link upkeep reads.
enum class MentionForm { name, link };

// The text of a {"document": {"children": [...]}} map held as JSON text; none when the text is
// no such map (an older delta list, or not JSON), whose plain text the caller keeps as it was.
[[nodiscard]] std::optional<std::string> documentPlainText(const std::string &contentDelta,
                                                           MentionForm form = MentionForm::name);

} // namespace server
