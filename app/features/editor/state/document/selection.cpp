/*
 * Orders, walks and carries positions in the block tree by comparing index paths from the root.
 * Document order decides which end of a selection comes first, and the block lists, the plain text
 * and the whole-block test build on that order and on the path lookup. Changes are followed by
 * replaying their steps on a path and an offset, then fitting the result to the tree as it stands
 * afterwards. Nothing here keeps state, so a path means something only together with the root it
 * was made for.
 */
#include "app/features/editor/state/document/selection.h"

#include "app/features/editor/state/document/node.h"
#include "app/features/editor/state/document/transaction.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace editor::document {

std::strong_ordering compareInDocument(const Position &a, const Position &b)
{
    // The first index that differs decides: [1, 5] comes before [2], however deep either path
    // goes.
    const std::size_t common = std::min(a.path.size(), b.path.size());
    for (std::size_t i = 0; i < common; ++i)
        if (a.path[i] != b.path[i])
            return a.path[i] <=> b.path[i];
    // An ancestor comes before its descendants.
    if (a.path.size() != b.path.size())
        return a.path.size() <=> b.path.size();
    // Offsets count only within one block: [1] at offset 9 still comes before [1, 0] at offset 0.
    return a.offset <=> b.offset;
}

const Position &Selection::start() const
{
    // The reference points into this selection, so it must not outlive it.
    return compareInDocument(anchor, head) == std::strong_ordering::greater ? head : anchor;
}

const Position &Selection::end() const
{
    return compareInDocument(anchor, head) == std::strong_ordering::greater ? anchor : head;
}

const Node *nodeAt(const Node &root, const Path &path)
{
    // An empty path gives the root itself, not null.
    const Node *node = &root;
    for (const int index : path) {
        if (index < 0 || std::size_t(index) >= node->children.size())
            return nullptr;
        node = node->children[std::size_t(index)].get();
    }
    return node;
}

namespace {

// Every block in document order between two paths, both included.
void collect(const Node &node, Path &path, const Path &first, const Path &last, std::vector<Path> &out)
{
    // Blocks before `first` are walked but not listed, since `first` may be nested in one of them.
    for (std::size_t i = 0; i < node.children.size(); ++i) {
        path.push_back(int(i));
        const Position here{path, 0};
        // Both sides get offset 0, so only the paths are compared. Once one sibling lies past
        // `last`, the later ones do too. The pop before returning hands the shared path back as
        // the caller left it.
        if (compareInDocument(here, Position{last, 0}) == std::strong_ordering::greater) {
            path.pop_back();
            return;
        }
        if (compareInDocument(here, Position{first, 0}) != std::strong_ordering::less)
            out.push_back(path);
        collect(*node.children[i], path, first, last, out);
        path.pop_back();
    }
}

bool isAncestor(const Path &ancestor, const Path &path)
{
    // A strict prefix, so a path is not its own ancestor. The size test must come first:
    // std::equal reads as many entries of `path` as `ancestor` has.
    return ancestor.size() < path.size() && std::equal(ancestor.begin(), ancestor.end(), path.begin());
}

} // namespace

bool isInsideTable(const Node &root, const Path &path)
{
    const Node *at = &root;
    for (const int index : path) {
        if (index < 0 || std::size_t(index) >= at->children.size())
            return false;
        at = at->children[std::size_t(index)].get();
        if (at->type == "table")
            return true;
    }
    return false;
}

std::vector<Path> blocksInSelection(const Node &root, const Selection &selection)
{
    std::vector<Path> out;
    const Path &first = selection.start().path;
    const Path &last = selection.end().path;
    // Testing `first` for emptiness covers `last` too, because an empty path sorts before all
    // others.
    if (!nodeAt(root, first) || !nodeAt(root, last) || first.empty())
        return out;
    Path path;
    collect(root, path, first, last, out);
    return out;
}

std::vector<Path> selectedBlocks(const Node &root, const Selection &selection)
{
    std::vector<Path> out;
    for (Path &path : blocksInSelection(root, selection)) {
        // In document order a block's descendants follow it straight away, so the last one taken
        // is the only ancestor to look for.
        if (!out.empty() && isAncestor(out.back(), path))
            continue;
        out.push_back(std::move(path));
    }
    return out;
}

bool selectionCoversWholeBlocks(const Node &root, const Selection &selection)
{
    const Node *last = nodeAt(root, selection.end().path);
    if (!last || !nodeAt(root, selection.start().path))
        return false;
    if (selection.start().offset != 0 || selection.end().offset < last->textLength())
        return false;
    // The end must be the last block of its top-level block: ending in a parent leaves its
    // children out.
    const Node *top = nodeAt(root, Path{selection.end().path.front()});
    // Following the last child down finds the final block. If [0] holds the childless [0, 0] and
    // [0, 1], an end in [0, 1] passes, while one in [0] or [0, 0] does not.
    while (!top->children.empty())
        top = top->children.back().get();
    return top == last;
}

