#pragma once
// The table of contents' headings: the top-level headings of a note in order, and whether a new
// collection differs from the shown one by its level|text sequence (formatting alone does not).

#include "app/features/editor/state/document/document.h"

#include <QString>

#include <vector>

namespace editor {

struct TocEntry {
    std::uint64_t blockId = 0;
    int topIndex = 0; // the heading's index among the top-level blocks
    int level = 1;    // 1 when absent
    QString text;     // "" when it has none

    friend bool operator==(const TocEntry &, const TocEntry &) = default;
};

// Only direct children of the page: a heading nested in a list or another block is not listed.
[[nodiscard]] std::vector<TocEntry> collectTocEntries(const document::Document &document);
[[nodiscard]] bool sameTocSequence(const std::vector<TocEntry> &a, const std::vector<TocEntry> &b);
// 0 for level 1 or less, 12 for level 2, 16 for level 3 and above.
[[nodiscard]] int tocIndent(int level);

} // namespace editor
