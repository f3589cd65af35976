/*
 * Shows a block document in a scroll area, working out layouts for the blocks it needs and heights
 * for all of them. rebuildItems flattens the node tree into m_items, and HeightIndex turns those
 * items' heights into positions and back. layoutFor makes and caches a block's layout, then
 * replaces its estimated height with the measured one. Document changes pass through changed(),
 * which rebuilds the items and holds the scroll position steady. Item indexes and node pointers
 * last only until the next rebuild, so state that must survive it is keyed by block id.
 */
#include "app/features/editor/ui/block_editor_view.h"

#include "app/components/focus/ui/editing_text.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/editor/state/commands/block_kinds.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_parts.h"
#include "app/features/editor/ui/block_frames.h"
#include "app/features/editor/ui/block_tools.h"
#include "toolkit/router/motion.h"

#include <QAccessible>
#include <QDateTime>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QVariantAnimation>
#include <QToolTip>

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

// ---- height index ----

void HeightIndex::reset(std::vector<qreal> heights)
{
    // Builds a Fenwick tree in one pass: node i holds the sum of the i & -i values that end at i
    // and passes it to its parent. Heights 10, 20, 30 give nodes 10, 30, 30. Slot 0 is unused, so
    // value k belongs to node k + 1.
    m_values = std::move(heights);
    m_tree.assign(m_values.size() + 1, 0);
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        m_tree[i + 1] += m_values[i];
        const std::size_t parent = (i + 1) + ((i + 1) & (~(i + 1) + 1));
        if (parent < m_tree.size())
            m_tree[parent] += m_tree[i + 1];
    }
}

// Adds the difference to each node whose range covers the value, in logarithmic time. The index is
// not checked and must be within the current size.
void HeightIndex::set(int index, qreal height)
{
    const qreal delta = height - m_values[std::size_t(index)];
    if (delta == 0)
        return;
    m_values[std::size_t(index)] = height;
    for (std::size_t i = std::size_t(index) + 1; i < m_tree.size(); i += i & (~i + 1))
        m_tree[i] += delta;
}

// Sums the heights above an item by stripping the lowest set bit at each step: before(3) adds
// nodes 3 and 2. The index is clamped, so before(size()) is the full height and a negative index
// gives 0.
qreal HeightIndex::before(int index) const
{
    qreal sum = 0;
    for (std::size_t i = std::size_t(std::clamp(index, 0, size())); i > 0; i -= i & (~i + 1))
        sum += m_tree[i];
    return sum;
}

// Finds the item that contains y by descending the tree from the largest power of two. With
// heights 10, 20, 30, y = 29 gives item 1 and y = 30 gives item 2, since a block owns its top
// edge. A y past the end gives the last item and a negative one the first. An empty index also
// gives 0, so callers check for items first.
int HeightIndex::indexAt(qreal y) const
{
    if (m_values.empty())
        return 0;
    std::size_t position = 0;
    std::size_t step = 1;
    while (step * 2 < m_tree.size())
        step *= 2;
    qreal rest = y;
    for (; step > 0; step /= 2) {
        if (position + step < m_tree.size() && m_tree[position + step] <= rest) {
            position += step;
            rest -= m_tree[position];
        }
    }
    return std::min(int(position), size() - 1);
}

// ---- items and layouts ----

