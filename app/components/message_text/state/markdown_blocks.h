#pragma once
// Where a growing markdown text can be cut between top-level blocks that appending cannot change,
// so a reply that streams in is parsed again only from its last such cut.

#include <QString>

namespace message_text {

// The start of the last line at or after `from` that begins a new top-level block for good: it
// follows a blank line, starts at the margin, is not a list item and lies outside fenced code.
// `from` itself when there is none. `from` must be such a cut (or 0).
[[nodiscard]] qsizetype stableBlockBoundary(const QString &text, qsizetype from);

} // namespace message_text