namespace {

QString tokenText(const Json &attributes)
{
    // The first key present decides: a mention without a string name gives an empty text, and the
    // tag is not tried.
    for (const auto &[key, sign] : {std::pair("mention", u'@'), std::pair("tag", u'#')}) {
        const Json *token = toolkit::json::member(attributes, key);
        if (!token)
            continue;
        const Json *name = token->is_object() ? toolkit::json::member(*token, "name") : nullptr;
        return name && name->is_string() ? QChar(sign) + QString::fromStdString(name->get<std::string>()) : QString();
    }
    return {};
}

} // namespace

QString selectedPlainText(const Node &root, const Selection &selection)
{
    QStringList lines;
    for (const Path &path : blocksInSelection(root, selection)) {
        const Node *node = nodeAt(root, path);
        if (!node || !node->delta)
            continue;
        // Only the first and last blocks are cut. With both ends in one block, offsets 3 and 8
        // take five units from 3.
        const qsizetype from = path == selection.start().path ? selection.start().offset : 0;
        const qsizetype to = path == selection.end().path ? selection.end().offset : node->textLength();
        QString line;
        const Delta part = node->delta->slice(from, std::max<qsizetype>(0, to - from));
        for (const TextRun &run : part.runs()) {
            const QString token = run.attributes ? tokenText(*run.attributes) : QString();
            if (!token.isEmpty())
                line += token;
            else
                line += QString(run.text).remove(QChar(kObjectReplacement));
        }
        // Added even when empty, so a blank paragraph stays a blank line, while a block without a
        // delta leaves no line.
        lines.push_back(line);
    }
    return lines.join(QLatin1Char('\n'));
}

qsizetype nextGraphemeOffset(const QString &text, qsizetype offset)
{
    if (offset >= text.size())
        return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(std::max<qsizetype>(offset, 0));
    const qsizetype next = finder.toNextBoundary();
    // The finder answers -1 when it has no further boundary.
    return next < 0 ? text.size() : next;
}

qsizetype previousGraphemeOffset(const QString &text, qsizetype offset)
{
    if (offset <= 0)
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(std::min(offset, text.size()));
    const qsizetype previous = finder.toPreviousBoundary();
    return previous < 0 ? 0 : previous;
}

namespace {

// A position whose block was removed lands on the block that took its place, or the one before.
Position landing(Path path, const Node &root)
{
    // Tries the deepest level first and climbs while the parent is gone or childless. With three
    // blocks left, [3] becomes the end of [2]; with nothing left under [1], [1, 0] becomes the
    // start of [1].
    while (!path.empty()) {
        const Path parentPath(path.begin(), path.end() - 1);
        const Node *parent = nodeAt(root, parentPath);
        if (parent && !parent->children.empty()) {
            const int count = int(parent->children.size());
            if (path.back() < count)
                return Position{path, 0};
            path.back() = count - 1;
            return Position{path, nodeAt(root, path)->textLength()};
        }
        path.pop_back();
    }
    return Position{path, 0};
}

} // namespace

Position mapPosition(const Position &position, const std::vector<MapStep> &steps, const Node &root)
{
    using Kind = Operation::Kind;
    Position out = position;
    bool removed = false;
    for (const MapStep &step : steps) {
        if (step.kind == Kind::insertText || step.kind == Kind::deleteText) {
            if (removed || step.path != out.path)
                continue;
            // Text inserted right at the caret pushes it along: three units at offset 4 move a
            // caret from 4 to 7.
            if (step.kind == Kind::insertText) {
                if (out.offset >= step.offset)
                    out.offset += step.length;
            } else if (out.offset > step.offset + step.length) {
                // Deleting three units at 2 takes a caret at 7 to 4; one at 3, 4 or 5 lands on 2.
                out.offset -= step.length;
            } else if (out.offset > step.offset) {
                out.offset = step.offset;
            }
            continue;
        }
        if (step.kind != Kind::insertNodes && step.kind != Kind::deleteNodes)
            continue;
        // A node step shifts siblings at the level of its last index. It touches this position
        // only if the path reaches that level and shares the indexes above it.
        const std::size_t depth = step.path.size() - 1;
        if (out.path.size() <= depth
            || !std::equal(step.path.begin(), step.path.begin() + std::ptrdiff_t(depth), out.path.begin()))
            continue;
        int &at = out.path[depth];
        const int index = step.path[depth];
        if (step.kind == Kind::insertNodes) {
            if (at >= index)
                at += int(step.length);
        } else if (at >= index + int(step.length)) {
            // Deleting two blocks at [1] turns [4, 0] into [2, 0], while [2, 0] itself was in the
            // deleted range and is cut to [1].
            at -= int(step.length);
        } else if (at >= index) {
            at = index;
            out.path.resize(depth + 1);
            out.offset = 0;
            // Later text steps are ignored from here, but node steps still shift the index where
            // the position will land.
            removed = true;
        }
    }
    const Node *node = nodeAt(root, out.path);
    if (removed || !node || out.path.empty())
        return landing(out.path, root);
    out.offset = std::clamp<qsizetype>(out.offset, 0, node->textLength());
    return out;
}

Selection mapSelection(const Selection &selection, const std::vector<MapStep> &steps, const Node &root)
{
    return Selection{mapPosition(selection.anchor, steps, root), mapPosition(selection.head, steps, root)};
}

} // namespace editor::document
