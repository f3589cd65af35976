/*
 * Turns Backspace, Delete, Enter and a to-do toggle into transactions: a command reads the state,
 * returns none when it has nothing to do, and otherwise lists operations without changing the
 * document itself. Backspace and Delete try the text within the block first; at its edge the two
 * walkers find the neighbour in listed order, and text and children are merged. Operations are
 * written with paths from before the transaction, while selectionAfter names where the caret
 * stands once they have run. Ranges go to deletingSelection, and lifting a nested empty list item
 * goes to nestBlock.
 */
#include "app/features/editor/state/commands/deleting.h"

#include "app/features/editor/state/commands/block_kinds.h"
#include "app/features/editor/state/commands/block_structure.h"
#include "app/features/editor/state/commands/range_delete.h"
#include "app/features/editor/state/document/node_builders.h"

#include <QTextBoundaryFinder>

#include <functional>

namespace editor::commands {

using document::Json;
using document::Node;
using document::Operation;
using document::Path;
using document::Position;
using document::Selection;
using document::Transaction;

namespace {

bool isAbove(const Path &a, const Path &b)
{
    // Strictly above: a path is not above itself, so equal paths give false.
    return a.size() < b.size() && std::equal(a.begin(), a.end(), b.begin());
}

// A copy of the block of another kind, keeping its id, text and children.
std::unique_ptr<Node> retyped(const Node &node, std::string type, Json data = nullptr)
{
    auto copy = node.clone(true);
    copy->type = std::move(type);
    // The old kind's data is dropped unless the caller passes it on.
    copy->data = std::move(data);
    copy->deltaIndex = 0;
    return copy;
}

// The last block listed inside the one at `path` (itself when it lists nothing inside).
Path lastListedInside(const Node &node, Path path)
{
    const Node *at = &node;
    // A table ends the descent: its cells are not listed, so the table itself is the answer.
    while (at->type != "table" && !at->children.empty()) {
        path.push_back(int(at->children.size()) - 1);
        at = at->children.back().get();
    }
    return path;
}

} // namespace

std::optional<Path> previousListedBlock(const Node &page, const Path &path)
{
    if (path.empty())
        return std::nullopt;
    // A first child comes right after its parent, so {1,0} gives {1}, and {0} gives none. Any
    // other block follows the last block listed inside its previous sibling: {2} gives {1,3} when
    // {1} has four children and the last of them has none.
    if (path.back() == 0)
        return path.size() > 1 ? std::optional(Path(path.begin(), path.end() - 1)) : std::nullopt;
    Path sibling = path;
    --sibling.back();
    const Node *node = document::nodeAt(page, sibling);
    return node ? std::optional(lastListedInside(*node, sibling)) : std::nullopt;
}

std::optional<Path> nextListedBlock(const Node &page, const Path &path)
{
    const Node *node = document::nodeAt(page, path);
    if (!node)
        return std::nullopt;
    if (node->type != "table" && !node->children.empty()) {
        Path child = path;
        child.push_back(0);
        return child;
    }
    // With no children to enter, the next sibling is sought here and then on each level above:
    // from {1,2}, {1,3} is tried first, then {2}.
    for (Path up = path; !up.empty(); up.pop_back()) {
        Path next = up;
        ++next.back();
        if (document::nodeAt(page, next))
            return next;
    }
    return std::nullopt;
}

std::optional<Transaction> deleteMention(const document::EditorState &state)
{
    const auto &selection = state.selection();
    if (!selection || !selection->isCollapsed())
        return std::nullopt;
    const Node *node = state.document().nodeAt(selection->head.path);
    const qsizetype caret = selection->head.offset;
    if (!node || !node->delta || caret == 0)
        return std::nullopt;
    qsizetype start = 0;
    for (const document::TextRun &run : node->delta->runs()) {
        const qsizetype end = start + run.text.size();
        const Json *mention = run.attributes ? toolkit::json::member(*run.attributes, "mention") : nullptr;
        // The run's start does not count as inside, its end does. With "Hi " before the mention
        // "@Today", the run spans 3 to 9: a caret at 4 to 9 deletes six characters and lands at 3,
        // while a caret at 3 leaves it alone.
        if (mention && start < caret && caret <= end) {
            Transaction t;
            t.add(Operation::deleteText(selection->head.path, start, end - start));
            t.selectionAfter = Selection::caret({selection->head.path, start});
            return t;
        }
        start = end;
    }
    return std::nullopt;
}

std::optional<Transaction> turnIntoParagraph(const document::EditorState &state, const Path &path,
                                             std::optional<Position> caret)
{
    const Node *node = state.document().nodeAt(path);
    if (!node)
        return std::nullopt;
    // A kind is not data: the block is put back as a paragraph with its text and children.
    Transaction t;
    t.add(Operation::insertNode(path, retyped(*node, "paragraph")));
    // The insert has pushed the old block one place on, from {2} to {3}. This delete names the
    // original path and relies on the transaction carrying it past the insert; otherwise it would
    // remove the new paragraph.
    t.add(Operation::deleteNodes(path));
    // Without a given caret, selectionAfter stays unset.
    if (caret)
        t.selectionAfter = Selection::caret(*caret);
    return t;
}

std::optional<Transaction> deleteBackward(const document::EditorState &state, bool word)
{
    const auto &selection = state.selection();
    if (!selection)
        return std::nullopt;
    const Node &page = state.document().page();
    if (!selection->isCollapsed()) {
        Transaction t;
        // The call adds its operations to t and returns the caret that belongs after them.
        t.selectionAfter = Selection::caret(deletingSelection(page, *selection, t));
        return t;
    }
    const Position at = selection->head;
    const Node *node = document::nodeAt(page, at.path);
    if (!node)
        return std::nullopt;
    if (node->delta && at.offset > 0) {
        const QString text = node->delta->plainText();
        // Steps back by grapheme, so a character made of several code units goes as a whole.
        qsizetype from = document::previousGraphemeOffset(text, at.offset);
        if (word) {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
            finder.setPosition(int(at.offset));
            // The finder answers -1 when there is no earlier boundary, hence the floor at 0.
            from = std::max<qsizetype>(0, finder.toPreviousBoundary());
            // White space counts as a segment of its own, so one step back may cover only blanks;
            // a second step takes the word too. In "hello world " with the caret at 12, the first
            // step gives 11 and the second 6, which deletes "world ".
            if (from < at.offset && text.mid(from, at.offset - from).trimmed().isEmpty() && from > 0) {
                finder.setPosition(int(from));
                from = std::max<qsizetype>(0, finder.toPreviousBoundary());
            }
        }
        Transaction t;
        t.add(Operation::deleteText(at.path, from, at.offset - from));
        t.selectionAfter = Selection::caret({at.path, from});
        return t;
    }
    // At a block's start: a heading, list item or quote turns into a paragraph first.
    if (node->type == "heading" || isListKind(node->type) || node->type == "quote")
        return turnIntoParagraph(state, at.path, at);
    // A cell's start is its table's business: cells never merge.
    if (document::isInsideTable(page, at.path))
        return std::nullopt;
    const std::optional<Path> previousPath = previousListedBlock(page, at.path);
    const Node *previous = previousPath ? document::nodeAt(page, *previousPath) : nullptr;
    if (!previous || previous->type == "table")
        return std::nullopt;
    Transaction t;
    if (!takesText(*previous)) {
        // A block without text before: it goes (never the caret's own parent with it).
        if (isAbove(*previousPath, at.path))
            return std::nullopt;
        // The parent is ruled out above, and any other block found by the walk back has no
        // children, so nothing else goes with it.
        t.add(Operation::deleteNodes(*previousPath));
        return t; // the caret is carried to where its block now stands
    }
    // Merge into the block before: its text and children join it.
    const qsizetype join = previous->textLength();
    if (node->delta && !node->delta->isEmpty())
        t.add(Operation::insertText(*previousPath, join, *node->delta));
    document::NodeList children;
    for (const auto &child : node->children)
        children.push_back(child->clone(true));
    if (!children.empty()) {
        Path under = *previousPath;
        // The moved children go after the existing ones. When the block before is the parent, this
        // count still includes the block being merged: under a parent {1} with two children, those
        // of {1,0} are inserted at {1,2} and move up to {1,1} once {1,0} is deleted.
        under.push_back(int(previous->children.size()));
        t.add(Operation::insertNodes(under, std::move(children)));
    }
    t.add(Operation::deleteNodes(at.path));
    t.selectionAfter = Selection::caret({*previousPath, join});
    return t;
}

std::optional<Transaction> deleteForward(const document::EditorState &state)
{
    const auto &selection = state.selection();
    if (!selection)
        return std::nullopt;
    // The word flag has no effect on a range, so false is as good as true.
    if (!selection->isCollapsed())
        return deleteBackward(state, false);
    const Node &page = state.document().page();
    const Position at = selection->head;
    const Node *node = document::nodeAt(page, at.path);
    if (!node)
        return std::nullopt;
    if (node->delta && at.offset < node->textLength()) {
        const qsizetype to = document::nextGraphemeOffset(node->delta->plainText(), at.offset);
        Transaction t;
        // The range runs to the next grapheme boundary, and the caret stays where it is because
        // the text goes after it.
        t.add(Operation::deleteText(at.path, at.offset, to - at.offset));
        t.selectionAfter = selection;
        return t;
    }
    if (document::isInsideTable(page, at.path))
        return std::nullopt;
    const std::optional<Path> nextPath = nextListedBlock(page, at.path);
    const Node *next = nextPath ? document::nodeAt(page, *nextPath) : nullptr;
    if (!next || next->type == "table")
        return std::nullopt;
    Transaction t;
    if (!takesText(*node)) {
        // A block without text at the caret goes; the caret moves to the next block's start.
        if (isAbove(at.path, *nextPath))
            return std::nullopt;
        // The caret must name the next block's place after the delete. If both share a parent, it
        // moves up by one: deleting {1,0} turns {1,1} into {1,0}. If the next block lies on a
        // level above, as {2} does after {1,2}, its path is unchanged.
        Path after = *nextPath;
        const std::size_t level = at.path.size() - 1;
        if (after.size() > level && std::equal(at.path.begin(), at.path.end() - 1, after.begin())
            && after[level] > at.path.back())
            --after[level];
        t.add(Operation::deleteNodes(at.path));
        t.selectionAfter = Selection::caret({after, 0});
        return t;
    }
    // The next block's text and children join this one, whatever its kind was.
    if (next->delta && !next->delta->isEmpty())
        t.add(Operation::insertText(at.path, node->textLength(), *next->delta));
    document::NodeList children;
    // Copies are needed because the delete below takes the next block's whole subtree with it.
    for (const auto &child : next->children)
        children.push_back(child->clone(true));
    if (!children.empty()) {
        Path under = at.path;
        under.push_back(int(node->children.size()));
        t.add(Operation::insertNodes(under, std::move(children)));
    }
    t.add(Operation::deleteNodes(*nextPath));
    t.selectionAfter = Selection::caret(at);
    return t;
}

std::optional<Transaction> splitBlock(const document::EditorState &state)
{
    const auto &selection = state.selection();
    if (!selection || !selection->isCollapsed())
        return std::nullopt;
    const Node &page = state.document().page();
    const Position at = selection->head;
    const Node *node = document::nodeAt(page, at.path);
    if (!node || at.path.empty() || document::isInsideTable(page, at.path))
        return std::nullopt;
    Transaction t;
    Path after = at.path;
    ++after.back();
    // There is no text to divide, so Enter only adds an empty paragraph after the block.
    if (!node->delta) {
        t.add(Operation::insertNode(after, document::paragraphNode()));
        t.selectionAfter = Selection::caret({after, 0});
        return t;
    }
    const QString text = node->delta->plainText();
    // "---" and "```" with Enter: a divider, a code block.
    if (node->type == "paragraph" && (text == QLatin1String("---") || text == QLatin1String("```"))) {
        t.reason = QStringLiteral("input rule");
        const bool divider = text == QLatin1String("---");
        t.add(Operation::insertNode(at.path, divider ? document::dividerNode() : document::codeBlockNode()));
        t.add(Operation::deleteNodes(at.path));
        if (divider) {
            // A divider takes no caret in its text, so a paragraph follows it. For a block at {2},
            // the divider ends at {2} and the paragraph at {3}; a code block needs no such line,
            // as the caret goes into it.
            t.add(Operation::insertNode(after, document::paragraphNode()));
            t.selectionAfter = Selection::caret({after, 0});
        } else {
            t.selectionAfter = Selection::caret({at.path, 0});
        }
        return t;
    }
    // Enter on an empty list item lifts it: nested, one level out; at the top, a paragraph.
    if (isListKind(node->type) && text.isEmpty())
        return at.path.size() > 1 ? nestBlock(state, false) : turnIntoParagraph(state, at.path, at);
    std::unique_ptr<Node> fresh;
    if (isListKind(node->type) || node->type == "quote") {
        // A to-do is built new so that it does not copy the old one's checked state; the other
        // kinds keep their data.
        fresh = node->type == "todo_list" ? document::todoListNode(false) : retyped(*node, node->type, node->data);
        // The children stay with the upper block, and leaving them in the copy would double them.
        fresh->children.clear();
        // A number stored on the item above must not be repeated on the new one.
        if (fresh->type == "numbered_list" && fresh->data.is_object())
            fresh->data.erase("number");
        // The copy carries the original's id, and two blocks in the page must not share one.
        fresh->id = document::nextNodeId();
    } else {
        fresh = document::paragraphNode();
    }
    // "hello world" split at 5 leaves "hello" above and gives " world" to the new block. At the
    // end the slice is empty and nothing is deleted; at 0 all the text moves down.
    fresh->delta = node->delta->slice(at.offset, text.size() - at.offset);
    if (at.offset < text.size())
        t.add(Operation::deleteText(at.path, at.offset, text.size() - at.offset));
    t.add(Operation::insertNode(after, std::move(fresh)));
    t.selectionAfter = Selection::caret({after, 0});
    return t;
}

std::optional<Transaction> toggleTodo(const document::Document &document, const Path &path, bool withChildren)
{
    const Node *node = document.nodeAt(path);
    if (!node)
        return std::nullopt;
    // A missing or non-boolean value counts as unchecked, so the first toggle checks it.
    const bool next = !flagOf(node->data, "checked");
    Transaction t;
    t.add(Operation::updateData(path, Json{{"checked", next}}));
    if (withChildren) {
        // Nested to-dos all take the new value of the top one instead of flipping their own.
        // Blocks of other kinds are left as they are but still entered, so a to-do under a plain
        // paragraph is reached. The path is one shared buffer, pushed and popped around each
        // child.
        const std::function<void(const Node &, Path &)> walk = [&](const Node &parent, Path &at) {
            for (std::size_t i = 0; i < parent.children.size(); ++i) {
                at.push_back(int(i));
                if (parent.children[i]->type == "todo_list")
                    t.add(Operation::updateData(at, Json{{"checked", next}}));
                walk(*parent.children[i], at);
                at.pop_back();
            }
        };
        Path at = path;
        walk(*node, at);
    }
    return t;
}

} // namespace editor::commands