BlockEditorView::BlockEditorView(std::shared_ptr<UnifiedEditorController> controller, Options options,
                                 QWidget *parent)
    : QAbstractScrollArea(parent), m_controller(std::move(controller)), m_options(std::move(options))
{
    setObjectName(QStringLiteral("blockEditorView"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, !m_options.readOnly);
    viewport()->setCursor(Qt::IBeamCursor);
    // Hovers: a tappable chip, a table's borders and add buttons.
    viewport()->setMouseTracking(true);
    viewport()->setAutoFillBackground(false);
    // Every paint fills what it repaints: Qt need not paint a background under it first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAcceptDrops(!m_options.readOnly);
    if (m_options.placeholder.isEmpty())
        m_options.placeholder = defaultEditorPlaceholder(m_options.mode);
    focus::markAsTextEditor(this);
    block_view::installBlockEditorAccessibility();
    buildCommands();
    m_controller->setOnContentReplaced([this] { reload(); });
    // A transaction from the host (a page width, say) shows at once.
    m_applied = m_controller->transactions().listen([this](const document::TransactionEvent &) {
        if (!m_applying)
            changed();
    });
    // The tools must exist before the first rebuildItems, because textWidth and estimateFor ask
    // them about frames and boxes.
    m_tools = new BlockTools(*this);
    rebuildItems();
}

// The controller is shared and can outlive the view. Both callbacks capture this, so they are
// detached before the view goes away.
BlockEditorView::~BlockEditorView()
{
    if (m_controller) {
        m_controller->setOnContentReplaced({});
        m_applied.cancel();
    }
}

// Returns the value stored by the last rebuildItems, so that everything measured from one set of
// items uses the same padding.
QMarginsF BlockEditorView::contentPadding() const
{
    return m_padding;
}

QMarginsF BlockEditorView::computePadding() const
{
    const auto width = document::editorWidthOf(m_controller->state().document().page().data);
    QMarginsF padding = editorContentPadding(m_options.mode, m_options.readOnly, width, viewport()->width(),
                                             m_options.pagePadding);
    if (m_options.mode == EditorMode::compact && !m_options.readOnly)
        padding += QMarginsF(12, 8, 12, 8);
    return padding;
}

// Lays out every block, so the total rests on real layouts instead of estimates. The result leaves
// out the content padding. The cost grows with the whole document.
qreal BlockEditorView::measureContentHeight()
{
    for (int i = 0; i < int(m_items.size()); ++i)
        (void)layoutFor(i);
    updateScrollRange();
    return m_heights.total();
}

void BlockEditorView::setPagePadding(const QMarginsF &padding)
{
    if (m_options.pagePadding == padding)
        return;
    m_options.pagePadding = padding;
    rebuildItems();
    viewport()->update();
}

// Drops all layouts and passes false, so the host's onChanged is not called for content it put in
// itself.
void BlockEditorView::reload()
{
    m_layouts.clear();
    changed(false);
}

void BlockEditorView::setReadOnly(bool readOnly)
{
    if (m_options.readOnly == readOnly)
        return;
    m_options.readOnly = readOnly;
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    setAcceptDrops(!readOnly);
    // The command list is built again for the new mode, and the rebuild follows because frame
    // insets and padding depend on whether the view can be edited.
    m_commands.clear();
    buildCommands();
    rebuildItems();
    viewport()->update();
}

// Walks the page depth first and gives each block one item. The items hold plain pointers into the
// controller's document, so this has to run again after each document change. Padding is set first
// because the widths used below depend on it.
void BlockEditorView::rebuildItems()
{
    // The page width is read again after every transaction and resize.
    m_padding = computePadding();
    m_items.clear();
    m_indexOfId.clear();
    const Node &page = m_controller->state().document().page();
    const std::function<void(const Node &, Path &, int)> walk = [&](const Node &parent, Path &path, int depth) {
        int number = 0;
        for (std::size_t i = 0; i < parent.children.size(); ++i) {
            const Node &child = *parent.children[i];
            path.push_back(int(i));
            auto item = std::make_unique<Item>();
            item->path = path;
            item->node = &child;
            item->depth = depth;
            // Consecutive numbered siblings count on from the first one's number: a first block
            // with 5 gives 5, 6, 7, whatever the others store. Any other type in between ends the
            // run. Each nesting level has its own counter.
            if (child.type == "numbered_list")
                number = number == 0 ? block_view::intOf(child.data, "number", 1) : number + 1;
            else
                number = 0;
            item->number = number;
            m_indexOfId[child.id] = int(m_items.size());
            m_items.push_back(std::move(item));
            // A table's children get no items of their own: the table is one item and lays out its
            // cells itself.
            if (child.type != "table")
                walk(child, path, depth + 1);
            path.pop_back();
        }
    };
    Path path;
    walk(page, path, 0);
    std::vector<qreal> heights;
    heights.reserve(m_items.size());
    std::unordered_map<std::uint64_t, Measured> kept; // of the blocks still there
    kept.reserve(m_measured.size());
    for (int i = 0; i < int(m_items.size()); ++i) {
        const Node &node = *m_items[std::size_t(i)]->node;
        const auto found = m_measured.find(node.id);
        if (found == m_measured.end()) {
            heights.push_back(estimateFor(i));
            continue;
        }
        // A measured height counts only for the same revision at the same width; otherwise the
        // block goes back to an estimate until it is laid out. Carrying over fresh entries alone
        // also clears out deleted blocks.
        const bool fresh = found->second.revision == node.revision && found->second.width == textWidth(i);
        heights.push_back(fresh ? found->second.height : estimateFor(i));
        if (fresh)
            kept.emplace(node.id, found->second);
    }
    m_measured = std::move(kept);
    m_heights.reset(std::move(heights));
    updateScrollRange();
}

void BlockEditorView::changed(bool edited)
{
    // The first block on screen stays where it is: what changed above it moves the scroll instead.
    const qreal scrolledTo = verticalScrollBar()->value() - contentPadding().top();
    // At the very top no anchor is taken, so a block inserted above the first one comes into view
    // instead of being scrolled past. The anchor is kept as an id because indexes change in the
    // rebuild.
    const int first = m_items.empty() || scrolledTo <= 0 ? -1 : m_heights.indexAt(scrolledTo);
    const std::uint64_t anchor = first >= 0 ? m_items[std::size_t(first)]->node->id : 0;
    const qreal intoAnchor = first >= 0 ? scrolledTo - m_heights.before(first) : 0;
    rebuildItems();
    if (const auto found = anchor ? m_indexOfId.find(anchor) : m_indexOfId.end(); found != m_indexOfId.end()) {
        // If the view stood 20 px into a block that began at 480 and now begins at 540, the new
        // scroll value is 560 plus the top padding.
        const int value = int(std::lround(m_heights.before(found->second) + intoAnchor + contentPadding().top()));
        if (value != verticalScrollBar()->value())
            verticalScrollBar()->setValue(value);
    }
    // Text typed into a block repaints it from the line above the caret's (the lines before wrap
    // as they did) to its end, or to the bottom when its height changed and what follows moved.
    const auto typed = std::exchange(m_typedBlock, std::nullopt);
    // The typed block is taken out by the exchange, so it narrows the repaint for this one change.
    // The pair holds the block's id and its height before the edit.
    const auto found = typed ? m_indexOfId.find(typed->first) : m_indexOfId.end();
    if (found != m_indexOfId.end()) {
        const Layout &layout = layoutFor(found->second);
        qreal top = itemTop(found->second);
        const qreal bottom = layout.height == typed->second ? top + layout.height : qreal(viewport()->height());
        const auto &selection = m_controller->state().selection();
        if (layout.text && selection) {
            // The line above is included because an edit can let a word move back up to it.
            const QTextLine line = layout.text->lineForTextPosition(int(selection->head.offset));
            if (line.isValid() && line.lineNumber() > 0)
                top += layout.textTop + layout.text->lineAt(line.lineNumber() - 1).y();
        }
        viewport()->update(QRectF(0, top, viewport()->width(), bottom - top).toAlignedRect());
    } else {
        viewport()->update();
    }
    QAccessibleTextUpdateEvent update(this, 0, QString(), QString());
    QAccessible::updateAccessibility(&update);
    m_tools->documentChanged();
    if (edited && m_options.onChanged)
        m_options.onChanged();
}

// Left edge of the text in viewport coordinates: padding, nesting indent, room for a list marker
// or a quote's bar side, then the frame's inset.
qreal BlockEditorView::textLeft(int index) const
{
    const Item &item = *m_items[std::size_t(index)];
    qreal left = contentPadding().left() + item.depth * block_view::kIndent;
    if (commands::isListKind(item.node->type))
        left += block_view::kMarker;
    else if (item.node->type == "quote")
        left += 20;
    if (const auto insets = frameTextInsets(*item.node, !m_options.readOnly, m_tools->frameInputs(*item.node).editing))
        left += insets->left();
    return left;
}

// What remains between the text's left edge and the right padding. The floor of 40 keeps deep
// nesting in a narrow window from giving a zero or negative line width, which estimateFor also
// divides by.
qreal BlockEditorView::textWidth(int index) const
{
    const Node &node = *m_items[std::size_t(index)]->node;
    const auto insets = frameTextInsets(node, !m_options.readOnly, m_tools->frameInputs(node).editing);
    return std::max<qreal>(40, viewport()->width() - contentPadding().right() - textLeft(index)
                                   - (insets ? insets->right() : 0));
}

qreal BlockEditorView::frameRoom(int index) const
{
    const Node &node = *m_items[std::size_t(index)]->node;
    const auto insets = frameTextInsets(node, !m_options.readOnly, m_tools->frameInputs(node).editing);
    return insets ? insets->top() + insets->bottom() : 0;
}

// Gives a height without shaping any text, so a long document can be opened and scrolled before
// its blocks are laid out. layoutFor takes this value as final for blocks that are neither text
// nor table, so those branches decide the real height.
qreal BlockEditorView::estimateFor(int index) const
{
    const Node &node = *m_items[std::size_t(index)]->node;
    const EditorMetrics &m = editorMetricsFor(m_options.mode);
    const QMarginsF pad = blockPadding(m, node.type, drawnHeadingLevel(node.data));
    if (node.type == "divider")
        return 1 + pad.top() + pad.bottom();
    if (node.type == "table")
        return std::max(1, block_view::intOf(node.data, "rowsLen", 1)) * block_view::numberOf(node.data, "rowDefaultHeight", 40) + pad.top()
               + pad.bottom() + (m_options.readOnly ? 0 : block_view::kTableAddRoom);
    if (const auto own = m_tools->boxHeight(node, textWidth(index)))
        return *own + pad.top() + pad.bottom();
    if (!commands::takesText(node))
        return 40 + pad.top() + pad.bottom();
    const theme::TextStyle style = block_view::styleFor(node, m);
    // Counts a character as half the font size wide. At 16 px and a width of 400 that is 50 per
    // line, so 120 characters make 3 lines. Typed line breaks are not counted, and the real layout
    // corrects the difference.
    const qreal perLine = std::max<qreal>(1, textWidth(index) / (style.size * 0.5));
    const qreal lines = std::max<qreal>(1, std::ceil(node.textLength() / perLine));
    return lines * style.linePixels() + pad.top() + pad.bottom() + frameRoom(index);
}

// Returns the cached layout while revision, width, ink and preedit all match, and makes a new one
// otherwise. The reference stays good until that block's entry is remade or erased. Although
// const, it updates the height index, so blocks below may move; callers that need the new scroll
// range call updateScrollRange afterwards.
BlockEditorView::Layout &BlockEditorView::layoutFor(int index) const
{
    const Item &item = *m_items[std::size_t(index)];
    const Node &node = *item.node;
    const qreal width = textWidth(index);
    const auto &selection = m_controller->state().selection();
    // A caret in a table lies two path steps below the table's own path: for a table at [3] it can
    // be at [3, 0, 1]. Only the layout with the caret gets the preedit, so composing does not
    // remake the others.
    const bool caretHere = selection
                           && (selection->head.path == item.path
                               || (node.type == "table" && selection->head.path.size() == item.path.size() + 2
                                   && std::equal(item.path.begin(), item.path.end(), selection->head.path.begin())));
    const QString preedit = caretHere ? m_preedit : QString();
    if (m_ink == 0)
        m_ink = theme::appColorsOf(this).text.rgba();
    auto &slot = m_layouts[node.id];
    if (slot && slot->revision == node.revision && slot->width == width && slot->ink == m_ink
        && slot->preedit == preedit)
        return *slot;
    const theme::AppColors colors = theme::appColorsOf(this);
    slot = std::make_unique<Layout>();
    slot->revision = node.revision;
    slot->width = width;
    slot->ink = colors.text.rgba();
    slot->preedit = preedit;
    ++m_layoutsMade;
    const EditorMetrics &m = editorMetricsFor(m_options.mode);
    const QMarginsF pad = blockPadding(m, node.type, drawnHeadingLevel(node.data));
    slot->textTop = pad.top();
    if (const auto insets = frameTextInsets(node, !m_options.readOnly, m_tools->frameInputs(node).editing))
        slot->textTop += insets->top();
    if (commands::takesText(node)) {
        const theme::TextStyle style = block_view::styleFor(node, m);
        const auto ownFont = frameTextFont(node);
        const QFont &font = ownFont ? *ownFont : block_view::fontOf(style);
        slot->text = std::make_unique<QTextLayout>(block_view::displayOf(node), font);
        slot->text->setCacheEnabled(true);
        slot->text->setFormats(block_view::formatsOf(node, font, colors, &slot->chips));
        // The preedit has to be in place before beginLayout, so that the lines wrap around it.
        if (!preedit.isEmpty())
            slot->text->setPreeditArea(int(selection->head.offset), preedit);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        slot->text->setTextOption(option);
        const qreal lineHeight = style.linePixels();
        qreal y = 0;
        slot->text->beginLayout();
        for (QTextLine line = slot->text->createLine(); line.isValid(); line = slot->text->createLine()) {
            line.setLineWidth(width);
            // Each line gets the style's height whatever its natural one, with the difference
            // split above and below: a 20 px line in a 24 px slot starts 2 px down. The block's
            // height then depends on the number of lines alone.
            line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
            y += lineHeight;
        }
        slot->text->endLayout();
        // A block without text still takes up one line, so there is room for the caret.
        slot->height = std::max(y, lineHeight) + pad.top() + pad.bottom() + frameRoom(index);
    } else if (node.type == "table") {
        layOutTable(index, *slot, preedit);
        slot->height = slot->rowTops.back() + pad.top() + pad.bottom() + (m_options.readOnly ? 0 : block_view::kTableAddRoom);
    } else {
        slot->height = estimateFor(index);
    }
    const_cast<HeightIndex &>(m_heights).set(index, slot->height);
    // The measured height is stored apart from the layout, so pruning the layout does not send the
    // block back to an estimate at the next rebuild.
    m_measured[node.id] = Measured{node.revision, width, slot->height};
    return *slot;
}

// Position in the viewport, negative once the block's top has scrolled out. With a top padding of
// 20, 300 px of blocks above and a scroll of 250, the result is 70.
qreal BlockEditorView::itemTop(int index) const
{
    return contentPadding().top() + m_heights.before(index) - verticalScrollBar()->value();
}

void BlockEditorView::updateScrollRange()
{
    const QMarginsF padding = contentPadding();
    // Rounded up so that the last fraction of a pixel can be reached: 1040.4 px in a 600 px
    // viewport gives a maximum of 441. Content that fits gives 0.
    const int total = int(std::ceil(m_heights.total() + padding.top() + padding.bottom()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
}

// Keeps layouts from one screen above the view to one screen below it and drops the rest, deleted
// blocks included. With a scroll of 1000 and a screen of 600, that is 400 to 2200. References from
// layoutFor to a dropped block are no longer valid after this.
void BlockEditorView::pruneLayouts() const
{
    if (m_visible.first < 0)
        return;
    const qreal screen = viewport()->height();
    const qreal top = verticalScrollBar()->value() - screen;
    const qreal bottom = verticalScrollBar()->value() + 2 * screen;
    const int first = m_heights.indexAt(std::max<qreal>(0, top - contentPadding().top()));
    const int last = m_heights.indexAt(std::max<qreal>(0, bottom - contentPadding().top()));
    for (auto it = m_layouts.begin(); it != m_layouts.end();) {
        const auto found = m_indexOfId.find(it->first);
        const bool keep = found != m_indexOfId.end() && found->second >= first && found->second <= last;
        it = keep ? std::next(it) : m_layouts.erase(it);
    }
}

void BlockEditorView::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags that carry URLs are taken, and none while the view is read-only.
    if (m_options.readOnly || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    m_dragOver = true;
    event->acceptProposedAction();
    viewport()->update();
}

void BlockEditorView::dragLeaveEvent(QDragLeaveEvent *)
{
    m_dragOver = false;
    viewport()->update();
}

void BlockEditorView::dropEvent(QDropEvent *event)
{
    // The drag mark is cleared before the checks, so it also goes away when the drop is refused.
    m_dragOver = false;
    viewport()->update();
    if (m_options.readOnly || !m_options.onFilesDropped || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    m_options.onFilesDropped(event->mimeData()->urls());
    event->acceptProposedAction();
}

void BlockEditorView::resizeEvent(QResizeEvent *event)
{
    // The layouts need no clearing here: layoutFor compares widths and remakes a block when it is
    // next asked for.
    QAbstractScrollArea::resizeEvent(event);
    // New widths: every estimate and layout is for another width now.
    rebuildItems();
}

void BlockEditorView::scrollContentsBy(int, int)
{
    // Blocks are placed from the scroll value through itemTop, so the whole viewport is repainted
    // rather than its pixels moved.
    viewport()->update();
}

// Takes an index among the page's direct children and returns the item index, which is larger when
// earlier blocks have nested ones; -1 means there is no such block. The scroll range is updated
// before returning, since a scroll bar cuts a value down to its range.
int BlockEditorView::layOutUpTo(int topIndex)
{
    const Node &page = m_controller->state().document().page();
    if (topIndex < 0 || topIndex >= int(page.children.size()))
        return -1;
    const int index = itemIndexOf({topIndex});
    if (index < 0)
        return -1;
    // Lay out what lies above so the offset is exact.
    for (int i = std::max(0, index - 60); i <= index; ++i)
        (void)layoutFor(i);
    updateScrollRange();
    return index;
}

void BlockEditorView::jumpToBlock(int topIndex)
{
    const int index = layOutUpTo(topIndex);
    if (index < 0)
        return;
    verticalScrollBar()->setValue(int(std::lround(m_heights.before(index) + contentPadding().top())));
}

void BlockEditorView::revealBlock(int topIndex)
{
    const int index = layOutUpTo(topIndex);
    if (index < 0)
        return;
    const int top = int(std::lround(m_heights.before(index) + contentPadding().top()));
    const int bottom = int(std::lround(m_heights.before(index + 1) + contentPadding().top()));
    const int now = verticalScrollBar()->value();
    const int height = viewport()->height();
    // Scrolls as little as possible. A block above the view, or taller than it, is aligned at the
    // top, and one below at the bottom. If 100 to 500 is showing and the block spans 450 to 600,
    // the target is 200. A block in full view leaves the scroll alone.
    int target = now;
    if (top < now || bottom - top > height)
        target = top;
    else if (bottom > now + height)
        target = bottom - height;
    if (target == now)
        return;
    const theme::Motion &motion = theme::tokensOf(this).motion.reveal;
    lifecycle::scrollSmoothlyTo(*verticalScrollBar(), std::clamp(target, 0, verticalScrollBar()->maximum()),
                                motion.duration, motion.curve);
}

void BlockEditorView::setCompactHeight(int height)
{
    if (height == m_compactHeight)
        return;
    m_compactHeight = height;
    if (!m_heightMotion) {
        m_heightMotion = new QVariantAnimation(this);
        QObject::connect(m_heightMotion, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_shownHeight = value.toReal();
            updateGeometry();
        });
    }
    m_heightMotion->stop();
    // Starts from the height now shown, not from the last target, so a change in the middle of the
    // motion goes on without a jump. Each step calls updateGeometry, which makes the parent layout
    // read sizeHint again.
    m_heightMotion->setStartValue(m_shownHeight);
    m_heightMotion->setEndValue(qreal(height));
    // Grows and shrinks from its top edge, as its layout keeps it.
    lifecycle::playOrSettle(*m_heightMotion, theme::tokensOf(this).motion.resize);
}

QSize BlockEditorView::sizeHint() const
{
    const QSize base = QAbstractScrollArea::sizeHint();
    return m_options.mode == EditorMode::compact ? QSize(base.width(), int(std::lround(m_shownHeight))) : base;
}

// Does nothing when the edge already heads for the wanted state, so repeated calls do not restart
// the fade. A reversal starts from the strength now shown. The edge indexes the fade arrays and
// must be within them.
void BlockEditorView::fadeTo(int edge, bool shown)
{
    if (m_fadeWanted[std::size_t(edge)] == shown)
        return;
    m_fadeWanted[std::size_t(edge)] = shown;
    QVariantAnimation *&motion = m_fadeMotion[std::size_t(edge)];
    if (!motion) {
        motion = new QVariantAnimation(this);
        QObject::connect(motion, &QVariantAnimation::valueChanged, this, [this, edge](const QVariant &value) {
            m_fadeShown[std::size_t(edge)] = value.toReal();
            viewport()->update();
        });
    }
    motion->stop();
    motion->setStartValue(m_fadeShown[std::size_t(edge)]);
    motion->setEndValue(shown ? 1.0 : 0.0);
    lifecycle::playOrSettle(*motion, theme::tokensOf(this).motion.fade);
}

// Turns the caret on before the timer starts, so it is visible for a full phase after each
// restart. The flash time covers on and off together, hence the half: 1000 ms gives a toggle every
// 500. Zero or less means no blinking.
void BlockEditorView::restartBlink()
{
    m_caretOn = true;
    // Steady while motion is reduced.
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0 && hasFocus() && !toolkit::motion::reducedMotion())
        m_blink.start(flash / 2, this);
    else
        m_blink.stop();
}

void BlockEditorView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // A first focus puts the caret at the start of the first block, while an existing selection is
    // left as it was. An empty document gets no caret.
    if (!m_controller->state().selection() && !m_items.empty())
        m_controller->setSelection(Selection::caret({m_items.front()->path, 0}));
    restartBlink();
    viewport()->update();
}

void BlockEditorView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    viewport()->update();
}

