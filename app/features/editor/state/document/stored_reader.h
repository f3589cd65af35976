#pragma once
// The quick way in for a stored block document: its text read straight into blocks.

#include "app/features/editor/state/document/document.h"

#include <optional>
#include <string_view>

namespace editor::document {

// The document of a stored {"document": page} text, with its inline objects normalised as the
// reading rules do; none for any text it does not vouch for (another shape, malformed JSON, a
// delta that is not runs of text, repeated keys), which the ordinary reading then takes.
[[nodiscard]] std::optional<Document> readStoredBlockDocument(std::string_view text);

} // namespace editor::document
