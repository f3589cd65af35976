/*
 * Collects the top-level headings for the table of contents and tells whether a new collection
 * would read differently.
 */
#include "app/features/editor/state/toc_entries.h"

namespace editor {

std::vector<TocEntry> collectTocEntries(const document::Document &document)
{
    std::vector<TocEntry> entries;
    const auto &blocks = document.page().children;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const document::Node &block = *blocks[i];
        if (block.type != "heading")
            continue;
        const document::Json *level =
            block.data.is_object() ? toolkit::json::member(block.data, "level") : nullptr;
        // Read as a double, so a level stored as 2.0 gives 2; a level that is not a number counts
        // as 1.
        entries.push_back({block.id, int(i), level && level->is_number() ? int(level->get<double>()) : 1,
                           block.delta ? block.delta->plainText() : QString()});
    }
    return entries;
}

bool sameTocSequence(const std::vector<TocEntry> &a, const std::vector<TocEntry> &b)
{
    if (a.size() != b.size())
        return false;
    // Ids and indexes are left out: a paragraph inserted above moves topIndex, yet the sequence
    // stays the same.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].level != b[i].level || a[i].text != b[i].text)
            return false;
    return true;
}

int tocIndent(int level)
{
    return level <= 1 ? 0 : level == 2 ? 12 : 16;
}

} // namespace editor