void BlockEditorView::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == m_blink.timerId()) {
        m_caretOn = !m_caretOn;
        // Only the caret's box is repainted, with 2 px around it for fractional positions.
        viewport()->update(caretRect().adjusted(-2, -2, 2, 2));
        return;
    }
    if (event->timerId() == m_autoScroll.timerId()) {
        autoScrollTick();
        return;
    }
    QAbstractScrollArea::timerEvent(event);
}

void BlockEditorView::autoScrollTick()
{
    if (!m_dragging) {
        m_autoScroll.stop();
        return;
    }
    // The speed grows with the distance past the edge, up to 40 px a tick: 20 px above gives -12,
    // and 30 px below gives 17. Back inside the view the step is 0 and the timer stops.
    const int y = m_dragPoint.y();
    int step = 0;
    if (y < 0)
        step = std::max(-40, y / 2 - 2);
    else if (y > viewport()->height())
        step = std::min(40, (y - viewport()->height()) / 2 + 2);
    if (step == 0) {
        m_autoScroll.stop();
        return;
    }
    verticalScrollBar()->setValue(verticalScrollBar()->value() + step);
    // The text has moved under a pointer that may be standing still, so the same point is tested
    // again and the selection extended to what is there now.
    if (const auto hit = hitTest(QPointF(m_dragPoint)))
        setCaret(hit->path, hit->offset, true);
}

