#pragma once
// Positions and selections in a note document: a position is a block's path and a UTF-16 offset
// into its text; a selection runs from its anchor to its head, either way round. Pure functions
// over the block tree.

#include <QString>

#include <compare>
#include <vector>

namespace editor::document {

using Path = std::vector<int>;
struct Node;
struct MapStep;

struct Position {
    Path path;
    qsizetype offset = 0;
    friend bool operator==(const Position &, const Position &) = default;
};

// Document order: a block comes before its children, a child before its next sibling.
[[nodiscard]] std::strong_ordering compareInDocument(const Position &a, const Position &b);

struct Selection {
    Position anchor;
    Position head;

    [[nodiscard]] static Selection caret(Position at) { return {at, at}; }
    [[nodiscard]] bool isCollapsed() const { return anchor == head; }
    [[nodiscard]] const Position &start() const;
    [[nodiscard]] const Position &end() const;
    friend bool operator==(const Selection &, const Selection &) = default;
};

// The block at a path under the root, or null.
[[nodiscard]] const Node *nodeAt(const Node &root, const Path &path);
// The block at the path, or one above it, is a table.
[[nodiscard]] bool isInsideTable(const Node &root, const Path &path);

// Every block from the selection's first to its last, in document order, nested ones included.
[[nodiscard]] std::vector<Path> blocksInSelection(const Node &root, const Selection &selection);
// Of those, the top-most ones: a block whose ancestor is listed goes with it.
[[nodiscard]] std::vector<Path> selectedBlocks(const Node &root, const Selection &selection);
// The selection starts at the start of its first block and ends at the end of its last.
[[nodiscard]] bool selectionCoversWholeBlocks(const Node &root, const Selection &selection);

// The selection as plain text: each block's part of it on a line of its own, a mention as "@" and
// its name, a tag as "#" and its name, other tokens left out.
[[nodiscard]] QString selectedPlainText(const Node &root, const Selection &selection);

// Caret steps over whole grapheme clusters (an emoji with its modifiers, a letter with its marks).
[[nodiscard]] qsizetype nextGraphemeOffset(const QString &text, qsizetype offset);
[[nodiscard]] qsizetype previousGraphemeOffset(const QString &text, qsizetype offset);

// Carries a position or a selection through applied changes; `root` is the document afterwards.
[[nodiscard]] Position mapPosition(const Position &position, const std::vector<MapStep> &steps, const Node &root);
[[nodiscard]] Selection mapSelection(const Selection &selection, const std::vector<MapStep> &steps, const Node &root);

} // namespace editor::document
