// The block editor's painting: the visible items, each block by its kind, its text with its chips,
// selection and caret.
#include "app/features/editor/ui/block_editor_parts.h"

#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/theme.h"
#include "app/features/editor/state/commands/block_kinds.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_frames.h"
#include "app/features/editor/ui/block_tools.h"

#include <QPaintEvent>
#include <QPainterPath>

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

// Paints a frame from the first visible block downwards. paintEvent finds that block from the
// scroll offset, lays out each one it reaches and hands those touching the dirty rectangle to
// paintItem, which expects their layouts in m_layouts. paintItem draws a block's backing first,
// then its marker, then its text through block_view::drawText, which also draws table cells.
// Layouts are pruned and the scroll range updated only after the blocks are painted, since
// painting still reads the layouts and measuring can change heights.
void BlockEditorView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    const theme::AppColors colors = theme::appColorsOf(this);
    const QRect dirty = event->rect();
    p.fillRect(dirty, colors.background);
    // The theme may have changed since the last frame: layouts of another ink are made again.
    m_ink = colors.text.rgba();
    if (m_items.empty())
        return;
    const QMarginsF padding = contentPadding();
    const qreal scroll = verticalScrollBar()->value();
    // Within the top padding the difference is negative: with a padding of 40 and a scroll of 10
    // it is -30, so it is clamped to 0 and gives the first block.
    int index = m_heights.indexAt(std::max<qreal>(0, scroll - padding.top()));
    const int first = index;
    // Laying out replaces estimates above the first block; keep that block where it was.
    (void)layoutFor(index);
    // The block's top in viewport coordinates: a padding of 40, 500 px of blocks above and a
    // scroll of 520 give 20. It is negative when the block begins above the viewport.
    qreal top = padding.top() + m_heights.before(index) - scroll;
    int last = index;
    // Every block down to the viewport's bottom is laid out, even when the dirty rectangle is
    // small: each top depends on the heights before it, and the visible range must not shrink to
    // the repainted part.
    for (; index < int(m_items.size()) && top < viewport()->height(); ++index) {
        const Layout &layout = layoutFor(index);
        // QRect::bottom() is the last pixel row, not the edge: a rectangle at 0 of height 100 has
        // bottom 99, so the 1 restores the edge at 100.
        if (top + layout.height >= dirty.top() && top <= dirty.bottom() + 1)
            paintItem(p, index, top, colors, padding, dirty);
        top += layout.height;
        last = index;
    }
    if (std::pair(first, last) != m_visible) {
        // The new range is stored before the callback runs, and the callback is told only of
        // changes, not of each frame.
        m_visible = {first, last};
        if (m_onVisible)
            m_onVisible(m_visible);
    }
    // A compact editor fades the edges where more lies beyond.
    if (m_options.mode == EditorMode::compact && !m_options.readOnly) {
        // Slot 0 is the top edge and slot 1 the bottom. The scroll is tested besides the index
        // because a tall first or last block can be partly hidden while it still counts as
        // visible.
        fadeTo(0, first > 0 || scroll > 0);
        fadeTo(1, last < int(m_items.size()) - 1 || scroll < verticalScrollBar()->maximum());
        const auto fade = [&](qreal y, bool top, qreal shown) {
            if (shown <= 0)
                return;
            // The gradient starts at the outer edge and runs 24 px inwards, so stop 0 is the
            // strongest for both edges. The bottom band of a 600 px viewport covers 576 to 600; at
            // a strength of 0.5 its alphas are 0.5, 0.275 and 0.
            QLinearGradient gradient(0, y, 0, top ? y + 24 : y - 24);
            QColor solid = colors.background;
            solid.setAlphaF(float(shown));
            QColor half = colors.background;
            half.setAlphaF(float(0.55 * shown));
            QColor clear = colors.background;
            clear.setAlphaF(0);
            gradient.setColorAt(0, solid);
            gradient.setColorAt(0.5, half);
            gradient.setColorAt(1, clear);
            p.fillRect(QRectF(0, top ? y : y - 24, viewport()->width(), 24), gradient);
        };
        fade(0, true, m_fadeShown[0]);
        fade(viewport()->height(), false, m_fadeShown[1]);
    }
    if (m_dragOver) {
        const block_view::Smooth smooth(p);
        QColor fill = QColor::fromRgba(block_view::kCaret);
        fill.setAlphaF(0.06f);
        p.setBrush(fill);
        p.setPen(QPen(QColor::fromRgba(block_view::kCaret), 2));
        // Inset by 1 px because the 2 px pen is centred on the outline; its outer half would
        // otherwise be cut off by the viewport.
        p.drawRoundedRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
    pruneLayouts();
    updateScrollRange();
    m_tools->placeHosted();
}