void BlockEditorView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    // The checks go from the most specific target to the plain caret: tools, to-do box, table
    // parts, mention chip, triple click. Each one that takes the press returns, so no text drag
    // begins.
    if (m_tools->press(event->position()))
        return;
    const auto hit = hitTest(event->position());
    if (!hit)
        return;
    if (hit->todoBox && !m_options.readOnly) {
        toggleTodo(itemIndexOf(hit->path), event->modifiers() & Qt::ShiftModifier);
        return;
    }
    if (const int over = m_items.empty() ? -1 : m_heights.indexAt(std::max<qreal>(0, event->position().y() - itemTop(0)));
        over >= 0) {
        const auto [part, column] = tablePartAt(over, event->position());
        if (part == TablePart::addRow || part == TablePart::addColumn) {
            addTableLine(over, part == TablePart::addRow);
            return;
        }
        if (part == TablePart::border) {
            const std::vector<qreal> widths = columnWidths(over);
            // Remembers where the press was and the column's width at that moment, so each move
            // works from the start rather than adding up small steps.
            m_resize = TableResize{over, column, event->position().x(), widths[std::size_t(column)],
                                   widths[std::size_t(column)]};
            viewport()->update();
            return;
        }
    }
    // With Shift held the press goes on to extend the selection instead of opening the mention.
    if (const InlineChip *chip = chipAt(event->position());
        chip && chip->mention && m_options.onMentionTapped && !(event->modifiers() & Qt::ShiftModifier)) {
        const mention_text::MentionSpan span = *chip->mention;
        m_options.onMentionTapped(span);
        return;
    }
    // Qt has no triple-click event: the third click arrives as an ordinary press. One that comes
    // within the double-click interval after the last double click selects the whole block.
    const bool triple = QDateTime::currentMSecsSinceEpoch() - m_lastDoubleClick
                        < QGuiApplication::styleHints()->mouseDoubleClickInterval();
    if (triple) {
        const Node *node = m_controller->state().document().nodeAt(hit->path);
        m_controller->setSelection(Selection{{hit->path, 0}, {hit->path, node ? node->textLength() : 0}});
        viewport()->update();
        return;
    }
    setCaret(hit->path, hit->offset, event->modifiers() & Qt::ShiftModifier);
    m_dragging = true;
    m_goalX = -1;
}

