// The block editor's tables: the grid laid out, a caret in a cell's paragraph, Tab between cells,
// columns resized by their borders, a row or a column added by the buttons beside the grid.
#include "app/features/editor/ui/block_editor_parts.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/editor/state/commands/block_kinds.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_tools.h"

#include <QFontMetricsF>
#include <QKeyEvent>

#include <algorithm>
#include <cmath>

namespace editor {

using document::Delta;
using document::Json;
using document::Node;
using document::Operation;
using document::Path;
using document::Position;
using document::Selection;
using document::Transaction;

// Turns a table node's cells into a grid and turns gestures on that grid back into edits.
// columnWidths settles the columns, layOutTable builds edges and cell layouts from them, and the
// hit tests, caret places and key moves read that cached layout. A cell's place comes from its
// colPosition and rowPosition, while its path comes from its index among the table's children, so
// the two orders may differ. addTableLine and finishResize change the document through applyEdit;
// a running drag lives in m_resize and is written only when it finishes.
std::vector<qreal> BlockEditorView::columnWidths(int index) const
{
    const Node &table = *m_items[std::size_t(index)]->node;
    const int columns = std::max(1, block_view::intOf(table.data, "colsLen", 1));
    const qreal minimum = block_view::numberOf(table.data, "colMinimumWidth", 40);
    const qreal fallback = block_view::numberOf(table.data, "colDefaultWidth", 160);
    // -1 marks a column for which no stored width has been found yet.
    std::vector<qreal> widths(std::size_t(columns), -1);
    bool stored = false;
    for (const auto &cell : table.children) {
        const int c = block_view::intOf(cell->data, "colPosition", -1);
        const qreal width = block_view::numberOf(cell->data, "width", -1);
        // The first cell with a positive width decides for its column; later cells of that column
        // are ignored, as are columns outside the grid.
        if (c >= 0 && c < columns && width > 0 && widths[std::size_t(c)] < 0) {
            widths[std::size_t(c)] = width;
            stored = true;
        }
    }
    for (qreal &width : widths)
        width = std::max(minimum, width < 0 ? fallback : width);
    // Columns never resized fill the row.
    if (!stored) {
        // Room for the add button is kept free in an editable view. Two columns in 668 px become
        // (668 - 28) / 2 = 320 each. Five would get 128, less than the default 160, so they keep
        // their width and the grid runs wider than the text.
        const qreal fill = (textWidth(index) - (m_options.readOnly ? 0 : block_view::kTableAddRoom)) / columns;
        if (fill > widths.front())
            std::fill(widths.begin(), widths.end(), fill);
    }
    // Applied after the fill, so a drag moves only its own column while the others stay filled.
    if (m_resize && m_resize->item == index && m_resize->column < columns)
        widths[std::size_t(m_resize->column)] = std::max(minimum, m_resize->width);
    return widths;
}

// Works in two passes: each cell's text is wrapped to its column's width, which gives the row
// heights, and only then are the rectangles set. Cells are appended, so the layout must come in
// with none.
void BlockEditorView::layOutTable(int index, Layout &layout, const QString &preedit) const
{
    const Item &item = *m_items[std::size_t(index)];
    const Node &table = *item.node;
    const int rows = std::max(1, block_view::intOf(table.data, "rowsLen", 1));
    const int columns = std::max(1, block_view::intOf(table.data, "colsLen", 1));
    const std::vector<qreal> widths = columnWidths(index);
    // Edges are running sums: widths of 100 and 160 give 0, 100 and 260.
    layout.columnLefts.assign(1, 0);
    for (const qreal width : widths)
        layout.columnLefts.push_back(layout.columnLefts.back() + width);
    const theme::AppColors colors = theme::appColorsOf(this);
    const EditorMetrics &m = editorMetricsFor(m_options.mode);
    const auto &selection = m_controller->state().selection();
    // Rows start at the default height and can only grow from it, so a row without a drawn cell
    // still has its place.
    std::vector<qreal> heights(std::size_t(rows), block_view::numberOf(table.data, "rowDefaultHeight", 40));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (std::size_t i = 0; i < table.children.size(); ++i) {
        const Node &cell = *table.children[i];
        const int r = block_view::intOf(cell.data, "rowPosition", -1);
        const int c = block_view::intOf(cell.data, "colPosition", -1);
        // A cell whose place is missing (older content) is not drawn: the grid shows it empty.
        if (r < 0 || c < 0 || r >= rows || c >= columns || cell.children.empty() || !cell.children.front()->delta)
            continue;
        const Node &paragraph = *cell.children.front();
        Layout::Cell out;
        // The path is the table's, then the child's index, then 0 for its first paragraph, the
        // only one drawn. It uses i and not the row and column, because edits address children by
        // index.
        out.path = item.path;
        out.path.push_back(int(i));
        out.path.push_back(0);
        out.row = r;
        out.column = c;
        const theme::TextStyle style{m.fontSize * 0.9, r == 0 ? 700 : 400, 0, 1.3, {}};
        const QFont &font = block_view::fontOf(style);
        out.text = std::make_unique<QTextLayout>(block_view::displayOf(paragraph), font);
        out.text->setCacheEnabled(true);
        out.text->setFormats(block_view::formatsOf(paragraph, font, colors, &out.chips));
        // Only the cell holding the selection's head gets the composed text. It must be set before
        // the lines are made, so that they wrap with it and the row grows.
        if (!preedit.isEmpty() && selection && selection->head.path == out.path)
            out.text->setPreeditArea(int(selection->head.offset), preedit);
        out.text->setTextOption(option);
        const qreal lineHeight = style.linePixels();
        qreal y = 0;
        out.text->beginLayout();
        for (QTextLine line = out.text->createLine(); line.isValid(); line = out.text->createLine()) {
            // The inner padding comes off both sides, so a 160 px column wraps at 144; the floor
            // of 1 keeps a very narrow column from a zero or negative width.
            line.setLineWidth(std::max<qreal>(1, widths[std::size_t(c)] - 2 * block_view::kCellInsideX));
            // Lines advance by the style's height, not their own, and are centred in it: a 16 px
            // line in a 20 px step is moved down by 2.
            line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
            y += lineHeight;
        }
        out.text->endLayout();
        // The tallest cell sets the row: two lines of 20 px plus 16 px of padding make 56, over a
        // default of 40.
        heights[std::size_t(r)] = std::max(heights[std::size_t(r)], std::max(y, lineHeight) + 2 * block_view::kCellInsideY);
        layout.cells.push_back(std::move(out));
    }
    layout.rowTops.assign(1, 0);
    for (const qreal height : heights)
        layout.rowTops.push_back(layout.rowTops.back() + height);
    // This has to wait for the loop above, as any later cell may still raise a row that was
    // already visited.
    for (Layout::Cell &cell : layout.cells) {
        const auto r = std::size_t(cell.row);
        const auto c = std::size_t(cell.column);
        cell.rect = QRectF(layout.columnLefts[c], layout.rowTops[r], widths[c], heights[r]);
    }
    // Reading order: row by row.
    std::sort(layout.cells.begin(), layout.cells.end(), [](const Layout::Cell &a, const Layout::Cell &b) {
        // tableEdge takes the first and last entries, and moveInTable steps to the neighbours, so
        // both depend on this order.
        return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
}

// Gives the flat index of the table around a cell's paragraph, or -1. The last two steps are the
// cell and its paragraph: [4, 2, 0] belongs to the item at [4].
int BlockEditorView::tableItemOf(const Path &cellPath) const
{
    if (cellPath.size() < 3)
        return -1;
    const Path tablePath(cellPath.begin(), cellPath.end() - 2);
    const int index = itemIndexOf(tablePath);
    return index >= 0 && m_items[std::size_t(index)]->node->type == "table" ? index : -1;
}

// Finds the text layout for a path, first among the blocks and then among table cells. The
// returned pointer is owned by the cached layout, so it is good only while that layout is kept.
// Nothing comes back for a block without text or a cell that has no place in the grid.
std::optional<BlockEditorView::TextPlace> BlockEditorView::textPlace(const Path &path) const
{
    if (const int index = itemIndexOf(path); index >= 0) {
        const Layout &layout = layoutFor(index);
        if (!layout.text)
            return std::nullopt;
        return TextPlace{layout.text.get(), QPointF(textLeft(index), itemTop(index) + layout.textTop), index};
    }
    const int table = tableItemOf(path);
    if (table < 0)
        return std::nullopt;
    const Layout &layout = layoutFor(table);
    for (const Layout::Cell &cell : layout.cells)
        if (cell.path == path)
            return TextPlace{cell.text.get(),
                             QPointF(textLeft(table), itemTop(table) + layout.textTop) + cell.textOrigin(), table};
    return std::nullopt;
}

// Tells what a point hits in a table: an add button, a column border or nothing. Buttons are
// tested before borders, and a read-only view reports nothing.
std::pair<BlockEditorView::TablePart, int> BlockEditorView::tablePartAt(int index, QPointF point) const
{
    if (index < 0 || index >= int(m_items.size()) || m_items[std::size_t(index)]->node->type != "table")
        return {TablePart::none, -1};
    const Layout &layout = layoutFor(index);
    if (layout.rowTops.empty())
        return {TablePart::none, -1};
    // From here on the point is relative to the grid's top left corner, as the edges are.
    const QPointF at = point - QPointF(textLeft(index), itemTop(index) + layout.textTop);
    const qreal width = layout.columnLefts.back();
    const qreal height = layout.rowTops.back();
    if (!m_options.readOnly) {
        const QRectF addColumn(width + (block_view::kTableAddRoom - block_view::kTableAdd) / 2, (height - block_view::kTableAdd) / 2, block_view::kTableAdd, block_view::kTableAdd);
        const QRectF addRow((width - block_view::kTableAdd) / 2, height + (block_view::kTableAddRoom - block_view::kTableAdd) / 2, block_view::kTableAdd, block_view::kTableAdd);
        // 4 px more on each side make the 20 px button a 28 px target.
        if (addColumn.adjusted(-4, -4, 4, 4).contains(at))
            return {TablePart::addColumn, -1};
        if (addRow.adjusted(-4, -4, 4, 4).contains(at))
            return {TablePart::addRow, -1};
        // Borders react only within the grid's height, up to 4 px to either side. Edge 0 is left
        // out since no column ends there: with edges 0, 100 and 260, x = 103 gives column 0.
        if (at.y() >= 0 && at.y() <= height)
            for (std::size_t c = 1; c < layout.columnLefts.size(); ++c)
                if (std::abs(at.x() - layout.columnLefts[c]) <= 4)
                    return {TablePart::border, int(c) - 1};
    }
    return {TablePart::none, -1};
}

// Adds one row at the bottom or one column at the right. The new count and the new cells go into
// one transaction, so the grid never has one without the other.
void BlockEditorView::addTableLine(int index, bool row)
{
    const Item &item = *m_items[std::size_t(index)];
    const Node &table = *item.node;
    const int rows = std::max(1, block_view::intOf(table.data, "rowsLen", 1));
    const int columns = std::max(1, block_view::intOf(table.data, "colsLen", 1));
    document::NodeList cells;
    for (int k = 0; k < (row ? columns : rows); ++k) {
        auto cell = std::make_unique<Node>("table/cell");
        // A new row in a table of 3 rows and 2 columns gets two cells with rowPosition 3 and
        // colPosition 0 and 1.
        cell->data = Json{{"colPosition", row ? k : columns}, {"rowPosition", row ? rows : k}};
        cell->children.push_back(document::paragraphNode());
        cells.push_back(std::move(cell));
    }
    Transaction t;
    t.add(Operation::updateData(item.path, row ? Json{{"rowsLen", rows + 1}} : Json{{"colsLen", columns + 1}}));
    Path at = item.path;
    // New cells go after all existing children, for a column too, as their data and not their
    // index places them. In a table at [2] with 6 cells they start at [2, 6].
    at.push_back(int(table.children.size()));
    t.add(Operation::insertNodes(at, std::move(cells)));
    // Extends the insertion path to the first new cell's paragraph, [2, 6, 0] in that case, where
    // the caret goes.
    at.push_back(0);
    t.selectionAfter = Selection::caret({at, 0});
    applyEdit(std::move(t));
}

// Writes a finished drag into the document. m_resize must be set, as it is read without a test.
void BlockEditorView::finishResize()
{
    const TableResize resize = *m_resize;
    // Cleared before columnWidths is called, which would otherwise still apply the live drag; the
    // index is then checked because the list may have become shorter meanwhile.
    m_resize.reset();
    if (resize.item < 0 || resize.item >= int(m_items.size()))
        return;
    const Item &item = *m_items[std::size_t(resize.item)];
    // The cached layout was made with the dragged width, so it is dropped even if no edit follows.
    m_layouts.erase(item.node->id);
    std::vector<qreal> widths = columnWidths(resize.item);
    if (resize.column < int(widths.size()))
        widths[std::size_t(resize.column)] =
            std::max(block_view::numberOf(item.node->data, "colMinimumWidth", 40), resize.width);
    // Every column keeps its width from now on, so the others stay where they were drawn.
    Transaction t;
    // Once one width is stored, columnWidths no longer fills the row. With two columns filled to
    // 320 and the first dragged to 200, storing only 200 would drop the second to the default 160.
    for (std::size_t i = 0; i < item.node->children.size(); ++i) {
        const int c = block_view::intOf(item.node->children[i]->data, "colPosition", -1);
        // Cells that already hold the width are skipped, so a drag that changes nothing makes no
        // edit.
        if (c < 0 || c >= int(widths.size()) || block_view::numberOf(item.node->children[i]->data, "width", -1) == widths[std::size_t(c)])
            continue;
        Path path = item.path;
        path.push_back(int(i));
        t.add(Operation::updateData(path, Json{{"width", widths[std::size_t(c)]}}));
    }
    // Without an operation there is nothing to apply, but the view must still repaint to drop the
    // live drag.
    if (!t.operations.empty())
        applyEdit(std::move(t));
    else
        viewport()->update();
}

// The first or last caret place in a table, in reading order. There is none when no cell could be
// placed.
std::optional<Position> BlockEditorView::tableEdge(int index, bool last) const
{
    if (index < 0 || index >= int(m_items.size()) || m_items[std::size_t(index)]->node->type != "table")
        return std::nullopt;
    const Layout &layout = layoutFor(index);
    if (layout.cells.empty())
        return std::nullopt;
    const Layout::Cell &cell = last ? layout.cells.back() : layout.cells.front();
    return Position{cell.path, last ? qsizetype(cell.text->text().size()) : 0};
}

// Moves the caret for a key pressed in a cell. True means the key is used up, even if the caret
// stays; false leaves it to the caller, for other keys or a cell that is not laid out. A selection
// must exist, as its head is read unchecked.
bool BlockEditorView::moveInTable(int key, bool extend, int tableIndex, const Path &cellPath)
{
    const Layout &layout = layoutFor(tableIndex);
    const auto found = std::find_if(layout.cells.begin(), layout.cells.end(),
                                    [&](const Layout::Cell &cell) { return cell.path == cellPath; });
    if (found == layout.cells.end())
        return false;
    const Layout::Cell &cell = *found;
    const qsizetype offset = m_controller->state().selection()->head.offset;
    const QString text = cell.text->text();
    const auto endOf = [](const Layout::Cell &c) { return qsizetype(c.text->text().size()); };
    // Steps out to the neighbouring item of the flat list, to its start going forward and its end
    // going back. Before the first and after the last item it does nothing.
    const auto leave = [&](bool forward) {
        const int other = tableIndex + (forward ? 1 : -1);
        if (other < 0 || other >= int(m_items.size()))
            return;
        setCaret(m_items[std::size_t(other)]->path, forward ? 0 : m_items[std::size_t(other)]->node->textLength(), extend);
    };
    switch (key) {
    case Qt::Key_Left:
        // Moves by whole graphemes, so a character of several code units is one step; at offset 0
        // it continues at the end of the previous cell.
        if (offset > 0)
            setCaret(cellPath, document::previousGraphemeOffset(text, offset), extend);
        else if (found != layout.cells.begin())
            setCaret(std::prev(found)->path, endOf(*std::prev(found)), extend);
        else
            leave(false);
        return true;
    case Qt::Key_Right:
        if (offset < text.size())
            setCaret(cellPath, document::nextGraphemeOffset(text, offset), extend);
        else if (std::next(found) != layout.cells.end())
            setCaret(std::next(found)->path, 0, extend);
        else
            leave(true);
        return true;
    case Qt::Key_Home:
    case Qt::Key_End: {
        // Home and End work on the wrapped line the caret is in, not on the whole cell.
        const QTextLine line = cell.text->lineForTextPosition(int(offset));
        if (line.isValid())
            setCaret(cellPath, key == Qt::Key_Home ? line.textStart() : line.textStart() + line.textLength(), extend);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool up = key == Qt::Key_Up;
        const QTextLine line = cell.text->lineForTextPosition(int(offset));
        // The caret's x is carried over to the new line. It also fits the cell above or below,
        // since both share a column and so the same text left.
        const qreal x = line.isValid() ? line.cursorToX(int(offset)) : 0;
        const int target = line.isValid() ? line.lineNumber() + (up ? -1 : 1) : -1;
        if (target >= 0 && target < cell.text->lineCount()) {
            setCaret(cellPath, cell.text->lineAt(target).xToCursor(x), extend);
            return true;
        }
        // The same column in the row above or below.
        const auto next = std::find_if(layout.cells.begin(), layout.cells.end(), [&](const Layout::Cell &c) {
            return c.column == cell.column && c.row == cell.row + (up ? -1 : 1);
        });
        // From the first row upwards or the last row downwards there is no such cell, so the caret
        // leaves the table.
        if (next == layout.cells.end()) {
            leave(!up);
            return true;
        }
        // Going up enters the cell at its last line, going down at its first, so the caret moves
        // to the nearest line on screen.
        const QTextLine into = next->text->lineAt(up ? next->text->lineCount() - 1 : 0);
        setCaret(next->path, into.isValid() ? into.xToCursor(x) : 0, extend);
        return true;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        leave(key == Qt::Key_PageDown);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        // Tab and Shift+Tab go to the next and the previous cell, their text selected.
        const bool forward = key == Qt::Key_Tab;
        // At the first or last cell the key is still used up and the selection stays as it is.
        if (forward ? std::next(found) == layout.cells.end() : found == layout.cells.begin())
            return true;
        const Layout::Cell &to = forward ? *std::next(found) : *std::prev(found);
        // Set directly on the controller to select the whole text, so the pending state, the
        // blink, the scrolling and the repaint are handled here as well.
        m_controller->setSelection(Selection{{to.path, 0}, {to.path, endOf(to)}});
        m_pending.reset();
        restartBlink();
        ensureCaretVisible();
        viewport()->update();
        return true;
    }
    default:
        return false;
    }
}

} // namespace editor
