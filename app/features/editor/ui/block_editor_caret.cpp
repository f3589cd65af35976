// The block editor's caret: hit testing, the caret's place and its moves by key.
#include "app/features/editor/ui/block_editor_parts.h"

#include "app/features/editor/state/commands/block_kinds.h"
#include "app/features/editor/state/unified_editor_controller.h"

#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace editor {

using document::Delta;
using document::Json;
using document::Node;
using document::Operation;
using document::Path;
using document::Position;
using document::Selection;
using document::Transaction;

// The caret sits at the head, the moving end of a selection, so while a range is extended this
// follows the end that the keys move. Null without a selection.
QRect BlockEditorView::caretRect() const
{
    const auto &selection = m_controller->state().selection();
    return selection ? positionRect(selection->head) : QRect();
}

QRect BlockEditorView::positionRect(const document::Position &position) const
{
    // Text with a laid-out place gets a box measured in its own layout and then moved by the
    // origin. What has none, such as a block without text, falls through to a 2 px bar as high as
    // the row's content.
    if (const auto place = textPlace(position.path))
        return block_view::caretBox(*place->text, int(position.offset)).translated(place->origin).toRect();
    const int index = itemIndexOf(position.path);
    if (index < 0)
        return {};
    const Layout &layout = layoutFor(index);
    return QRectF(textLeft(index), itemTop(index) + layout.textTop, 2, layout.height).toRect();
}

// Goes from path to node to id, since rows are indexed by id. The result is -1 both for a path
// that leads nowhere and for a node without a row of its own; callers must test for it before
// indexing m_items.
int BlockEditorView::itemIndexOf(const Path &path) const
{
    const Node *node = m_controller->state().document().nodeAt(path);
    if (!node)
        return -1;
    const auto found = m_indexOfId.find(node->id);
    return found == m_indexOfId.end() ? -1 : found->second;
}

// Snaps to the nearest block instead of failing: the result is empty only when there are no
// blocks. Use chipAt() where a miss must count as a miss.
std::optional<PositionHit> BlockEditorView::hitTest(QPointF point) const
{
    if (m_items.empty())
        return std::nullopt;
    const QMarginsF padding = contentPadding();
    // From viewport to content coordinates: scrolled by 300 with a top padding of 20, a point at y
    // 50 lies at 330 in the rows. The value is negative inside the top padding, so the row lookup
    // clamps it while the test further down still sees the sign.
    const qreal y = point.y() + verticalScrollBar()->value() - padding.top();
    const int index = m_heights.indexAt(std::max<qreal>(0, y));
    const Layout &layout = layoutFor(index);
    const Item &item = *m_items[std::size_t(index)];
    PositionHit hit{item.path, 0, false};
    if (item.node->type == "table" && !layout.cells.empty()) {
        // The cell under the point, or the nearest one in its row.
        const QPointF at(point.x() - textLeft(index), y - m_heights.before(index) - layout.textTop);
        const Layout::Cell *best = nullptr;
        qreal distance = 0;
        for (const Layout::Cell &cell : layout.cells) {
            const qreal dx = std::max({cell.rect.left() - at.x(), 0.0, at.x() - cell.rect.right()});
            const qreal dy = std::max({cell.rect.top() - at.y(), 0.0, at.y() - cell.rect.bottom()});
            // Both distances are zero inside a cell. Vertical distance weighs four times as much,
            // so a cell beside the point beats one in another row: 30 px to the side counts 30, 10
            // px below counts 40.
            const qreal d = dx + dy * 4;
            if (!best || d < distance) {
                best = &cell;
                distance = d;
            }
        }
        const QPointF inText = at - best->textOrigin();
        const QTextLayout &text = *best->text;
        QTextLine line = text.lineAt(0);
        for (int i = 0; i < text.lineCount(); ++i)
            if (inText.y() >= text.lineAt(i).y() - 1e-6)
                line = text.lineAt(i);
        hit.path = best->path;
        hit.offset = line.isValid() ? line.xToCursor(inText.x()) : 0;
        return hit;
    }
    // A block without text can be hit only as a whole, at offset 0.
    if (!layout.text)
        return hit;
    const qreal left = textLeft(index);
    const qreal inside = y - m_heights.before(index) - layout.textTop;
    if (item.node->type == "todo_list" && point.x() < left && point.x() >= left - block_view::kMarker - 4)
        hit.todoBox = true;
    // Above the rows the caret goes to the start of the block and below them to the end of its
    // text, whatever the x.
    if (y < 0) {
        hit.offset = 0;
        return hit;
    }
    if (y >= m_heights.total()) {
        hit.offset = item.node->textLength();
        return hit;
    }
    const QTextLayout &text = *layout.text;
    QTextLine line = text.lineAt(0);
    for (int i = 0; i < text.lineCount(); ++i) {
        if (inside >= text.lineAt(i).y() - 1e-6)
            line = text.lineAt(i);
    }
    if (line.isValid())
        hit.offset = line.xToCursor(point.x() - left);
    return hit;
}