void BlockEditorView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_tools->pointerMoved(event->globalPosition().toPoint()))
        return;
    if (m_resize) {
        // A column 120 wide, pressed at x = 300 and dragged to 340, becomes 160.
        m_resize->width = m_resize->startWidth + event->position().x() - m_resize->pressX;
        // The width being dragged is not among the things layoutFor compares, so the table's
        // layout is erased to have it made again. The index is checked because the items may have
        // been rebuilt since the press.
        if (m_resize->item < int(m_items.size()))
            m_layouts.erase(m_items[std::size_t(m_resize->item)]->node->id);
        viewport()->update();
        return;
    }
    if (!m_dragging)
        return;
    m_dragPoint = event->position().toPoint();
    if (const auto hit = hitTest(event->position()))
        setCaret(hit->path, hit->offset, true);
    // Past an edge the view scrolls on while the button is held (a compact editor lives in a
    // scrolling panel and leaves that to it).
    const bool outside = m_dragPoint.y() < 0 || m_dragPoint.y() > viewport()->height();
    // The timer takes over from here, as no move events come while the pointer rests outside.
    if (outside && m_options.mode == EditorMode::full && !m_autoScroll.isActive())
        m_autoScroll.start(16, this);
}

void BlockEditorView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_tools->pointerReleased())
        return;
    // The release that ends a column resize must not also count as a tap on a link.
    if (m_resize)
        finishResize();
    else if (event->button() == Qt::LeftButton)
        tapLink(event->position());
    m_dragging = false;
    m_autoScroll.stop();
}

