/*
 * Builds edit operations and runs lists of them against a tree of blocks, either completely or not
 * at all. `apply` and `applyInPlace` both go to `run`, which hands each operation to `runOne`;
 * that one finds its block with `resolve`, changes the tree and returns the operation that takes
 * the change back. The steps recorded along the way let `run` translate paths written against the
 * starting document. After a throw, the collected inverses are run backwards and the blocks'
 * revision counters are restored. `moveBlockTo` relies on the translation.
 */
#include "app/features/editor/state/document/document.h"

#include <algorithm>
#include <stdexcept>

namespace editor::document {

namespace {

std::string pathText(const Path &path)
{
    std::string text = "[";
    for (std::size_t i = 0; i < path.size(); ++i)
        text += (i ? "," : "") + std::to_string(path[i]);
    return text + "]";
}

bool hasPrefix(const Path &path, const Path &prefix, std::size_t length)
{
    // Strictly longer than `length`, because mapThrough uses path[length] right after this returns
    // true.
    if (path.size() <= length)
        return false;
    return std::equal(prefix.begin(), prefix.begin() + std::ptrdiff_t(length), path.begin());
}

// Carries a path of an operation through an earlier structural change; false when the block it
// names was removed. An insertion target may stand where removed blocks stood.
bool mapThrough(Path &path, const MapStep &step, bool insertionTarget)
{
    // Only node steps move a path. Text offsets are not translated at all: they count in the text
    // as earlier operations left it.
    if (step.kind != Operation::Kind::insertNodes && step.kind != Operation::Kind::deleteNodes)
        return true;
    // The last index is the position among siblings, the ones before it name the parent. runOne
    // refuses an empty path before recording a node step, so this does not wrap.
    const std::size_t depth = step.path.size() - 1;
    if (!hasPrefix(path, step.path, depth))
        return true;
    const int index = step.path[depth];
    int &at = path[depth];
    const int count = int(step.length);
    if (step.kind == Operation::Kind::insertNodes) {
        // A block at the insertion point moves behind the new ones: after two blocks go in at [1],
        // [1,0] becomes [3,0]. A second insertion at [1] likewise lands at [3], after the first
        // group.
        if (at >= index)
            at += count;
        return true;
    }
    // With two blocks deleted at [1], [4] becomes [2] and [0] stays, while [2] and [2,0] name
    // something that is gone.
    if (at >= index + count) {
        at -= count;
        return true;
    }
    if (at < index)
        return true;
    // Only a target directly among the removed siblings can fall back to the gap: [2] becomes [1],
    // but [2,0] has lost its parent and fails.
    if (insertionTarget && path.size() == depth + 1) {
        at = index;
        return true;
    }
    return false;
}

void checkChanges(const Json &changes)
{
    if (!changes.is_object())
        throw std::invalid_argument("data changes are not an object");
    if (changes.contains("delta"))
        throw std::invalid_argument("a block's text changes through text operations");
}

} // namespace

// Like the other factories, it only fills in fields; paths, counts and null blocks are checked
// when `runOne` executes the operation. Running it moves the blocks into the tree, so the same
// operation cannot insert them a second time.
Operation Operation::insertNodes(Path at, NodeList nodes)
{
    Operation op;
    op.m_kind = Kind::insertNodes;
    op.m_path = std::move(at);
    op.m_nodes = std::move(nodes);
    return op;
}

Operation Operation::insertNode(Path at, std::unique_ptr<Node> node)
{
    NodeList nodes;
    nodes.push_back(std::move(node));
    return insertNodes(std::move(at), std::move(nodes));
}

Operation Operation::deleteNodes(Path at, int count)
{
    Operation op;
    op.m_kind = Kind::deleteNodes;
    op.m_path = std::move(at);
    op.m_count = count;
    return op;
}

Operation Operation::updateData(Path at, Json changes)
{
    Operation op;
    op.m_kind = Kind::updateData;
    op.m_path = std::move(at);
    op.m_changes = std::move(changes);
    return op;
}

Operation Operation::insertText(Path at, qsizetype offset, const QString &text, Attributes attributes)
{
    return insertText(std::move(at), offset, Delta(text, std::move(attributes)));
}

Operation Operation::insertText(Path at, qsizetype offset, Delta text)
{
    Operation op;
    op.m_kind = Kind::insertText;
    op.m_path = std::move(at);
    op.m_offset = offset;
    op.m_length = text.length();
    op.m_text = std::move(text);
    return op;
}

Operation Operation::deleteText(Path at, qsizetype offset, qsizetype length)
{
    Operation op;
    op.m_kind = Kind::deleteText;
    op.m_path = std::move(at);
    op.m_offset = offset;
    op.m_length = length;
    return op;
}

Operation Operation::formatText(Path at, qsizetype offset, qsizetype length, Json changes)
{
    Operation op;
    op.m_kind = Kind::formatText;
    op.m_path = std::move(at);
    op.m_offset = offset;
    op.m_length = length;
    op.m_changes = std::move(changes);
    return op;
}

Operation Operation::updatePageData(Json changes)
{
    Operation op;
    op.m_kind = Kind::updatePageData;
    op.m_changes = std::move(changes);
    return op;
}

Document::Document() : m_page(std::make_unique<Node>("page")) {}

Document::Document(std::unique_ptr<Node> page) : m_page(std::move(page))
{
    // `resolve`, the writers and `page()` dereference the page unchecked, so a null one becomes an
    // empty page here and is ignored in `replaceContent`.
    if (!m_page)
        m_page = std::make_unique<Node>("page");
}

Document Document::fromJson(const Json &blockDocument)
{
    if (!blockDocument.is_object())
        throw std::invalid_argument("a block document is not an object");
    const auto page = blockDocument.find("document");
    if (page == blockDocument.end() || !page->is_object())
        throw std::invalid_argument("a block document has no page");
    return Document(Node::fromJson(*page));
}

Document Document::fromJson(Json &&blockDocument)
{
    if (!blockDocument.is_object())
        throw std::invalid_argument("a block document is not an object");
    const auto page = blockDocument.find("document");
    if (page == blockDocument.end() || !page->is_object())
        throw std::invalid_argument("a block document has no page");
    return Document(Node::fromJson(std::move(*page)));
}

Json Document::toJson() const
{
    Json out = Json::object();
    appendMember(out, "document", m_page->toJson());
    return out;
}

// Writes into one string without building the value that `toJson` makes; the wrapper has to keep
// the same single "document" member, which `fromJson` looks for.
std::string Document::toStoredText() const
{
    std::string out;
    out.reserve(4096);
    out += "{\"document\":";
    m_page->writeStored(out);
    out += '}';
    return out;
}

const Node *Document::nodeAt(const Path &path) const
{
    return editor::document::nodeAt(*m_page, path);
}

// Walks child by child from the page; an empty path gives the page itself. The trail receives the
// page first and the found block last, so [2,0] yields three entries.
Node &Document::resolve(const Path &path, std::vector<Node *> *trail)
{
    Node *node = m_page.get();
    if (trail)
        trail->push_back(node);
    for (const int index : path) {
        if (index < 0 || std::size_t(index) >= node->children.size())
            throw std::invalid_argument("no block at " + pathText(path));
        node = node->children[std::size_t(index)].get();
        if (trail)
            trail->push_back(node);
    }
    return *node;
}

void Document::replaceContent(std::unique_ptr<Node> page)
{
    if (page)
        m_page = std::move(page);
}

// Paths here are those of the document before the first operation: with A, B, C, deleting [0] and
// [2] removes A and C, because the second path is translated to [1].
AppliedChanges Document::apply(std::vector<Operation> &operations)
{
    return run(operations, true);
}

AppliedChanges Document::applyInPlace(std::vector<Operation> &operations)
{
    return run(operations, false);
}

namespace {

struct RevisionRecord {
    std::vector<std::pair<Node *, std::uint64_t>> *bumps = nullptr;
};
// Lets `bump` report to the `run` in progress on this thread; while it is null, revisions are
// raised without being noted.
thread_local RevisionRecord tRevisions;

// Raises the revision of each block from the page down to the changed one, so a change deep in the
// tree shows at the page too.
void bump(const std::vector<Node *> &trail)
{
    for (Node *node : trail) {
        if (tRevisions.bumps)
            tRevisions.bumps->emplace_back(node, node->revision);
        ++node->revision;
    }
}

} // namespace

AppliedChanges Document::run(std::vector<Operation> &operations, bool mapPaths)
{
    AppliedChanges changes;
    // With the room reserved, adding an inverse does not reallocate, which could otherwise throw
    // after the tree has changed and lose the way back.
    changes.inverse.reserve(operations.size());
    std::vector<std::pair<Node *, std::uint64_t>> bumps;
    RevisionRecord saved = tRevisions;
    tRevisions.bumps = &bumps;
    try {
        for (Operation &operation : operations) {
            if (mapPaths) {
                const bool target = operation.m_kind == Operation::Kind::insertNodes;
                // The operation keeps the translated path, so the step it records is in the
                // coordinates of its own moment, as the next translation expects.
                for (const MapStep &step : changes.steps)
                    if (!mapThrough(operation.m_path, step, target))
                        throw std::invalid_argument("a block removed earlier in the transaction at "
                                                    + pathText(operation.m_path));
            }
            changes.inverse.push_back(runOne(operation, changes));
        }
    } catch (...) {
        // Put back what ran, newest first; the removed blocks live until the revisions are back.
        std::vector<AppliedChanges> undone;
        tRevisions.bumps = nullptr;
        for (auto it = changes.inverse.rbegin(); it != changes.inverse.rend(); ++it) {
            undone.emplace_back();
            undone.back().inverse.push_back(runOne(*it, undone.back()));
        }
        // Newest first matters when a block was bumped more than once: with 5 and 6 noted, 6 is
        // written and then 5, the value from before the transaction.
        for (auto it = bumps.rbegin(); it != bumps.rend(); ++it)
            it->first->revision = it->second;
        tRevisions = saved;
        throw;
    }
    tRevisions = saved;
    // Collected oldest first, returned newest first, so the list can go to `applyInPlace` as it
    // is.
    std::reverse(changes.inverse.begin(), changes.inverse.end());
    std::sort(changes.changedIds.begin(), changes.changedIds.end());
    changes.changedIds.erase(std::unique(changes.changedIds.begin(), changes.changedIds.end()),
                             changes.changedIds.end());
    return changes;
}

Operation Document::runOne(Operation &op, AppliedChanges &changes)
{
    using Kind = Operation::Kind;
    std::vector<Node *> trail;
    switch (op.m_kind) {
    case Kind::insertNodes:
    case Kind::deleteNodes: {
        if (op.m_path.empty())
            throw std::invalid_argument("the page cannot be inserted or removed");
        const Path parentPath(op.m_path.begin(), op.m_path.end() - 1);
        Node &parent = resolve(parentPath, &trail);
        const int index = op.m_path.back();
        if (op.m_kind == Kind::insertNodes) {
            // An index equal to the child count is allowed and appends. Nulls are looked for
            // before anything moves, so a refused list leaves the tree as it was.
            if (index < 0 || std::size_t(index) > parent.children.size())
                throw std::invalid_argument("no place for blocks at " + pathText(op.m_path));
            for (const auto &node : op.m_nodes)
                if (!node)
                    throw std::invalid_argument("an empty block to insert");
            const int count = int(op.m_nodes.size());
            // The ids are read before the move leaves null pointers behind; descendants of the
            // inserted blocks are not listed.
            for (const auto &node : op.m_nodes)
                changes.changedIds.push_back(node->id);
            parent.children.insert(parent.children.begin() + index, std::make_move_iterator(op.m_nodes.begin()),
                                   std::make_move_iterator(op.m_nodes.end()));
            op.m_nodes.clear();
            changes.changedIds.push_back(parent.id);
            bump(trail);
            changes.steps.push_back(MapStep{Kind::insertNodes, op.m_path, 0, count});
            return Operation::deleteNodes(op.m_path, count);
        }
        if (op.m_count < 1 || index < 0 || std::size_t(index) + std::size_t(op.m_count) > parent.children.size())
            throw std::invalid_argument("no " + std::to_string(op.m_count) + " blocks at " + pathText(op.m_path));
        // The removed blocks themselves, not copies, go into the inverse, so undoing puts the same
        // objects back.
        NodeList removed(std::make_move_iterator(parent.children.begin() + index),
                         std::make_move_iterator(parent.children.begin() + index + op.m_count));
        parent.children.erase(parent.children.begin() + index, parent.children.begin() + index + op.m_count);
        for (const auto &node : removed)
            changes.changedIds.push_back(node->id);
        changes.changedIds.push_back(parent.id);
        bump(trail);
        changes.steps.push_back(MapStep{Kind::deleteNodes, op.m_path, 0, op.m_count});
        return Operation::insertNodes(op.m_path, std::move(removed));
    }
    case Kind::updateData:
    case Kind::updatePageData: {
        Node &node = op.m_kind == Kind::updatePageData ? resolve({}, &trail) : resolve(op.m_path, &trail);
        // An exact operation carries a block's entire former data, which may itself have a "delta"
        // key (the text operations below test for one), so only partial changes are checked.
        if (!op.m_exact)
            checkChanges(op.m_changes);
        Operation inverse = Operation::updateData(op.m_path, node.data);
        inverse.m_kind = op.m_kind;
        inverse.m_exact = true;
        inverse.m_deltaIndex = node.deltaIndex;
        if (op.m_exact) {
            node.data = op.m_changes;
            node.deltaIndex = op.m_deltaIndex;
        } else {
            for (auto it = op.m_changes.begin(); it != op.m_changes.end(); ++it) {
                const auto found = node.data.find(it.key());
                // Null removes a key, other values set it. With keys a, b, c and the text at 2,
                // removing a puts the text at 1, while removing c leaves it at 2.
                if (it.value().is_null()) {
                    if (found == node.data.end())
                        continue;
                    // The text keeps its place among the keys that stay.
                    if (std::size_t(std::distance(node.data.begin(), found)) < node.deltaIndex)
                        --node.deltaIndex;
                    node.data.erase(found);
                } else if (found != node.data.end()) {
                    *found = it.value();
                } else {
                    appendMember(node.data, it.key(), it.value());
                }
            }
        }
        changes.changedIds.push_back(node.id);
        bump(trail);
        return inverse;
    }
    case Kind::insertText:
    case Kind::deleteText:
    case Kind::formatText: {
        if (op.m_path.empty())
            throw std::invalid_argument("the page has no text");
        Node &node = resolve(op.m_path, &trail);
        const bool hadDelta = node.delta.has_value();
        if (!hadDelta) {
            if (node.data.contains("delta"))
                throw std::invalid_argument("a block whose text is not runs of text at " + pathText(op.m_path));
            if (op.m_kind != Kind::insertText)
                throw std::out_of_range("a block without text at " + pathText(op.m_path));
        }
        Operation inverse;
        if (op.m_kind == Kind::insertText) {
            if (!hadDelta) {
                if (op.m_offset != 0)
                    throw std::out_of_range("text offset past the end at " + pathText(op.m_path));
                node.delta.emplace();
                node.deltaIndex = 0;
            }
            node.delta->insert(op.m_offset, op.m_text);
            inverse = Operation::deleteText(op.m_path, op.m_offset, op.m_text.length());
            // When this insertion created the text, the inverse is marked so that deleting it also
            // takes the empty text away; a block that already had an empty text keeps it.
            inverse.m_exact = !hadDelta;
            inverse.m_hadDelta = hadDelta;
            changes.steps.push_back(MapStep{Kind::insertText, op.m_path, op.m_offset, op.m_text.length()});
        } else if (op.m_kind == Kind::deleteText) {
            Delta removed = node.delta->slice(op.m_offset, op.m_length);
            node.delta->remove(op.m_offset, op.m_length);
            inverse = Operation::insertText(op.m_path, op.m_offset, std::move(removed));
            if (op.m_exact && !op.m_hadDelta && node.delta->isEmpty())
                node.delta.reset();
            changes.steps.push_back(MapStep{Kind::deleteText, op.m_path, op.m_offset, op.m_length});
        } else {
            // One attribute change cannot undo a format over mixed runs: if only the first half
            // was bold before all became bold, each half needs its own value. The inverse
            // therefore keeps the former runs and restores from them. No step is recorded, because
            // no position moves.
            Delta before = node.delta->slice(op.m_offset, op.m_length);
            if (op.m_exact)
                node.delta->restoreAttributes(op.m_offset, op.m_text);
            else
                node.delta->format(op.m_offset, op.m_length, op.m_changes);
            inverse = Operation::formatText(op.m_path, op.m_offset, op.m_length, Json());
            inverse.m_text = std::move(before);
            inverse.m_exact = true;
        }
        changes.changedIds.push_back(node.id);
        bump(trail);
        return inverse;
    }
    }
    throw std::invalid_argument("unknown operation");
}

Transaction moveBlockTo(const Document &document, const Path &from, const Path &to)
{
    const Node *moved = document.nodeAt(from);
    if (from.empty() || !moved)
        throw std::invalid_argument("no block to move at " + pathText(from));
    if (to.empty())
        throw std::invalid_argument("the page is no place for a block");
    const Path parentPath(to.begin(), to.end() - 1);
    const Node *parent = document.nodeAt(parentPath);
    if (!parent || to.back() < 0 || std::size_t(to.back()) > parent->children.size())
        throw std::invalid_argument("no place for a block at " + pathText(to));
    // Equal paths pass: the block is deleted and its clone put into the gap. Only a longer path
    // starting with `from` lies inside the moved block.
    if (to.size() > from.size() && std::equal(from.begin(), from.end(), to.begin()))
        throw std::invalid_argument("a block cannot move into itself");
    Transaction transaction;
    transaction.reason = QStringLiteral("move block");
    // Both paths refer to the document as it is, and `apply` translates the second. Moving [1] to
    // [3] among A, B, C, D inserts at [2] after the deletion and gives A, C, B, D.
    transaction.add(Operation::deleteNodes(from, 1));
    transaction.add(Operation::insertNode(to, moved->clone(true)));
    return transaction;
}

} // namespace editor::document