// Draws one block whose top is given in viewport coordinates. The layout must already exist, as
// the lookup with at() throws for a missing one; paintEvent calls layoutFor just before.
void BlockEditorView::paintItem(QPainter &p, int index, qreal top, const theme::AppColors &colors,
                                const QMarginsF &padding, const QRect &dirty) const
{
    const Item &item = *m_items[std::size_t(index)];
    const Node &node = *item.node;
    const Layout &layout = *m_layouts.at(node.id);
    const qreal left = textLeft(index);
    const qreal textTop = top + layout.textTop;
    const EditorMetrics &m = editorMetricsFor(m_options.mode);
    const qreal lineHeight = block_view::styleFor(node, m).linePixels();
    const auto &selection = m_controller->state().selection();
    // The caret shows only with focus, in the lit phase of its blink and in an editable view.
    // TextInk keeps references to the selection and the colours, so it must not outlive this call.
    const block_view::TextInk textInk{selection, hasFocus() && m_caretOn && !m_options.readOnly, int(m_preedit.size()), colors,
                          QRectF(dirty)};

    // Selection over whole non-text blocks, and the range within this block's text.
    std::optional<std::pair<qsizetype, qsizetype>> selected;
    if (selection && !selection->isCollapsed()) {
        const Position &s = selection->start();
        const Position &e = selection->end();
        const Position here{item.path, 0};
        const Position hereEnd{item.path, node.textLength()};
        if (document::compareInDocument(hereEnd, s) >= 0 && document::compareInDocument(here, e) <= 0) {
            // A selection from offset 3 in one block to offset 5 two blocks below gives 3 to the
            // end in the first, the whole text in the middle one and 0 to 5 in the last.
            const qsizetype from = s.path == item.path ? s.offset : 0;
            const qsizetype to = e.path == item.path ? e.offset : node.textLength();
            // An empty range still counts when the selection ends in another block, so blocks
            // without text can be marked. A selection that ends at offset 0 of this block does not
            // cover it.
            const bool covers = e.path != item.path || to > from;
            if (covers)
                selected = std::pair(from, to);
        }
    }
    QColor selectionColor = colors.text;
    selectionColor.setAlphaF(0.10f);
    QColor ink = colors.text;

    if (hasBlockFrame(node.type)) {
        const QMarginsF pad = blockPadding(m, node.type, drawnHeadingLevel(node.data));
        // The frame starts at the block's indent, not at its text, and ends at the right padding:
        // 800 px wide with 40 px paddings and depth 1, it runs from 64 to 760.
        const QRectF box(contentPadding().left() + item.depth * block_view::kIndent, top + pad.top(),
                         viewport()->width() - contentPadding().right() - contentPadding().left() - item.depth * block_view::kIndent,
                         layout.height - pad.top() - pad.bottom());
        m_tools->paintFrame(p, box, node, colors);
        // A block without text is selected whole.
        if (selected && !commands::takesText(node))
            p.fillRect(box, selectionColor);
    } else if (node.type == "divider") {
        // The text width plus the gap between indent and text, so the rule begins at the indent
        // yet ends where the text column ends.
        p.fillRect(QRectF(contentPadding().left() + item.depth * block_view::kIndent, top + layout.height / 2,
                          textWidth(index) + (left - contentPadding().left() - item.depth * block_view::kIndent), 1),
                   colors.border);
    } else if (node.type == "table" && !layout.rowTops.empty()) {
        // The edge lists hold one entry more than there are columns or rows, so their last entries
        // are the grid's full width and height.
        const qreal width = layout.columnLefts.back();
        const qreal height = layout.rowTops.back();
        for (std::size_t r = 0; r + 1 < layout.rowTops.size(); ++r) {
            const QColor fill = r == 0 ? colors.backgroundSunken : (r % 2 ? colors.surface : colors.surfaceRaised);
            p.fillRect(QRectF(left, textTop + layout.rowTops[r], width, layout.rowTops[r + 1] - layout.rowTops[r]), fill);
        }
        p.setPen(ink);
        // Each cell passes its own paragraph's path, since positions inside a table carry that
        // path and not the table's.
        for (const Layout::Cell &cell : layout.cells)
            block_view::drawText(p, *cell.text, cell.chips, QPointF(left, textTop) + cell.textOrigin(), cell.path, textInk, {});
        QColor line = colors.text;
        line.setAlphaF(0.10f);
        QColor hovered = colors.text;
        hovered.setAlphaF(0.06f);
        p.setPen(QPen(line, 1));
        for (const qreal y : layout.rowTops)
            p.drawLine(QPointF(left, textTop + y), QPointF(left + width, textTop + y));
        // A running drag wins over hovering. None is -2 because the loop below compares with c -
        // 1, which is -1 at the grid's left edge.
        const int activeBorder = m_resize && m_resize->item == index ? m_resize->column
                                 : m_hoverBorder.first == index  ? m_hoverBorder.second
                                                                 : -2;
        for (std::size_t c = 0; c < layout.columnLefts.size(); ++c) {
            // Edge c is the right border of column c - 1: dragging column 1 thickens edge 2. The
            // active edge is wider but fainter than the others.
            p.setPen(QPen(int(c) - 1 == activeBorder ? hovered : line, int(c) - 1 == activeBorder ? 3 : 1));
            p.drawLine(QPointF(left + layout.columnLefts[c], textTop),
                       QPointF(left + layout.columnLefts[c], textTop + height));
        }
        if (selected)
            p.fillRect(QRectF(left, textTop, width, height), selectionColor);
        const bool caretInside = selection && tableItemOf(selection->head.path) == index;
        if (!m_options.readOnly && (caretInside || m_hoverTable == index)) {
            // The add buttons: a column at the right, a row below.
            const auto plus = [&](QRectF box) {
                const block_view::Smooth smooth(p);
                p.setPen(Qt::NoPen);
                p.setBrush(colors.backgroundSunken);
                p.drawRoundedRect(box, 4, 4);
                p.setPen(QPen(colors.textMuted, 1.5, Qt::SolidLine, Qt::RoundCap));
                const QPointF c = box.center();
                p.drawLine(c - QPointF(5, 0), c + QPointF(5, 0));
                p.drawLine(c - QPointF(0, 5), c + QPointF(0, 5));
            };
            // These two boxes repeat the geometry of tablePartAt, so a change to one must be made
            // in the other. With 28 px of room and a 20 px button, a 300 px wide grid has its
            // column button from 304 to 324.
            plus(QRectF(left + width + (block_view::kTableAddRoom - block_view::kTableAdd) / 2, textTop + (height - block_view::kTableAdd) / 2, block_view::kTableAdd,
                        block_view::kTableAdd));
            plus(QRectF(left + (width - block_view::kTableAdd) / 2, textTop + height + (block_view::kTableAddRoom - block_view::kTableAdd) / 2, block_view::kTableAdd,
                        block_view::kTableAdd));
        }
    } else if (!commands::takesText(node)) {
        // A kind without text that no branch above has drawn appears as a box holding its type's
        // name, so it stays visible and can show as selected.
        const block_view::Smooth smooth(p);
        const QRectF box(left, textTop, textWidth(index), 40);
        QColor fill = colors.backgroundSunken;
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box, 6, 6);
        p.setPen(colors.textMuted);
        p.setFont(block_view::fontOf(theme::TextStyle{13, 500, 0, 1.3, {}}));
        p.drawText(box.adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(node.type));
        if (selected)
            p.fillRect(box, selectionColor);
    }

    // Blocks without text of their own, tables' cells included, are finished here; everything
    // below relies on layout.text.
    if (!layout.text)
        return;
    const bool checked = node.type == "todo_list" && commands::flagOf(node.data, "checked");
    if (checked)
        ink.setAlphaF(0.5f);
    if (node.type == "quote")
        ink.setAlphaF(0.85f);
    // The frame's ink comes last and replaces the dimmed ink of the cases above instead of
    // blending with it.
    if (const auto own = frameTextInk(node, colors))
        ink = *own;

    // Markers left of the text.
    const qreal markerLeft = left - block_view::kMarker;
    // Markers centre on the first line, not on the whole block, so they stay at the top when the
    // text wraps.
    const qreal firstLineCentre = textTop + lineHeight / 2;
    // Kept optional so that antialiasing is on only for drawn shapes and can be ended before the
    // text, ahead of the function's end.
    std::optional<block_view::Smooth> smooth;
    if (node.type == "bulleted_list" || node.type == "todo_list" || node.type == "quote")
        smooth.emplace(p);
    if (node.type == "bulleted_list") {
        p.setPen(Qt::NoPen);
        p.setBrush(colors.text);
        const qreal r = item.depth % 2 ? 2.5 : 3;
        p.drawEllipse(QPointF(markerLeft + block_view::kMarker / 2 - 3, firstLineCentre), r, r);
    } else if (node.type == "numbered_list") {
        p.setPen(colors.text);
        p.setFont(layout.text->font());
        // Right-aligned in a box ending 6 px before the text, so the dots of "9." and "10." line
        // up.
        p.drawText(QRectF(markerLeft, textTop, block_view::kMarker - 6, lineHeight), Qt::AlignVCenter | Qt::AlignRight,
                   QString::number(item.number) + QLatin1Char('.'));
    } else if (node.type == "todo_list") {
        // With a 28 px marker column, the box runs from 30 to 10 px left of the text.
        const QRectF box(markerLeft + 4 - 6, firstLineCentre - 10, 20, 20);
        p.setPen(QPen(checked ? QColor::fromRgba(block_view::kCaret) : colors.border, 1.5));
        p.setBrush(checked ? QColor::fromRgba(block_view::kCaret) : Qt::transparent);
        p.drawRoundedRect(box, 4, 4);
        if (checked) {
            QPainterPath tick;
            // In a box at the origin the tick goes from (5, 10) down to (8.5, 13.5) and up to (15,
            // 6.5).
            tick.moveTo(box.left() + 5, box.center().y());
            tick.lineTo(box.left() + 8.5, box.center().y() + 3.5);
            tick.lineTo(box.right() - 5, box.top() + 6.5);
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
    } else if (node.type == "quote") {
        p.setPen(Qt::NoPen);
        p.setBrush(colors.border);
        // Twice textTop is taken off, so the bar keeps the same distance from the block's bottom
        // as from its top.
        p.drawRoundedRect(QRectF(left - 20, textTop, 4, layout.height - layout.textTop * 2), 2, 2);
    }
    smooth.reset();

    // The placeholder only in a lone empty paragraph.
    const Node &page = m_controller->state().document().page();
    // Both counts are checked, the flat list's and the page's own children. Text still being
    // composed is not in the node yet, so the preedit has to be empty too.
    if (node.type == "paragraph" && node.textLength() == 0 && m_items.size() == 1 && page.children.size() == 1
        && m_preedit.isEmpty()) {
        p.setPen(colors.textMuted);
        p.setFont(layout.text->font());
        p.drawText(QRectF(left, textTop, textWidth(index), lineHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   m_options.placeholder);
    }

    QVector<QTextLayout::FormatRange> extra;
    p.setPen(ink);
    if (checked) {
        QTextCharFormat strike;
        strike.setFontStrikeOut(true);
        // The strike is handed over as an extra range for this drawing; the layout's own formats
        // stay untouched.
        extra.push_back({0, int(node.textLength()), strike});
    }
    block_view::drawText(p, *layout.text, layout.chips, QPointF(left, textTop), item.path, textInk, std::move(extra));
}

} // namespace editor