void BlockEditorView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const auto hit = hitTest(event->position());
    if (!hit)
        return;
    // Kept for mousePressEvent, which uses it to recognise a third click.
    m_lastDoubleClick = QDateTime::currentMSecsSinceEpoch();
    const Node *node = m_controller->state().document().nodeAt(hit->path);
    if (!node || !node->delta)
        return;
    const QString text = node->delta->plainText();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(int(hit->offset));
    // Finds the word around the click. In "hello world" a click at offset 8 selects 6 to 11. A
    // click at offset 6 is already at a word's start and stays there; without that test
    // toPreviousBoundary would step back out of the word.
    const qsizetype end = finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                              ? finder.toNextBoundary()
                              : (finder.setPosition(int(hit->offset)), finder.toNextBoundary());
    // The search for the end moved the finder, so it returns to the click before looking for the
    // start.
    finder.setPosition(int(hit->offset));
    qsizetype start = finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem ? hit->offset
                                                                                  : finder.toPreviousBoundary();
    m_controller->setSelection(Selection{{hit->path, std::max<qsizetype>(0, start)},
                                         {hit->path, end < 0 ? text.size() : end}});
    viewport()->update();
}

bool BlockEditorView::event(QEvent *event)
{
    // The editor's own keys are its own, not the window's shortcuts (Ctrl+B is bold here).
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The keypad flag is removed, so a key on the number pad matches the same command as its
        // twin. Accepting the override makes Qt deliver the press to this widget as a normal key
        // event.
        const QKeyCombination pressed(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key()));
        for (const Command &command : m_commands)
            if (std::find(command.keys.begin(), command.keys.end(), pressed) != command.keys.end()) {
                event->accept();
                return true;
            }
    }
    // Tab edits the blocks rather than moving the focus.
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Handled before the base class, whose event() would use Tab to change the focus. A
        // read-only view leaves Tab to it.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !m_options.readOnly) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

