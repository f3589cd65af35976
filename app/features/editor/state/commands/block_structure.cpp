/*
 * Moves the block at the selection's head one level in or out by inserting a deep copy at its new
 * place and then deleting the old one. The caret keeps its offset and follows the copy.
 */
#include "app/features/editor/state/commands/block_structure.h"

namespace editor::commands {

using document::Node;
using document::Operation;
using document::Path;
using document::Selection;
using document::Transaction;

std::optional<Transaction> nestBlock(const document::EditorState &state, bool in)
{
    const auto &selection = state.selection();
    if (!selection)
        return std::nullopt;
    const document::Position at = selection->head;
    const Node &page = state.document().page();
    const Node *node = document::nodeAt(page, at.path);
    if (!node || at.path.empty() || document::isInsideTable(page, at.path))
        return std::nullopt;
    Transaction t;
    if (in) {
        if (at.path.back() == 0)
            return std::nullopt;
        Path sibling = at.path;
        --sibling.back();
        const Node *previous = document::nodeAt(page, sibling);
        if (!previous || previous->type == "table")
            return std::nullopt;
        Path under = sibling;
        // Appended after the children already there: {2} moves to {1,3} when {1} has three. The
        // old block's path is not shifted by this insert.
        under.push_back(int(previous->children.size()));
        t.add(Operation::insertNode(under, node->clone(true)));
        t.add(Operation::deleteNodes(at.path));
        t.selectionAfter = Selection::caret({under, at.offset});
    } else {
        if (at.path.size() < 2)
            return std::nullopt;
        Path out(at.path.begin(), at.path.end() - 1);
        // The place right after the parent: {1,2} moves to {2}, and later siblings such as {1,3}
        // stay under {1}.
        ++out.back();
        t.add(Operation::insertNode(out, node->clone(true)));
        t.add(Operation::deleteNodes(at.path));
        t.selectionAfter = Selection::caret({out, at.offset});
    }
    return t;
}

} // namespace editor::commands