// The pointer leads into the row's layout, so it must not be kept beyond the next change that may
// rebuild that layout.
const InlineChip *BlockEditorView::chipAt(QPointF point) const
{
    if (m_items.empty())
        return nullptr;
    const qreal y = point.y() + verticalScrollBar()->value() - contentPadding().top();
    // Points in the padding above or below the rows are refused here; snapping to the nearest row,
    // as hitTest() does, would report chips that are not under the pointer.
    if (y < 0 || y >= m_heights.total())
        return nullptr;
    const int index = m_heights.indexAt(y);
    const Layout &layout = layoutFor(index);
    if (!layout.text)
        return nullptr;
    const QPointF inLayout(point.x() - textLeft(index), y - m_heights.before(index) - layout.textTop);
    for (const InlineChip &chip : layout.chips)
        if (block_view::chipBox(*layout.text, chip.offset).contains(inLayout))
            return &chip;
    return nullptr;
}

// With extend the anchor stays and only the head moves; without a selection to extend, a plain
// caret is set.
void BlockEditorView::setCaret(const Path &path, qsizetype offset, bool extend)
{
    const auto &current = m_controller->state().selection();
    const Position head{path, offset};
    Selection next = extend && current ? Selection{current->anchor, head} : Selection::caret(head);
    // This has to come first: ensureCaretVisible() reads the caret back from the controller, and a
    // screen reader told of the move may ask for it too.
    m_controller->setSelection(next);
    // Working out the offset walks through the blocks, so it is skipped when no accessibility
    // client is active.
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, accessibleOffsetOf(head));
        QAccessible::updateAccessibility(&moved);
    }
    // Pending state and preedit text belong to the old place and must not follow the caret to the
    // new one.
    m_pending.reset();
    m_preedit.clear();
    restartBlink();
    ensureCaretVisible();
    viewport()->update();
}

// Scrolls by the least amount that shows the caret with a 4 px gap. In a viewport 400 high, a
// caret bottom at 420 scrolls by 24 and ends at 396; a top at -10 scrolls by -14 and ends at 4.
void BlockEditorView::ensureCaretVisible()
{
    const QRect caret = caretRect();
    if (caret.isNull())
        return;
    if (caret.top() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() + caret.top() - 4);
    else if (caret.bottom() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + caret.bottom() - viewport()->height() + 4);
}