bool BlockEditorView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const InlineChip *chip = chipAt(help->pos());
        if (chip && chip->hasTooltip)
            QToolTip::showText(help->globalPos(), chip->description, viewport());
        else
            QToolTip::hideText();
        return true;
    }
    // Hover is left alone during a drag or a resize, so the cursor and the highlighted border do
    // not change under the pointer. The event still goes to the base class below, which passes it
    // on to mouseMoveEvent.
    if (event->type() == QEvent::MouseMove && !m_dragging && !m_resize && !m_items.empty()) {
        const QPointF at = static_cast<QMouseEvent *>(event)->position();
        const int over = m_heights.indexAt(std::max<qreal>(0, at.y() - itemTop(0)));
        const auto [part, column] = tablePartAt(over, at);
        const int table = m_items[std::size_t(over)]->node->type == "table" ? over : -1;
        const std::pair border = part == TablePart::border ? std::pair(over, column) : std::pair(-1, -1);
        // Repaints only when the hovered table or border changes, not on each mouse move.
        if (table != m_hoverTable || border != m_hoverBorder) {
            m_hoverTable = table;
            m_hoverBorder = border;
            viewport()->update();
        }
        const InlineChip *chip = m_options.onMentionTapped ? chipAt(at) : nullptr;
        const auto framePart = m_tools->hover(at);
        // The tools' cursor comes first, then a column border, then the add buttons and mentions
        // that can be clicked. Mentions count only if the host handles taps on them.
        viewport()->setCursor(framePart                                                       ? *framePart
                              : part == TablePart::border                                        ? Qt::SplitHCursor
                              : part != TablePart::none || (chip && chip->mention) ? Qt::PointingHandCursor
                                                                                   : Qt::IBeamCursor);
    } else if (event->type() == QEvent::Leave) {
        m_tools->left();
    }
    if (event->type() == QEvent::Leave && (m_hoverTable >= 0 || m_hoverBorder.first >= 0)) {
        m_hoverTable = -1;
        m_hoverBorder = {-1, -1};
        viewport()->update();
    }
    return QAbstractScrollArea::viewportEvent(event);
}


