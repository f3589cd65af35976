#include "app/features/editor/state/commands/range_delete.h"

#include "app/features/editor/state/document/node_builders.h"

#include <algorithm>

namespace editor::commands {

using document::Node;
using document::Operation;
using document::Path;
using document::Position;
using document::Selection;
using document::Transaction;

namespace {

// The operations that delete a selection over blocks: the first block keeps its kind and takes
// the rest of the last block's text and its children; whatever lies between goes. A document is
// never left without a block.
struct RangeDelete {
    std::vector<Operation> operations;
    Position caret;
};

RangeDelete deleteRangeOps(const Node &page, const Selection &selection)
{
    RangeDelete out;
    const Position &s = selection.start();
    const Position &e = selection.end();
    out.caret = s;
    const Node *first = document::nodeAt(page, s.path);
    const Node *last = document::nodeAt(page, e.path);
    if (!first || !last)
        return out;
    if (s.path == e.path) {
        if (first->delta && e.offset > s.offset)
            out.operations.push_back(Operation::deleteText(s.path, s.offset, e.offset - s.offset));
        return out;
    }
    const bool firstStays = first->delta.has_value() && first->type != "table";
    // A table keeps its cells: a range ending in one clears the text up to its end there, and
    // the cells it passes lose their text, not their place.
    const auto insideTable = [&page](const Path &path) {
        const Node *at = &page;
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            at = at->children[std::size_t(path[i])].get();
            if (at->type == "table")
                return true;
        }
        return false;
    };
    const bool lastHeld = insideTable(e.path);
    if (firstStays) {
        if (first->textLength() > s.offset)
            out.operations.push_back(Operation::deleteText(s.path, s.offset, first->textLength() - s.offset));
        if (!lastHeld && last->delta && last->textLength() > e.offset)
            out.operations.push_back(
                Operation::insertText(s.path, s.offset, last->delta->slice(e.offset, last->textLength() - e.offset)));
    }
    const auto isAncestor = [](const Path &a, const Path &b) {
        return a.size() < b.size() && std::equal(a.begin(), a.end(), b.begin());
    };
    if (lastHeld && last->delta && e.offset > 0)
        out.operations.push_back(Operation::deleteText(e.path, 0, e.offset));
    std::vector<Path> doomed;
    for (const Path &path : document::blocksInSelection(page, selection)) {
        if (firstStays && (path == s.path || isAncestor(path, s.path)))
            continue;
        if (lastHeld && (path == e.path || isAncestor(path, e.path)))
            continue;
        // In document order a block's descendants follow it: the last one taken is the only
        // ancestor to look for.
        if (!doomed.empty() && isAncestor(doomed.back(), path))
            continue;
        if (insideTable(path)) {
            const Node *node = document::nodeAt(page, path);
            if (node && node->delta && node->type != "table/cell" && node->textLength() > 0)
                out.operations.push_back(Operation::deleteText(path, 0, node->textLength()));
            continue;
        }
        doomed.push_back(path);
    }
    // The last block's children move under the first.
    if (firstStays && !lastHeld && e.path != s.path && !isAncestor(e.path, s.path)) {
        document::NodeList moved;
        for (const auto &child : last->children)
            moved.push_back(child->clone(true));
        if (!moved.empty())
            out.operations.push_back(
                Operation::insertNodes([&] {
                    Path at = s.path;
                    at.push_back(int(first->children.size()));
                    return at;
                }(),
                                       std::move(moved)));
    }
    // Neighbouring siblings go in one operation: a long run would otherwise carry each path
    // through every deletion before it.
    std::vector<std::pair<Path, int>> runs;
    for (const Path &path : doomed) {
        if (!runs.empty()) {
            auto &[at, count] = runs.back();
            if (at.size() == path.size() && std::equal(at.begin(), at.end() - 1, path.begin())
                && at.back() + count == path.back()) {
                ++count;
                continue;
            }
        }
        runs.emplace_back(path, 1);
    }
    for (auto it = runs.rbegin(); it != runs.rend(); ++it)
        out.operations.push_back(Operation::deleteNodes(it->first, it->second));
    const int topDoomed = int(std::count_if(doomed.begin(), doomed.end(), [](const Path &p) { return p.size() == 1; }));
    if (!firstStays) {
        out.caret = Position{s.path, 0};
        if (topDoomed == int(page.children.size())) {
            // Nothing would be left: one empty paragraph stays.
            out.operations.push_back(Operation::insertNode({0}, document::paragraphNode()));
            out.caret = Position{{0}, 0};
        } else {
            out.operations.push_back(Operation::insertNode(s.path, document::paragraphNode()));
        }
    }
    return out;
}

} // namespace

Position deletingSelection(const Node &page, const Selection &selection, Transaction &transaction)
{
    if (selection.isCollapsed())
        return selection.head;
    RangeDelete range = deleteRangeOps(page, selection);
    for (Operation &op : range.operations)
        transaction.add(std::move(op));
    return range.caret;
}


} // namespace editor::commands
