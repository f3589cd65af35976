#pragma once
// A note told in short: its best sentences by how often their words come up in the note
// (words every text has left out), in the order the note has them.

#include <cstddef>
#include <string>

namespace server {

// At most `sentences` sentences and `maxLength` characters; a sentence longer than that alone is
// cut after a word with "…". Empty for a text without words.
[[nodiscard]] std::string summarizeText(const std::string &text, std::size_t sentences = 3,
                                        std::size_t maxLength = 600);

} // namespace server