// ---- text input ----

void BlockEditorView::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_options.readOnly)
        return;
    // Only a commit writes; the preedit is drawn in place.
    const QString preedit = event->preeditString();
    // The old preedit is cleared before the commit is inserted, so a layout made during the
    // insertion does not show the composed text beside the committed one. The new preedit is set
    // afterwards; layoutFor notices the difference and remakes the caret's block.
    m_preedit.clear();
    if (!event->commitString().isEmpty())
        insertText(event->commitString());
    m_preedit = preedit;
    viewport()->update();
    event->accept();
}

// Describes only the block that holds the selection's head, so the offsets and the surrounding
// text refer to the same string.
QVariant BlockEditorView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    const auto &selection = m_controller->state().selection();
    const Node *node = selection ? m_controller->state().document().nodeAt(selection->head.path) : nullptr;
    switch (query) {
    case Qt::ImEnabled:
        return !m_options.readOnly;
    case Qt::ImCursorRectangle:
        return caretRect();
    case Qt::ImSurroundingText:
        return node && node->delta ? node->delta->plainText() : QString();
    case Qt::ImCursorPosition:
        return selection ? int(selection->head.offset) : 0;
    case Qt::ImAnchorPosition:
        // An anchor in another block has no offset in this text. The head is reported instead, and
        // the input method sees a plain caret.
        return selection && selection->anchor.path == selection->head.path ? int(selection->anchor.offset)
                                                                            : (selection ? int(selection->head.offset) : 0);
    case Qt::ImCurrentSelection: {
        if (!selection || !node || !node->delta || selection->anchor.path != selection->head.path)
            return QString();
        // start() and end() are in document order, so a backward selection from 7 to 3 also gives
        // the four characters from 3.
        const qsizetype from = selection->start().offset;
        return node->delta->plainText().mid(from, selection->end().offset - from);
    }
    case Qt::ImHints:
        return int(Qt::ImhMultiLine);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---- the tools' view of the items ----

int BlockEditorView::itemIndexOfId(std::uint64_t blockId) const
{
    const auto found = m_indexOfId.find(blockId);
    return found == m_indexOfId.end() ? -1 : found->second;
}

const Node *BlockEditorView::itemNode(int index) const
{
    return index >= 0 && index < int(m_items.size()) ? m_items[std::size_t(index)]->node : nullptr;
}

// Unlike itemNode this does not check the index, so it must be a current one. The reference lasts
// until the items are rebuilt.
const Path &BlockEditorView::itemPath(int index) const
{
    return m_items[std::size_t(index)]->path;
}

int BlockEditorView::itemAt(QPointF point) const
{
    if (m_items.empty())
        return -1;
    const qreal y = point.y() - itemTop(0);
    // Points above the first block or below the last give -1, where indexAt alone would return the
    // nearest block.
    if (y < 0 || y >= m_heights.total())
        return -1;
    return m_heights.indexAt(y);
}

// The block's box in the viewport without its outer padding. It begins at the nesting indent, so
// list markers and frames lie inside it. A path that has no item, such as a table cell's, gives
// nullopt.
std::optional<QRectF> BlockEditorView::blockBox(const Path &path) const
{
    const int index = itemIndexOf(path);
    if (index < 0)
        return std::nullopt;
    const Item &item = *m_items[std::size_t(index)];
    const Layout &layout = layoutFor(index);
    const QMarginsF pad = blockPadding(editorMetricsFor(m_options.mode), item.node->type,
                                       drawnHeadingLevel(item.node->data));
    const qreal left = contentPadding().left() + item.depth * block_view::kIndent;
    return QRectF(left, itemTop(index) + pad.top(), viewport()->width() - contentPadding().right() - left,
                  layout.height - pad.top() - pad.bottom());
}

void BlockEditorView::applyToolEdit(Transaction transaction)
{
    applyEdit(std::move(transaction));
}

// For a change in how one type of block looks while its nodes stay the same. Their revisions do
// not move, so layoutFor would go on returning the old layouts if they were not erased here.
void BlockEditorView::reloadKind(const std::string &type)
{
    for (const auto &item : m_items)
        if (item->node->type == type)
            m_layouts.erase(item->node->id);
    rebuildItems();
    viewport()->update();
}

} // namespace editor