// Returns whether the key was handled, not whether the caret moved: Left at the very start of the
// document still gives true. False means another key, no blocks, or a head without a row, besides
// what moveInTable() reports.
bool BlockEditorView::moveCaret(int key, bool extend, bool word)
{
    // A copy, because setCaret() replaces the controller's selection while its old ends are still
    // in use here. Without a selection, the move starts from the beginning of the first block.
    auto selection = m_controller->state().selection();
    if (!selection) {
        if (m_items.empty())
            return false;
        m_controller->setSelection(Selection::caret({m_items.front()->path, 0}));
        selection = m_controller->state().selection();
    }
    const Position head = selection->head;
    // Tables are dealt with before the row lookup, since a head inside a cell counts through its
    // table. A range collapses here just as in plain text; the other moves go to moveInTable().
    if (const int table = tableItemOf(head.path); table >= 0) {
        if (!extend && !selection->isCollapsed() && (key == Qt::Key_Left || key == Qt::Key_Right)) {
            const Position to = key == Qt::Key_Left ? selection->start() : selection->end();
            setCaret(to.path, to.offset, false);
            return true;
        }
        return moveInTable(key, extend, table, head.path);
    }
    const int index = itemIndexOf(head.path);
    if (index < 0)
        return false;
    const Node &node = *m_items[std::size_t(index)]->node;
    const QString text = node.delta ? node.delta->plainText() : QString();
    // Without Shift, a range collapses to its side.
    if (!extend && !selection->isCollapsed() && (key == Qt::Key_Left || key == Qt::Key_Right)) {
        const Position to = key == Qt::Key_Left ? selection->start() : selection->end();
        setCaret(to.path, to.offset, false);
        return true;
    }
    const auto endOf = [this](int i) { return m_items[std::size_t(i)]->node->textLength(); };
    // A negative goal means none is set. Horizontal moves forget it, so that the next vertical
    // move measures afresh from the caret.
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown)
        m_goalX = -1;
    switch (key) {
    case Qt::Key_Left:
        if (head.offset > 0) {
            // Steps by grapheme, so a surrogate pair or a letter with combining marks is crossed
            // in one press.
            qsizetype to = document::previousGraphemeOffset(text, head.offset);
            if (word) {
                QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
                finder.setPosition(int(head.offset));
                // Skips boundaries that stand before white space, so the caret lands on word
                // starts. In "one two", 7 goes to 4, and 4 passes 3 and goes to 0. The finder
                // returns -1 when nothing is left, hence the clamp below.
                do {
                    to = finder.toPreviousBoundary();
                } while (to > 0 && text.at(to).isSpace());
                to = std::max<qsizetype>(0, to);
            }
            setCaret(head.path, to, extend);
        } else if (index > 0) {
            // Leaving a block backwards enters a table at its far edge, or other blocks at the end
            // of their text.
            if (const auto into = tableEdge(index - 1, true))
                setCaret(into->path, into->offset, extend);
            else
                setCaret(m_items[std::size_t(index - 1)]->path, endOf(index - 1), extend);
        }
        return true;
    case Qt::Key_Right:
        if (head.offset < text.size()) {
            qsizetype to = document::nextGraphemeOffset(text, head.offset);
            if (word) {
                QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
                finder.setPosition(int(head.offset));
                // The mirror case stops at word ends: in "one two", 0 goes to 3, and 3 passes 4
                // and goes to 7. A result of -1 means no boundary follows and becomes the end of
                // the text.
                do {
                    to = finder.toNextBoundary();
                } while (to > 0 && to < text.size() && text.at(to - 1).isSpace());
                to = to < 0 ? text.size() : to;
            }
            setCaret(head.path, to, extend);
        } else if (index + 1 < int(m_items.size())) {
            if (const auto into = tableEdge(index + 1, false))
                setCaret(into->path, into->offset, extend);
            else
                setCaret(m_items[std::size_t(index + 1)]->path, 0, extend);
        }
        return true;
    case Qt::Key_Home:
    case Qt::Key_End: {
        // With word set, Home and End span the document; without it, they keep to the visual line
        // the caret is on.
        if (word) {
            const int target = key == Qt::Key_Home ? 0 : int(m_items.size()) - 1;
            setCaret(m_items[std::size_t(target)]->path, key == Qt::Key_Home ? 0 : endOf(target), extend);
            return true;
        }
        const Layout &layout = layoutFor(index);
        if (!layout.text)
            return true;
        const QTextLine line = layout.text->lineForTextPosition(int(head.offset));
        if (!line.isValid())
            return true;
        qsizetype to = key == Qt::Key_Home ? line.textStart() : line.textStart() + line.textLength();
        // The offset after a wrapped line's trailing space already belongs to the next line. If
        // "hello world" wraps after the space, the first line ends at 6, and End goes to 5 to stay
        // on it. On the last line the offset equals the text size and is left alone.
        if (key == Qt::Key_End && to > line.textStart() && to < text.size() && text.at(to - 1).isSpace())
            --to;
        setCaret(head.path, to, extend);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const QRect caret = caretRect();
        // The x is taken at the first vertical move and kept for the following ones, so passing a
        // short line does not pull the caret to the left for good.
        if (m_goalX < 0)
            m_goalX = caret.left();
        const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
        // A distance of 1 marks a move by line; the page keys move by the height of the viewport.
        const qreal distance = (key == Qt::Key_Up || key == Qt::Key_Down) ? 1 : viewport()->height();
        // Up/Down: the line next to the caret's, at the same x, crossing blocks.
        const Layout &layout = layoutFor(index);
        if (distance == 1 && layout.text) {
            const QTextLine line = layout.text->lineForTextPosition(int(head.offset));
            const int target = line.lineNumber() + (up ? -1 : 1);
            if (line.isValid() && target >= 0 && target < layout.text->lineCount()) {
                const qreal left = textLeft(index);
                setCaret(head.path, layout.text->lineAt(target).xToCursor(m_goalX - left), extend);
                return true;
            }
            int other = index + (up ? -1 : 1);
            while (other >= 0 && other < int(m_items.size()) && false)
                other += up ? -1 : 1;
            // With no block further that way, Up goes to the start of the text and Down to its
            // end.
            if (other < 0) {
                setCaret(head.path, 0, extend);
                return true;
            }
            if (other >= int(m_items.size())) {
                setCaret(head.path, text.size(), extend);
                return true;
            }
            // A table is entered at the place tableEdge() gives, with offset 0 on the way down,
            // instead of at the goal x.
            if (const auto into = tableEdge(other, up)) {
                const qreal goal = m_goalX;
                setCaret(into->path, up ? into->offset : 0, extend);
                m_goalX = goal;
                return true;
            }
            const Layout &next = layoutFor(other);
            qsizetype offset = 0;
            if (next.text && next.text->lineCount() > 0) {
                // Coming from below, the caret enters the block's last line; from above, its
                // first. A block without lines takes offset 0.
                const QTextLine l = next.text->lineAt(up ? next.text->lineCount() - 1 : 0);
                offset = l.xToCursor(m_goalX - textLeft(other));
            }
            const qreal goal = m_goalX;
            setCaret(m_items[std::size_t(other)]->path, offset, extend);
            m_goalX = goal;
            return true;
        }
        const qreal goal = m_goalX;
        const QPointF target(goal, caret.center().y() + (up ? -distance : distance));
        // The scroll must precede the hit test, which reads the scroll bar. The point tested is
        // the caret's old place on screen: with the caret at y 100 in a view 600 high, Page Down
        // brings the content from y 700 under it, and the caret lands there.
        verticalScrollBar()->setValue(verticalScrollBar()->value() + int(up ? -distance : distance));
        const QPointF inView(goal, target.y() - (up ? -distance : distance));
        if (const auto hit = hitTest(inView))
            setCaret(hit->path, hit->offset, extend);
        m_goalX = goal;
        return true;
    }
    default:
        return false;
    }
}

} // namespace editor
