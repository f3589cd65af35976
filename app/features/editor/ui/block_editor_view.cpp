#include "app/features/editor/ui/block_editor_view.h"

#include "app/components/focus/ui/editing_text.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/theme/ui/theme.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/editor/state/commands/block_kinds.h"
#include "app/features/editor/state/commands/block_structure.h"
#include "app/features/editor/state/commands/deleting.h"
#include "app/features/editor/state/commands/input_rules.h"
#include "app/features/editor/state/commands/range_delete.h"
#include "app/features/editor/state/commands/text_input.h"
#include "app/features/editor/state/document/node_builders.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_chips.h"
#include "app/features/editor/ui/callout_accessible.h"
#include "app/features/editor/ui/block_frames.h"
#include "app/features/editor/ui/block_tools.h"
#include "app/features/editor/ui/editor_slash_menu.h"
#include "toolkit/router/motion.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QDateTime>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QMimeData>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QVariantAnimation>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <deque>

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
    m_values = std::move(heights);
    m_tree.assign(m_values.size() + 1, 0);
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        m_tree[i + 1] += m_values[i];
        const std::size_t parent = (i + 1) + ((i + 1) & (~(i + 1) + 1));
        if (parent < m_tree.size())
            m_tree[parent] += m_tree[i + 1];
    }
}

void HeightIndex::set(int index, qreal height)
{
    const qreal delta = height - m_values[std::size_t(index)];
    if (delta == 0)
        return;
    m_values[std::size_t(index)] = height;
    for (std::size_t i = std::size_t(index) + 1; i < m_tree.size(); i += i & (~i + 1))
        m_tree[i] += delta;
}

qreal HeightIndex::before(int index) const
{
    qreal sum = 0;
    for (std::size_t i = std::size_t(std::clamp(index, 0, size())); i > 0; i -= i & (~i + 1))
        sum += m_tree[i];
    return sum;
}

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

namespace {
constexpr qreal kCellInsideX = 8;
constexpr qreal kCellInsideY = 8;
constexpr qreal kTableAdd = 20;     // the add buttons' icon
constexpr qreal kTableAddRoom = 28; // below and right of an editable grid
} // namespace

struct BlockEditorView::Item {
    Path path;
    const Node *node = nullptr;
    int depth = 0;
    int number = 0; // a numbered item's number
};

struct BlockEditorView::Layout {
    std::uint64_t revision = 0;
    qreal width = 0;
    QRgb ink = 0;
    QString preedit;
    std::unique_ptr<QTextLayout> text; // none for blocks without text
    std::vector<InlineChip> chips;
    qreal textTop = 0;                 // from the item's top
    // A table: its grid from the item's (left, textTop), and a layout per cell that has a place.
    struct Cell {
        Path path; // the cell's paragraph
        int row = 0;
        int column = 0;
        QRectF rect;
        std::unique_ptr<QTextLayout> text;
        std::vector<InlineChip> chips;
        [[nodiscard]] QPointF textOrigin() const
        {
            const qreal height = text ? text->boundingRect().height() : 0;
            return rect.topLeft() + QPointF(kCellInsideX, std::max<qreal>(kCellInsideY, (rect.height() - height) / 2));
        }
    };
    std::vector<Cell> cells;
    std::vector<qreal> columnLefts; // columns + 1 edges
    std::vector<qreal> rowTops;     // rows + 1 edges
    qreal height = 0;
};

namespace {

constexpr qreal kIndent = 24;
constexpr qreal kMarker = 28;
constexpr QRgb kCaret = 0xFFE2725B;

int intOf(const Json &data, const char *key, int fallback)
{
    const Json *value = data.is_object() ? toolkit::json::member(data, key) : nullptr;
    return value && value->is_number() ? int(value->get<double>()) : fallback;
}

qreal numberOf(const Json &data, const char *key, qreal fallback)
{
    const Json *value = data.is_object() ? toolkit::json::member(data, key) : nullptr;
    return value && value->is_number() ? value->get<double>() : fallback;
}

// The display text: a line break typed with Shift+Enter shows as one.
QString displayOf(const Node &node)
{
    QString text = node.delta ? node.delta->plainText() : QString();
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // A token's placeholder shows as a space that a chip is drawn over: the shaper gives an
    // object character no width of its own.
    text.replace(QChar(document::kObjectReplacement), QChar(0x00A0));
    return text;
}

theme::TextStyle styleFor(const Node &node, const EditorMetrics &m)
{
    if (auto own = frameTextStyle(node))
        return *own;
    if (node.type == "heading") {
        static const theme::TextStyle levels[] = {
            {28, 900, -0.7, 1.25, {}}, {22, 700, -0.33, 1.25, {}}, {18, 700, -0.09, 1.25, {}}, {16, 700, 0, 1.25, {}}};
        return levels[drawnHeadingLevel(node.data) - 1];
    }
    theme::TextStyle style{m.fontSize, 400, m.letterSpacing, m.lineHeight, {}};
    style.italic = node.type == "quote";
    return style;
}

QColor colorOfValue(const Json &value)
{
    if (!value.is_string())
        return {};
    const QString text = QString::fromStdString(value.get<std::string>());
    bool ok = false;
    const uint argb = text.startsWith(QLatin1String("0x")) ? text.mid(2).toUInt(&ok, 16) : 0;
    return ok ? QColor::fromRgba(argb) : QColor();
}

// Chips share one shape: 13 px labels of weight 500, 6 px inside left and right, 2 px above
// and below, 1 px clear of the text on either side.
constexpr qreal kChipInsideX = 6;
constexpr qreal kChipInsideY = 2;
constexpr qreal kChipOutside = 1;

QFont chipFont()
{
    static const QFont font = theme::TextStyle{13, 500, 0, 1.3, {}}.font();
    return font;
}

// A style's font, made once: a QFont resolved afresh for every block layout was a tenth of a
// screen's scroll.
const QFont &fontOf(const theme::TextStyle &style)
{
    static std::deque<std::pair<std::tuple<qreal, int, qreal, bool>, QFont>> fonts; // references stay
    const auto key = std::tuple(style.size, int(style.weight), style.letterSpacing, style.italic);
    for (const auto &[known, font] : fonts)
        if (known == key)
            return font;
    fonts.emplace_back(key, style.font());
    return fonts.back().second;
}

// Shapes are drawn smooth; fills and lines stay on the raster's fast path, which antialiasing
// turns off.
class Smooth final {
public:
    explicit Smooth(QPainter &p) : m_p(p) { m_p.setRenderHint(QPainter::Antialiasing, true); }
    ~Smooth() { m_p.setRenderHint(QPainter::Antialiasing, false); }
    Smooth(const Smooth &) = delete;
    Smooth &operator=(const Smooth &) = delete;

private:
    QPainter &m_p;
};

QList<QTextLayout::FormatRange> formatsOf(const Node &node, const QFont &base, const theme::AppColors &colors,
                                          std::vector<InlineChip> *chips)
{
    QList<QTextLayout::FormatRange> ranges;
    if (!node.delta)
        return ranges;
    int at = 0;
    const QFontMetricsF chipMetrics(chipFont());
    for (const document::TextRun &run : node.delta->runs()) {
        const int length = int(run.text.size());
        if (run.attributes && length == 1 && run.text.at(0) == QChar(document::kObjectReplacement)) {
            if (auto chip = decorateTextRun(*run.attributes, at, colors)) {
                // The placeholder keeps its one offset; the chip's width is room after it.
                QTextCharFormat format;
                format.setForeground(Qt::transparent);
                const qreal own = QFontMetricsF(base).horizontalAdvance(QChar(0x00A0));
                format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
                format.setFontLetterSpacing(chipMetrics.horizontalAdvance(chip->label)
                                            + 2 * (kChipInsideX + kChipOutside) - own);
                ranges.push_back({at, 1, format});
                chips->push_back(std::move(*chip));
                at += length;
                continue;
            }
        }
        if (run.attributes) {
            const Json &a = *run.attributes;
            QTextCharFormat format;
            if (commands::flagOf(a, "bold"))
                format.setFontWeight(QFont::Bold);
            if (commands::flagOf(a, "italic"))
                format.setFontItalic(true);
            if (commands::flagOf(a, "underline"))
                format.setFontUnderline(true);
            if (commands::flagOf(a, "strikethrough"))
                format.setFontStrikeOut(true);
            if (commands::flagOf(a, "code")) {
                format.setFontFamilies({QStringLiteral("monospace")});
                QFont code = base;
                code.setFamily(QStringLiteral("monospace"));
                code.setPixelSize(std::max(1, int(std::lround(base.pixelSize() * 0.9))));
                format.setFont(code, QTextCharFormat::FontPropertiesSpecifiedOnly);
                format.setBackground(colors.backgroundSunken);
            }
            if (const Json *href = toolkit::json::member(a, "href"); href && href->is_string()) {
                format.setForeground(colors.accent);
                format.setFontUnderline(true);
            }
            if (const Json *fc = toolkit::json::member(a, "font_color"); fc) {
                if (const QColor c = colorOfValue(*fc); c.isValid())
                    format.setForeground(c);
            }
            if (const Json *bg = toolkit::json::member(a, "bg_color"); bg) {
                if (const QColor c = colorOfValue(*bg); c.isValid())
                    format.setBackground(c);
            }
            if (format.propertyCount() > 0)
                ranges.push_back({at, length, format});
        }
        at += length;
    }
    return ranges;
}

// A chip's box in its layout, vertically centred on its line; empty when the offset has no line.
QRectF chipBox(const QTextLayout &text, int offset)
{
    const QTextLine line = text.lineForTextPosition(offset);
    if (!line.isValid())
        return {};
    const qreal x0 = line.cursorToX(offset);
    const qreal x1 = line.cursorToX(offset + 1);
    const qreal height = QFontMetricsF(chipFont()).height() + 2 * kChipInsideY;
    return QRectF(x0 + kChipOutside, line.y() + (line.height() - height) / 2, x1 - x0 - 2 * kChipOutside, height);
}

// The 2 px caret at a text position, from the layout's origin.
QRectF caretBox(const QTextLayout &text, int at)
{
    const QTextLine line = text.lineForTextPosition(std::min(at, int(text.text().size())));
    if (!line.isValid())
        return QRectF(0, 0, 2, QFontMetricsF(text.font()).height());
    return QRectF(line.cursorToX(at), line.y(), 2, line.height());
}

// What a text is drawn with besides its own layout.
struct TextInk {
    const std::optional<Selection> &selection;
    bool caretShown;
    int preeditLength;
    const theme::AppColors &colors;
    QRectF dirty; // in the viewport: lines outside it are not drawn
};

// A text's selected part, its chips and the caret.
void drawText(QPainter &p, const QTextLayout &text, const std::vector<InlineChip> &chips, QPointF origin,
              const Path &path, const TextInk &ink, QVector<QTextLayout::FormatRange> extra)
{
    const auto &selection = ink.selection;
    const theme::AppColors &colors = ink.colors;
    // The part of the selection within this text.
    if (selection && !selection->isCollapsed()) {
        const Position &s = selection->start();
        const Position &e = selection->end();
        const qsizetype length = text.text().size();
        const bool after = document::compareInDocument(Position{path, length}, s) >= 0;
        const bool before = document::compareInDocument(Position{path, 0}, e) <= 0;
        if (after && before) {
            const qsizetype from = s.path == path ? s.offset : 0;
            const qsizetype to = e.path == path ? e.offset : length;
            if (to > from) {
                QColor selectionColor = colors.text;
                selectionColor.setAlphaF(0.10f);
                QTextCharFormat format;
                format.setBackground(selectionColor);
                extra.push_back({int(from), int(to - from), format});
            }
        }
    }
    text.draw(&p, origin, extra, ink.dirty);
    if (!chips.empty()) {
        const Smooth smooth(p);
        const QPen ink = p.pen();
        p.setFont(chipFont());
        for (const InlineChip &chip : chips) {
            const QRectF box = chipBox(text, chip.offset).translated(origin);
            if (box.isEmpty())
                continue;
            QColor fill = chip.color;
            fill.setAlphaF(0.12f);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(box, 4, 4);
            p.setPen(colors.text);
            p.drawText(box, Qt::AlignCenter, chip.label);
        }
        p.setPen(ink);
    }
    // The caret: 2 px; it blinks unless motion is reduced.
    if (ink.caretShown && selection && selection->head.path == path) {
        const int at = int(selection->head.offset) + ink.preeditLength;
        p.fillRect(caretBox(text, at).translated(origin), QColor::fromRgba(kCaret));
    }
}

} // namespace

namespace {

// Screen readers (and the flows) read the view as editable text: the blocks' texts a line each,
// a token as its one U+FFFC (the embedded object of the accessibility interfaces), the caret and
// the selection counted in it.
class AccessibleBlockEditor final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleBlockEditor(BlockEditorView *view)
        : QAccessibleWidget(view, QAccessible::EditableText), m_callouts(view)
    {
    }

    // The typed callouts follow the widget children.
    int childCount() const override { return QAccessibleWidget::childCount() + int(m_callouts.elements().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        return index < widgets ? QAccessibleWidget::child(index) : m_callouts.elements().value(index - widgets);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int own = int(m_callouts.elements().indexOf(child));
        return own >= 0 ? QAccessibleWidget::childCount() + own : QAccessibleWidget::indexOfChild(child);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface *>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.editable = !view()->isReadOnly();
        s.readOnly = view()->isReadOnly();
        s.multiLine = true;
        return s;
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? all() : QAccessibleWidget::text(t);
    }
    void selection(int index, int *start, int *end) const override
    {
        const auto &selection = view()->controller()->state().selection();
        *start = *end = 0;
        if (index == 0 && selection && !selection->isCollapsed()) {
            *start = view()->accessibleOffsetOf(selection->start());
            *end = view()->accessibleOffsetOf(selection->end());
        }
    }
    int selectionCount() const override
    {
        const auto &selection = view()->controller()->state().selection();
        return selection && !selection->isCollapsed() ? 1 : 0;
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { setCursorPosition(cursorPosition()); }
    void setSelection(int, int start, int end) override
    {
        const auto from = view()->accessiblePosition(start);
        const auto to = view()->accessiblePosition(end);
        if (from && to)
            view()->controller()->setSelection(Selection{*from, *to});
        view()->viewport()->update();
    }
    int cursorPosition() const override
    {
        const auto &selection = view()->controller()->state().selection();
        return selection ? view()->accessibleOffsetOf(selection->head) : 0;
    }
    void setCursorPosition(int position) override
    {
        if (const auto at = view()->accessiblePosition(position))
            view()->controller()->setSelection(Selection::caret(*at));
        view()->viewport()->update();
    }
    QString text(int start, int end) const override
    {
        const QString whole = all();
        return whole.mid(start, (end < 0 ? whole.size() : end) - start);
    }
    int characterCount() const override { return int(all().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect local = view()->accessibleCharacterRect(offset);
        return local.isNull() ? QRect() : QRect(view()->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return view()->accessibleOffsetAt(view()->viewport()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override
    {
        if (const auto at = view()->accessiblePosition(start); at && !at->path.empty())
            view()->revealBlock(at->path.front());
    }
    QString attributes(int, int *start, int *end) const override
    {
        *start = *end = 0;
        return {};
    }

private:
    [[nodiscard]] BlockEditorView *view() const { return static_cast<BlockEditorView *>(widget()); }
    [[nodiscard]] QString all() const { return view()->accessibleText(); }

    CalloutElements m_callouts;
};

QAccessibleInterface *accessibleFactory(const QString &, QObject *object)
{
    auto *view = dynamic_cast<BlockEditorView *>(object);
    return view ? new AccessibleBlockEditor(view) : nullptr;
}

} // namespace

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
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)accessible;
    buildCommands();
    m_controller->setOnContentReplaced([this] { reload(); });
    // A transaction from the host (a page width, say) shows at once.
    m_applied = m_controller->transactions().listen([this](const document::TransactionEvent &) {
        if (!m_applying)
            changed();
    });
    m_tools = new BlockTools(*this);
    rebuildItems();
}

BlockEditorView::~BlockEditorView()
{
    if (m_controller) {
        m_controller->setOnContentReplaced({});
        m_applied.cancel();
    }
}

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
    m_commands.clear();
    buildCommands();
    rebuildItems();
    viewport()->update();
}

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
            if (child.type == "numbered_list")
                number = number == 0 ? intOf(child.data, "number", 1) : number + 1;
            else
                number = 0;
            item->number = number;
            m_indexOfId[child.id] = int(m_items.size());
            m_items.push_back(std::move(item));
            if (child.type != "table")
                walk(child, path, depth + 1);
            path.pop_back();
        }
    };
    Path path;
    walk(page, path, 0);
    std::vector<qreal> heights;
    heights.reserve(m_items.size());
    for (int i = 0; i < int(m_items.size()); ++i) {
        const auto found = m_layouts.find(m_items[std::size_t(i)]->node->id);
        const bool fresh = found != m_layouts.end() && found->second->revision == m_items[std::size_t(i)]->node->revision
                           && found->second->width == textWidth(i);
        heights.push_back(fresh ? found->second->height : estimateFor(i));
    }
    m_heights.reset(std::move(heights));
    updateScrollRange();
}

void BlockEditorView::changed(bool edited)
{
    rebuildItems();
    // Text typed into a block repaints it from the line above the caret's (the lines before wrap
    // as they did) to its end, or to the bottom when its height changed and what follows moved.
    const auto typed = std::exchange(m_typedBlock, std::nullopt);
    const auto found = typed ? m_indexOfId.find(typed->first) : m_indexOfId.end();
    if (found != m_indexOfId.end()) {
        const Layout &layout = layoutFor(found->second);
        qreal top = itemTop(found->second);
        const qreal bottom = layout.height == typed->second ? top + layout.height : qreal(viewport()->height());
        const auto &selection = m_controller->state().selection();
        if (layout.text && selection) {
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

qreal BlockEditorView::textLeft(int index) const
{
    const Item &item = *m_items[std::size_t(index)];
    qreal left = contentPadding().left() + item.depth * kIndent;
    if (commands::isListKind(item.node->type))
        left += kMarker;
    else if (item.node->type == "quote")
        left += 20;
    if (const auto insets = frameTextInsets(*item.node, !m_options.readOnly, m_tools->frameInputs(*item.node).editing))
        left += insets->left();
    return left;
}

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

qreal BlockEditorView::estimateFor(int index) const
{
    const Node &node = *m_items[std::size_t(index)]->node;
    const EditorMetrics &m = editorMetricsFor(m_options.mode);
    const QMarginsF pad = blockPadding(m, node.type, drawnHeadingLevel(node.data));
    if (node.type == "divider")
        return 1 + pad.top() + pad.bottom();
    if (node.type == "table")
        return std::max(1, intOf(node.data, "rowsLen", 1)) * numberOf(node.data, "rowDefaultHeight", 40) + pad.top()
               + pad.bottom() + (m_options.readOnly ? 0 : kTableAddRoom);
    if (const auto own = m_tools->boxHeight(node, textWidth(index)))
        return *own + pad.top() + pad.bottom();
    if (!commands::takesText(node))
        return 40 + pad.top() + pad.bottom();
    const theme::TextStyle style = styleFor(node, m);
    const qreal perLine = std::max<qreal>(1, textWidth(index) / (style.size * 0.5));
    const qreal lines = std::max<qreal>(1, std::ceil(node.textLength() / perLine));
    return lines * style.linePixels() + pad.top() + pad.bottom() + frameRoom(index);
}

BlockEditorView::Layout &BlockEditorView::layoutFor(int index) const
{
    const Item &item = *m_items[std::size_t(index)];
    const Node &node = *item.node;
    const qreal width = textWidth(index);
    const auto &selection = m_controller->state().selection();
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
        const theme::TextStyle style = styleFor(node, m);
        const auto ownFont = frameTextFont(node);
        const QFont &font = ownFont ? *ownFont : fontOf(style);
        slot->text = std::make_unique<QTextLayout>(displayOf(node), font);
        slot->text->setCacheEnabled(true);
        slot->text->setFormats(formatsOf(node, font, colors, &slot->chips));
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
            line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
            y += lineHeight;
        }
        slot->text->endLayout();
        slot->height = std::max(y, lineHeight) + pad.top() + pad.bottom() + frameRoom(index);
    } else if (node.type == "table") {
        layOutTable(index, *slot, preedit);
        slot->height = slot->rowTops.back() + pad.top() + pad.bottom() + (m_options.readOnly ? 0 : kTableAddRoom);
    } else {
        slot->height = estimateFor(index);
    }
    const_cast<HeightIndex &>(m_heights).set(index, slot->height);
    return *slot;
}

qreal BlockEditorView::itemTop(int index) const
{
    return contentPadding().top() + m_heights.before(index) - verticalScrollBar()->value();
}

std::vector<qreal> BlockEditorView::columnWidths(int index) const
{
    const Node &table = *m_items[std::size_t(index)]->node;
    const int columns = std::max(1, intOf(table.data, "colsLen", 1));
    const qreal minimum = numberOf(table.data, "colMinimumWidth", 40);
    const qreal fallback = numberOf(table.data, "colDefaultWidth", 160);
    std::vector<qreal> widths(std::size_t(columns), -1);
    bool stored = false;
    for (const auto &cell : table.children) {
        const int c = intOf(cell->data, "colPosition", -1);
        const qreal width = numberOf(cell->data, "width", -1);
        if (c >= 0 && c < columns && width > 0 && widths[std::size_t(c)] < 0) {
            widths[std::size_t(c)] = width;
            stored = true;
        }
    }
    for (qreal &width : widths)
        width = std::max(minimum, width < 0 ? fallback : width);
    // Columns never resized fill the row.
    if (!stored) {
        const qreal fill = (textWidth(index) - (m_options.readOnly ? 0 : kTableAddRoom)) / columns;
        if (fill > widths.front())
            std::fill(widths.begin(), widths.end(), fill);
    }
    if (m_resize && m_resize->item == index && m_resize->column < columns)
        widths[std::size_t(m_resize->column)] = std::max(minimum, m_resize->width);
    return widths;
}

void BlockEditorView::layOutTable(int index, Layout &layout, const QString &preedit) const
{
    const Item &item = *m_items[std::size_t(index)];
    const Node &table = *item.node;
    const int rows = std::max(1, intOf(table.data, "rowsLen", 1));
    const int columns = std::max(1, intOf(table.data, "colsLen", 1));
    const std::vector<qreal> widths = columnWidths(index);
    layout.columnLefts.assign(1, 0);
    for (const qreal width : widths)
        layout.columnLefts.push_back(layout.columnLefts.back() + width);
    const theme::AppColors colors = theme::appColorsOf(this);
    const EditorMetrics &m = editorMetricsFor(m_options.mode);
    const auto &selection = m_controller->state().selection();
    std::vector<qreal> heights(std::size_t(rows), numberOf(table.data, "rowDefaultHeight", 40));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (std::size_t i = 0; i < table.children.size(); ++i) {
        const Node &cell = *table.children[i];
        const int r = intOf(cell.data, "rowPosition", -1);
        const int c = intOf(cell.data, "colPosition", -1);
        // A cell whose place is missing (older content) is not drawn: the grid shows it empty.
        if (r < 0 || c < 0 || r >= rows || c >= columns || cell.children.empty() || !cell.children.front()->delta)
            continue;
        const Node &paragraph = *cell.children.front();
        Layout::Cell out;
        out.path = item.path;
        out.path.push_back(int(i));
        out.path.push_back(0);
        out.row = r;
        out.column = c;
        const theme::TextStyle style{m.fontSize * 0.9, r == 0 ? 700 : 400, 0, 1.3, {}};
        const QFont &font = fontOf(style);
        out.text = std::make_unique<QTextLayout>(displayOf(paragraph), font);
        out.text->setCacheEnabled(true);
        out.text->setFormats(formatsOf(paragraph, font, colors, &out.chips));
        if (!preedit.isEmpty() && selection && selection->head.path == out.path)
            out.text->setPreeditArea(int(selection->head.offset), preedit);
        out.text->setTextOption(option);
        const qreal lineHeight = style.linePixels();
        qreal y = 0;
        out.text->beginLayout();
        for (QTextLine line = out.text->createLine(); line.isValid(); line = out.text->createLine()) {
            line.setLineWidth(std::max<qreal>(1, widths[std::size_t(c)] - 2 * kCellInsideX));
            line.setPosition(QPointF(0, y + (lineHeight - line.height()) / 2));
            y += lineHeight;
        }
        out.text->endLayout();
        heights[std::size_t(r)] = std::max(heights[std::size_t(r)], std::max(y, lineHeight) + 2 * kCellInsideY);
        layout.cells.push_back(std::move(out));
    }
    layout.rowTops.assign(1, 0);
    for (const qreal height : heights)
        layout.rowTops.push_back(layout.rowTops.back() + height);
    for (Layout::Cell &cell : layout.cells) {
        const auto r = std::size_t(cell.row);
        const auto c = std::size_t(cell.column);
        cell.rect = QRectF(layout.columnLefts[c], layout.rowTops[r], widths[c], heights[r]);
    }
    // Reading order: row by row.
    std::sort(layout.cells.begin(), layout.cells.end(), [](const Layout::Cell &a, const Layout::Cell &b) {
        return std::pair(a.row, a.column) < std::pair(b.row, b.column);
    });
}

int BlockEditorView::tableItemOf(const Path &cellPath) const
{
    if (cellPath.size() < 3)
        return -1;
    const Path tablePath(cellPath.begin(), cellPath.end() - 2);
    const int index = itemIndexOf(tablePath);
    return index >= 0 && m_items[std::size_t(index)]->node->type == "table" ? index : -1;
}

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

std::pair<BlockEditorView::TablePart, int> BlockEditorView::tablePartAt(int index, QPointF point) const
{
    if (index < 0 || index >= int(m_items.size()) || m_items[std::size_t(index)]->node->type != "table")
        return {TablePart::none, -1};
    const Layout &layout = layoutFor(index);
    if (layout.rowTops.empty())
        return {TablePart::none, -1};
    const QPointF at = point - QPointF(textLeft(index), itemTop(index) + layout.textTop);
    const qreal width = layout.columnLefts.back();
    const qreal height = layout.rowTops.back();
    if (!m_options.readOnly) {
        const QRectF addColumn(width + (kTableAddRoom - kTableAdd) / 2, (height - kTableAdd) / 2, kTableAdd, kTableAdd);
        const QRectF addRow((width - kTableAdd) / 2, height + (kTableAddRoom - kTableAdd) / 2, kTableAdd, kTableAdd);
        if (addColumn.adjusted(-4, -4, 4, 4).contains(at))
            return {TablePart::addColumn, -1};
        if (addRow.adjusted(-4, -4, 4, 4).contains(at))
            return {TablePart::addRow, -1};
        if (at.y() >= 0 && at.y() <= height)
            for (std::size_t c = 1; c < layout.columnLefts.size(); ++c)
                if (std::abs(at.x() - layout.columnLefts[c]) <= 4)
                    return {TablePart::border, int(c) - 1};
    }
    return {TablePart::none, -1};
}

void BlockEditorView::addTableLine(int index, bool row)
{
    const Item &item = *m_items[std::size_t(index)];
    const Node &table = *item.node;
    const int rows = std::max(1, intOf(table.data, "rowsLen", 1));
    const int columns = std::max(1, intOf(table.data, "colsLen", 1));
    document::NodeList cells;
    for (int k = 0; k < (row ? columns : rows); ++k) {
        auto cell = std::make_unique<Node>("table/cell");
        cell->data = Json{{"colPosition", row ? k : columns}, {"rowPosition", row ? rows : k}};
        cell->children.push_back(document::paragraphNode());
        cells.push_back(std::move(cell));
    }
    Transaction t;
    t.add(Operation::updateData(item.path, row ? Json{{"rowsLen", rows + 1}} : Json{{"colsLen", columns + 1}}));
    Path at = item.path;
    at.push_back(int(table.children.size()));
    t.add(Operation::insertNodes(at, std::move(cells)));
    at.push_back(0);
    t.selectionAfter = Selection::caret({at, 0});
    applyEdit(std::move(t));
}

void BlockEditorView::finishResize()
{
    const TableResize resize = *m_resize;
    m_resize.reset();
    if (resize.item < 0 || resize.item >= int(m_items.size()))
        return;
    const Item &item = *m_items[std::size_t(resize.item)];
    m_layouts.erase(item.node->id);
    std::vector<qreal> widths = columnWidths(resize.item);
    if (resize.column < int(widths.size()))
        widths[std::size_t(resize.column)] =
            std::max(numberOf(item.node->data, "colMinimumWidth", 40), resize.width);
    // Every column keeps its width from now on, so the others stay where they were drawn.
    Transaction t;
    for (std::size_t i = 0; i < item.node->children.size(); ++i) {
        const int c = intOf(item.node->children[i]->data, "colPosition", -1);
        if (c < 0 || c >= int(widths.size()) || numberOf(item.node->children[i]->data, "width", -1) == widths[std::size_t(c)])
            continue;
        Path path = item.path;
        path.push_back(int(i));
        t.add(Operation::updateData(path, Json{{"width", widths[std::size_t(c)]}}));
    }
    if (!t.operations.empty())
        applyEdit(std::move(t));
    else
        viewport()->update();
}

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
    const auto leave = [&](bool forward) {
        const int other = tableIndex + (forward ? 1 : -1);
        if (other < 0 || other >= int(m_items.size()))
            return;
        setCaret(m_items[std::size_t(other)]->path, forward ? 0 : m_items[std::size_t(other)]->node->textLength(), extend);
    };
    switch (key) {
    case Qt::Key_Left:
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
        const QTextLine line = cell.text->lineForTextPosition(int(offset));
        if (line.isValid())
            setCaret(cellPath, key == Qt::Key_Home ? line.textStart() : line.textStart() + line.textLength(), extend);
        return true;
    }
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const bool up = key == Qt::Key_Up;
        const QTextLine line = cell.text->lineForTextPosition(int(offset));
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
        if (next == layout.cells.end()) {
            leave(!up);
            return true;
        }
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
        if (forward ? std::next(found) == layout.cells.end() : found == layout.cells.begin())
            return true;
        const Layout::Cell &to = forward ? *std::next(found) : *std::prev(found);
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

void BlockEditorView::updateScrollRange()
{
    const QMarginsF padding = contentPadding();
    const int total = int(std::ceil(m_heights.total() + padding.top() + padding.bottom()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
}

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
    int index = m_heights.indexAt(std::max<qreal>(0, scroll - padding.top()));
    const int first = index;
    // Laying out replaces estimates above the first block; keep that block where it was.
    (void)layoutFor(index);
    qreal top = padding.top() + m_heights.before(index) - scroll;
    int last = index;
    for (; index < int(m_items.size()) && top < viewport()->height(); ++index) {
        const Layout &layout = layoutFor(index);
        if (top + layout.height >= dirty.top() && top <= dirty.bottom() + 1)
            paintItem(p, index, top, colors, padding, dirty);
        top += layout.height;
        last = index;
    }
    if (std::pair(first, last) != m_visible) {
        m_visible = {first, last};
        if (m_onVisible)
            m_onVisible(m_visible);
    }
    // A compact editor fades the edges where more lies beyond.
    if (m_options.mode == EditorMode::compact && !m_options.readOnly) {
        fadeTo(0, first > 0 || scroll > 0);
        fadeTo(1, last < int(m_items.size()) - 1 || scroll < verticalScrollBar()->maximum());
        const auto fade = [&](qreal y, bool top, qreal shown) {
            if (shown <= 0)
                return;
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
        const Smooth smooth(p);
        QColor fill = QColor::fromRgba(kCaret);
        fill.setAlphaF(0.06f);
        p.setBrush(fill);
        p.setPen(QPen(QColor::fromRgba(kCaret), 2));
        p.drawRoundedRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
    pruneLayouts();
    updateScrollRange();
    m_tools->placeHosted();
}

void BlockEditorView::dragEnterEvent(QDragEnterEvent *event)
{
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
    m_dragOver = false;
    viewport()->update();
    if (m_options.readOnly || !m_options.onFilesDropped || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    m_options.onFilesDropped(event->mimeData()->urls());
    event->acceptProposedAction();
}

void BlockEditorView::paintItem(QPainter &p, int index, qreal top, const theme::AppColors &colors,
                                const QMarginsF &padding, const QRect &dirty) const
{
    const Item &item = *m_items[std::size_t(index)];
    const Node &node = *item.node;
    const Layout &layout = *m_layouts.at(node.id);
    const qreal left = textLeft(index);
    const qreal textTop = top + layout.textTop;
    const EditorMetrics &m = editorMetricsFor(m_options.mode);
    const qreal lineHeight = styleFor(node, m).linePixels();
    const auto &selection = m_controller->state().selection();
    const TextInk textInk{selection, hasFocus() && m_caretOn && !m_options.readOnly, int(m_preedit.size()), colors,
                          QRectF(dirty)};

    // Selection over whole non-text blocks, and the range within this block's text.
    std::optional<std::pair<qsizetype, qsizetype>> selected;
    if (selection && !selection->isCollapsed()) {
        const Position &s = selection->start();
        const Position &e = selection->end();
        const Position here{item.path, 0};
        const Position hereEnd{item.path, node.textLength()};
        if (document::compareInDocument(hereEnd, s) >= 0 && document::compareInDocument(here, e) <= 0) {
            const qsizetype from = s.path == item.path ? s.offset : 0;
            const qsizetype to = e.path == item.path ? e.offset : node.textLength();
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
        const QRectF box(contentPadding().left() + item.depth * kIndent, top + pad.top(),
                         viewport()->width() - contentPadding().right() - contentPadding().left() - item.depth * kIndent,
                         layout.height - pad.top() - pad.bottom());
        m_tools->paintFrame(p, box, node, colors);
        // A block without text is selected whole.
        if (selected && !commands::takesText(node))
            p.fillRect(box, selectionColor);
    } else if (node.type == "divider") {
        p.fillRect(QRectF(contentPadding().left() + item.depth * kIndent, top + layout.height / 2,
                          textWidth(index) + (left - contentPadding().left() - item.depth * kIndent), 1),
                   colors.border);
    } else if (node.type == "table" && !layout.rowTops.empty()) {
        const qreal width = layout.columnLefts.back();
        const qreal height = layout.rowTops.back();
        for (std::size_t r = 0; r + 1 < layout.rowTops.size(); ++r) {
            const QColor fill = r == 0 ? colors.backgroundSunken : (r % 2 ? colors.surface : colors.surfaceRaised);
            p.fillRect(QRectF(left, textTop + layout.rowTops[r], width, layout.rowTops[r + 1] - layout.rowTops[r]), fill);
        }
        p.setPen(ink);
        for (const Layout::Cell &cell : layout.cells)
            drawText(p, *cell.text, cell.chips, QPointF(left, textTop) + cell.textOrigin(), cell.path, textInk, {});
        QColor line = colors.text;
        line.setAlphaF(0.10f);
        QColor hovered = colors.text;
        hovered.setAlphaF(0.06f);
        p.setPen(QPen(line, 1));
        for (const qreal y : layout.rowTops)
            p.drawLine(QPointF(left, textTop + y), QPointF(left + width, textTop + y));
        const int activeBorder = m_resize && m_resize->item == index ? m_resize->column
                                 : m_hoverBorder.first == index  ? m_hoverBorder.second
                                                                 : -2;
        for (std::size_t c = 0; c < layout.columnLefts.size(); ++c) {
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
                const Smooth smooth(p);
                p.setPen(Qt::NoPen);
                p.setBrush(colors.backgroundSunken);
                p.drawRoundedRect(box, 4, 4);
                p.setPen(QPen(colors.textMuted, 1.5, Qt::SolidLine, Qt::RoundCap));
                const QPointF c = box.center();
                p.drawLine(c - QPointF(5, 0), c + QPointF(5, 0));
                p.drawLine(c - QPointF(0, 5), c + QPointF(0, 5));
            };
            plus(QRectF(left + width + (kTableAddRoom - kTableAdd) / 2, textTop + (height - kTableAdd) / 2, kTableAdd,
                        kTableAdd));
            plus(QRectF(left + (width - kTableAdd) / 2, textTop + height + (kTableAddRoom - kTableAdd) / 2, kTableAdd,
                        kTableAdd));
        }
    } else if (!commands::takesText(node)) {
        const Smooth smooth(p);
        const QRectF box(left, textTop, textWidth(index), 40);
        QColor fill = colors.backgroundSunken;
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box, 6, 6);
        p.setPen(colors.textMuted);
        p.setFont(fontOf(theme::TextStyle{13, 500, 0, 1.3, {}}));
        p.drawText(box.adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(node.type));
        if (selected)
            p.fillRect(box, selectionColor);
    }

    if (!layout.text)
        return;
    const bool checked = node.type == "todo_list" && commands::flagOf(node.data, "checked");
    if (checked)
        ink.setAlphaF(0.5f);
    if (node.type == "quote")
        ink.setAlphaF(0.85f);
    if (const auto own = frameTextInk(node, colors))
        ink = *own;

    // Markers left of the text.
    const qreal markerLeft = left - kMarker;
    const qreal firstLineCentre = textTop + lineHeight / 2;
    std::optional<Smooth> smooth;
    if (node.type == "bulleted_list" || node.type == "todo_list" || node.type == "quote")
        smooth.emplace(p);
    if (node.type == "bulleted_list") {
        p.setPen(Qt::NoPen);
        p.setBrush(colors.text);
        const qreal r = item.depth % 2 ? 2.5 : 3;
        p.drawEllipse(QPointF(markerLeft + kMarker / 2 - 3, firstLineCentre), r, r);
    } else if (node.type == "numbered_list") {
        p.setPen(colors.text);
        p.setFont(layout.text->font());
        p.drawText(QRectF(markerLeft, textTop, kMarker - 6, lineHeight), Qt::AlignVCenter | Qt::AlignRight,
                   QString::number(item.number) + QLatin1Char('.'));
    } else if (node.type == "todo_list") {
        const QRectF box(markerLeft + 4 - 6, firstLineCentre - 10, 20, 20);
        p.setPen(QPen(checked ? QColor::fromRgba(kCaret) : colors.border, 1.5));
        p.setBrush(checked ? QColor::fromRgba(kCaret) : Qt::transparent);
        p.drawRoundedRect(box, 4, 4);
        if (checked) {
            QPainterPath tick;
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
        p.drawRoundedRect(QRectF(left - 20, textTop, 4, layout.height - layout.textTop * 2), 2, 2);
    }
    smooth.reset();

    // The placeholder only in a lone empty paragraph.
    const Node &page = m_controller->state().document().page();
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
        extra.push_back({0, int(node.textLength()), strike});
    }
    drawText(p, *layout.text, layout.chips, QPointF(left, textTop), item.path, textInk, std::move(extra));
}

QRect BlockEditorView::caretRect() const
{
    const auto &selection = m_controller->state().selection();
    return selection ? positionRect(selection->head) : QRect();
}

QRect BlockEditorView::positionRect(const document::Position &position) const
{
    if (const auto place = textPlace(position.path))
        return caretBox(*place->text, int(position.offset)).translated(place->origin).toRect();
    const int index = itemIndexOf(position.path);
    if (index < 0)
        return {};
    const Layout &layout = layoutFor(index);
    return QRectF(textLeft(index), itemTop(index) + layout.textTop, 2, layout.height).toRect();
}

void BlockEditorView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // New widths: every estimate and layout is for another width now.
    rebuildItems();
}

void BlockEditorView::scrollContentsBy(int, int)
{
    viewport()->update();
}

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

std::vector<qsizetype> BlockEditorView::accessibleStarts() const
{
    std::vector<qsizetype> starts;
    starts.reserve(m_items.size() + 1);
    qsizetype at = 0;
    for (const auto &item : m_items) {
        starts.push_back(at);
        at += (item->node->delta && commands::takesText(*item->node) ? item->node->textLength() : 0) + 1;
    }
    starts.push_back(at);
    return starts;
}

QString BlockEditorView::accessibleText() const
{
    QString text;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        const Node &node = *m_items[i]->node;
        if (node.delta && commands::takesText(node))
            text += node.delta->plainText();
    }
    return text;
}

int BlockEditorView::accessibleOffsetOf(const Position &position) const
{
    // A place inside a table counts as the table's line.
    int index = itemIndexOf(position.path);
    qsizetype offset = position.offset;
    if (index < 0) {
        index = tableItemOf(position.path);
        offset = 0;
    }
    if (index < 0)
        return 0;
    const std::vector<qsizetype> starts = accessibleStarts();
    const qsizetype length = starts[std::size_t(index) + 1] - starts[std::size_t(index)] - 1;
    return int(starts[std::size_t(index)] + std::clamp<qsizetype>(offset, 0, length));
}

std::optional<Position> BlockEditorView::accessiblePosition(int offset) const
{
    if (m_items.empty() || offset < 0)
        return std::nullopt;
    const std::vector<qsizetype> starts = accessibleStarts();
    const auto after = std::upper_bound(starts.begin(), starts.end() - 1, qsizetype(offset));
    const auto index = std::size_t(std::max<std::ptrdiff_t>(0, after - starts.begin() - 1));
    const qsizetype length = starts[index + 1] - starts[index] - 1;
    return Position{m_items[index]->path, std::min<qsizetype>(offset - starts[index], length)};
}

QRect BlockEditorView::accessibleCharacterRect(int offset) const
{
    const auto at = accessiblePosition(offset);
    const auto place = at ? textPlace(at->path) : std::nullopt;
    if (!place)
        return {};
    const QTextLine line = place->text->lineForTextPosition(int(at->offset));
    if (!line.isValid())
        return {};
    const qreal x0 = line.cursorToX(int(at->offset));
    const qreal x1 = at->offset < place->text->text().size() ? line.cursorToX(int(at->offset) + 1) : x0;
    return QRectF(place->origin + QPointF(x0, line.y()), QSizeF(std::max<qreal>(1, x1 - x0), line.height())).toRect();
}

int BlockEditorView::accessibleOffsetAt(QPoint point) const
{
    const auto hit = hitTest(QPointF(point));
    return hit ? accessibleOffsetOf(Position{hit->path, hit->offset}) : 0;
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

int BlockEditorView::itemIndexOf(const Path &path) const
{
    const Node *node = m_controller->state().document().nodeAt(path);
    if (!node)
        return -1;
    const auto found = m_indexOfId.find(node->id);
    return found == m_indexOfId.end() ? -1 : found->second;
}

std::optional<PositionHit> BlockEditorView::hitTest(QPointF point) const
{
    if (m_items.empty())
        return std::nullopt;
    const QMarginsF padding = contentPadding();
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
    if (!layout.text)
        return hit;
    const qreal left = textLeft(index);
    const qreal inside = y - m_heights.before(index) - layout.textTop;
    if (item.node->type == "todo_list" && point.x() < left && point.x() >= left - kMarker - 4)
        hit.todoBox = true;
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

const InlineChip *BlockEditorView::chipAt(QPointF point) const
{
    if (m_items.empty())
        return nullptr;
    const qreal y = point.y() + verticalScrollBar()->value() - contentPadding().top();
    if (y < 0 || y >= m_heights.total())
        return nullptr;
    const int index = m_heights.indexAt(y);
    const Layout &layout = layoutFor(index);
    if (!layout.text)
        return nullptr;
    const QPointF inLayout(point.x() - textLeft(index), y - m_heights.before(index) - layout.textTop);
    for (const InlineChip &chip : layout.chips)
        if (chipBox(*layout.text, chip.offset).contains(inLayout))
            return &chip;
    return nullptr;
}

void BlockEditorView::setCaret(const Path &path, qsizetype offset, bool extend)
{
    const auto &current = m_controller->state().selection();
    const Position head{path, offset};
    Selection next = extend && current ? Selection{current->anchor, head} : Selection::caret(head);
    m_controller->setSelection(next);
    if (QAccessible::isActive()) {
        QAccessibleTextCursorEvent moved(this, accessibleOffsetOf(head));
        QAccessible::updateAccessibility(&moved);
    }
    m_pending.reset();
    m_preedit.clear();
    restartBlink();
    ensureCaretVisible();
    viewport()->update();
}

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
    if (const auto hit = hitTest(QPointF(m_dragPoint)))
        setCaret(hit->path, hit->offset, true);
}

void BlockEditorView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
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
            m_resize = TableResize{over, column, event->position().x(), widths[std::size_t(column)],
                                   widths[std::size_t(column)]};
            viewport()->update();
            return;
        }
    }
    if (const InlineChip *chip = chipAt(event->position());
        chip && chip->mention && m_options.onMentionTapped && !(event->modifiers() & Qt::ShiftModifier)) {
        const mention_text::MentionSpan span = *chip->mention;
        m_options.onMentionTapped(span);
        return;
    }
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
        m_resize->width = m_resize->startWidth + event->position().x() - m_resize->pressX;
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
    if (outside && m_options.mode == EditorMode::full && !m_autoScroll.isActive())
        m_autoScroll.start(16, this);
}

void BlockEditorView::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_tools->pointerReleased())
        return;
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
    m_lastDoubleClick = QDateTime::currentMSecsSinceEpoch();
    const Node *node = m_controller->state().document().nodeAt(hit->path);
    if (!node || !node->delta)
        return;
    const QString text = node->delta->plainText();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(int(hit->offset));
    const qsizetype end = finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                              ? finder.toNextBoundary()
                              : (finder.setPosition(int(hit->offset)), finder.toNextBoundary());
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
    if (event->type() == QEvent::MouseMove && !m_dragging && !m_resize && !m_items.empty()) {
        const QPointF at = static_cast<QMouseEvent *>(event)->position();
        const int over = m_heights.indexAt(std::max<qreal>(0, at.y() - itemTop(0)));
        const auto [part, column] = tablePartAt(over, at);
        const int table = m_items[std::size_t(over)]->node->type == "table" ? over : -1;
        const std::pair border = part == TablePart::border ? std::pair(over, column) : std::pair(-1, -1);
        if (table != m_hoverTable || border != m_hoverBorder) {
            m_hoverTable = table;
            m_hoverBorder = border;
            viewport()->update();
        }
        const InlineChip *chip = m_options.onMentionTapped ? chipAt(at) : nullptr;
        const auto framePart = m_tools->hover(at);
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

void BlockEditorView::keyPressEvent(QKeyEvent *event)
{
    const QKeyCombination pressed(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(event->key()));
    for (const Command &command : m_commands) {
        if (std::find(command.keys.begin(), command.keys.end(), pressed) == command.keys.end())
            continue;
        if (command.handler(event)) {
            event->accept();
            return;
        }
    }
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint()
                           && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
    if (printable && !m_options.readOnly) {
        // A "/" at a caret in a text block opens the slash menu once it is typed.
        const auto slash = m_tools->slashMenu().triggerAt(text);
        if (insertText(text)) {
            if (slash)
                m_tools->slashMenu().open(*slash);
            event->accept();
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void BlockEditorView::buildCommands()
{
    const auto keys = [](std::initializer_list<QKeyCombination> list) { return QList<QKeyCombination>(list); };
    const bool editable = !m_options.readOnly;
    auto add = [this](QString name, QList<QKeyCombination> k, QString mac, QString description,
                      std::function<bool(QKeyEvent *)> handler) {
        m_commands.push_back({std::move(name), std::move(k), std::move(mac), std::move(description), std::move(handler)});
    };
    const auto move = [this](QKeyEvent *e) {
        return moveCaret(e->key(), e->modifiers() & Qt::ShiftModifier, e->modifiers() & Qt::ControlModifier);
    };
    QList<QKeyCombination> moves;
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                        Qt::Key_PageUp, Qt::Key_PageDown})
        for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                           Qt::KeyboardModifiers(Qt::ControlModifier),
                                           Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)})
            moves.push_back(QKeyCombination(mods, key));
    add(QStringLiteral("move the caret"), moves, QStringLiteral("arrows, ⌥ by word"), QStringLiteral("Moves or extends"),
        move);
    add(QStringLiteral("select all"), keys({Qt::CTRL | Qt::Key_A}), QStringLiteral("⌘A"),
        QStringLiteral("Selects the whole document"), [this](QKeyEvent *) { return selectAll(); });
    add(QStringLiteral("copy the selected content"), keys({Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_Insert}),
        QStringLiteral("⌘C"), QStringLiteral("Copies the selection"), [this](QKeyEvent *) { return copySelection(); });
    if (!editable)
        return;
    add(QStringLiteral("cut the selected content"), keys({Qt::CTRL | Qt::Key_X, Qt::SHIFT | Qt::Key_Delete}),
        QStringLiteral("⌘X"), QStringLiteral("Cuts the selection"), [this](QKeyEvent *) { return cutSelection(); });
    add(QStringLiteral("paste the content with markdown detection"),
        keys({Qt::CTRL | Qt::Key_V, Qt::SHIFT | Qt::Key_Insert}), QStringLiteral("⌘V"),
        QStringLiteral("paste content"), [this](QKeyEvent *) { return pasteFromClipboard(); });
    add(QStringLiteral("paste the content as plain text"), keys({Qt::CTRL | Qt::SHIFT | Qt::Key_V}),
        QStringLiteral("⇧⌘V"), QStringLiteral("Pastes the clipboard's text"), [this](QKeyEvent *) {
            return pastePlainText(pastedPlainText());
        });
    add(QStringLiteral("open inline link"), keys({Qt::ALT | Qt::Key_Return, Qt::ALT | Qt::Key_Enter}),
        QStringLiteral("⌥↩"), QStringLiteral("open link"), [this](QKeyEvent *) { return openSelectionLinks(false); });
    add(QStringLiteral("open links"), keys({Qt::ALT | Qt::SHIFT | Qt::Key_Return, Qt::ALT | Qt::SHIFT | Qt::Key_Enter}),
        QStringLiteral("⌥⇧↩"), QStringLiteral("open links"), [this](QKeyEvent *) { return openSelectionLinks(true); });
    // Tried before the standard backspace.
    m_commands.insert(m_commands.begin(),
                      Command{QStringLiteral("delete mention atomically"),
                              keys({QKeyCombination(Qt::Key_Backspace), Qt::SHIFT | Qt::Key_Backspace}),
                              QStringLiteral("backspace, shift+backspace"),
                              QStringLiteral("Delete a mention pill as a single unit"),
                              [this](QKeyEvent *) { return deleteMention(); }});
    add(QStringLiteral("undo"), keys({Qt::CTRL | Qt::Key_Z}), QStringLiteral("⌘Z"), QStringLiteral("Undoes"),
        [this](QKeyEvent *) { return undoRedo(false); });
    add(QStringLiteral("redo"), keys({Qt::CTRL | Qt::SHIFT | Qt::Key_Z, Qt::CTRL | Qt::Key_Y}), QStringLiteral("⇧⌘Z"),
        QStringLiteral("Redoes"), [this](QKeyEvent *) { return undoRedo(true); });
    add(QStringLiteral("backspace"), keys({QKeyCombination(Qt::Key_Backspace), Qt::CTRL | Qt::Key_Backspace,
                                           Qt::SHIFT | Qt::Key_Backspace}),
        QStringLiteral("⌫"), QStringLiteral("Deletes backward"),
        [this](QKeyEvent *e) { return deleteBackward(e->modifiers() & Qt::ControlModifier); });
    add(QStringLiteral("delete"), keys({QKeyCombination(Qt::Key_Delete)}), QStringLiteral("⌦"),
        QStringLiteral("Deletes forward"), [this](QKeyEvent *) { return deleteForward(); });
    add(QStringLiteral("insert a new block"), keys({QKeyCombination(Qt::Key_Return), QKeyCombination(Qt::Key_Enter)}),
        QStringLiteral("↩"), QStringLiteral("Splits the block"), [this](QKeyEvent *) { return splitBlock(); });
    add(QStringLiteral("insert a line break"), keys({Qt::SHIFT | Qt::Key_Return, Qt::SHIFT | Qt::Key_Enter}),
        QStringLiteral("⇧↩"), QStringLiteral("Breaks the line"),
        [this](QKeyEvent *) { return insertText(QStringLiteral("\n")); });
    add(QStringLiteral("indent"), keys({QKeyCombination(Qt::Key_Tab)}), QStringLiteral("⇥"),
        QStringLiteral("Nests the block"), [this](QKeyEvent *) { return nest(true); });
    add(QStringLiteral("outdent"), keys({QKeyCombination(Qt::Key_Backtab), Qt::SHIFT | Qt::Key_Backtab}),
        QStringLiteral("⇧⇥"), QStringLiteral("Lifts the block"), [this](QKeyEvent *) { return nest(false); });
    add(QStringLiteral("toggle bold"), keys({Qt::CTRL | Qt::Key_B}), QStringLiteral("⌘B"), QStringLiteral("Bold"),
        [this](QKeyEvent *) { return toggleMark("bold"); });
    add(QStringLiteral("toggle italic"), keys({Qt::CTRL | Qt::Key_I}), QStringLiteral("⌘I"), QStringLiteral("Italic"),
        [this](QKeyEvent *) { return toggleMark("italic"); });
    add(QStringLiteral("toggle underline"), keys({Qt::CTRL | Qt::Key_U}), QStringLiteral("⌘U"),
        QStringLiteral("Underline"), [this](QKeyEvent *) { return toggleMark("underline"); });
    // The window binds Ctrl+B to the sidebar; in here it is bold.
    QList<QKeyCombination> claimed;
    for (const Command &command : m_commands)
        claimed << command.keys;
    focus::claimKeys(this, claimed);
}

// ---- editing ----


void BlockEditorView::applyEdit(Transaction transaction)
{
    m_applying = true;
    m_controller->apply(std::move(transaction));
    m_applying = false;
    changed();
}

void BlockEditorView::stopAttributeCarryOver()
{
    m_pending = Json::object();
}

bool BlockEditorView::insertText(const QString &text)
{
    if (m_options.readOnly)
        return false;
    auto transaction = commands::insertText(m_controller->state(), text, m_pending);
    if (!transaction)
        return false;
    const auto &selection = m_controller->state().selection();
    const Node *node = m_controller->state().document().nodeAt(selection->head.path);
    if (const auto held = node ? m_layouts.find(node->id) : m_layouts.end();
        selection->isCollapsed() && held != m_layouts.end() && m_indexOfId.count(node->id))
        m_typedBlock = std::pair(node->id, held->second->height);
    applyEdit(std::move(*transaction));
    // Rules close on a space or on a marker's last character.
    const std::optional<Selection> after = m_controller->state().selection();
    static const QString closers = QStringLiteral(" *_`~");
    if (after && text.size() == 1 && closers.contains(text.at(0)))
        applyInputRules(after->head.path, after->head.offset);
    restartBlink();
    ensureCaretVisible();
    return true;
}

void BlockEditorView::applyInputRules(const Path &path, qsizetype caret)
{
    if (auto rule = commands::inputRule(m_controller->state(), path, caret))
        applyEdit(std::move(*rule));
}

bool BlockEditorView::deleteMention()
{
    auto t = commands::deleteMention(m_controller->state());
    if (!t)
        return false;
    applyEdit(std::move(*t));
    QList<mention_text::MentionSpan> mentions = m_controller->mentionedEntities();
    m_controller->setMentionSpans(mentions);
    if (m_options.onMentionsChanged)
        m_options.onMentionsChanged(mentions);
    return true;
}

bool BlockEditorView::deleteBackward(bool word)
{
    const auto &selection = m_controller->state().selection();
    if (!selection)
        return false;
    if (auto t = commands::deleteBackward(m_controller->state(), word)) {
        applyEdit(std::move(*t));
        return true;
    }
    // After a table the caret goes into its last cell; the table stays.
    if (selection->isCollapsed() && selection->head.offset == 0)
        if (const auto into = tableEdge(itemIndexOf(selection->head.path) - 1, true))
            setCaret(into->path, into->offset, false);
    return true;
}

bool BlockEditorView::deleteForward()
{
    if (!m_controller->state().selection())
        return false;
    if (auto t = commands::deleteForward(m_controller->state()))
        applyEdit(std::move(*t));
    return true;
}

bool BlockEditorView::splitBlock()
{
    const auto &selection = m_controller->state().selection();
    if (!selection)
        return false;
    const Node &page = m_controller->state().document().page();
    // A cell holds one paragraph: Enter breaks its line.
    if (document::isInsideTable(page, selection->head.path) && document::isInsideTable(page, selection->anchor.path))
        return insertText(QStringLiteral("\n"));
    if (!selection->isCollapsed()) {
        // The range goes as a step of its own, then the split works on what is left.
        Transaction t;
        const Position at = commands::deletingSelection(page, *selection, t);
        applyEdit(std::move(t));
        m_controller->setSelection(Selection::caret(at));
    }
    auto t = commands::splitBlock(m_controller->state());
    if (!t)
        return false;
    applyEdit(std::move(*t));
    ensureCaretVisible();
    return true;
}

bool BlockEditorView::nest(bool in)
{
    const auto &selection = m_controller->state().selection();
    if (!selection)
        return false;
    if (const int table = tableItemOf(selection->head.path); table >= 0)
        return moveInTable(in ? Qt::Key_Tab : Qt::Key_Backtab, false, table, selection->head.path);
    if (auto t = commands::nestBlock(m_controller->state(), in))
        applyEdit(std::move(*t));
    return true;
}

bool BlockEditorView::toggleMark(const char *key)
{
    const auto &selection = m_controller->state().selection();
    if (!selection)
        return false;
    if (selection->isCollapsed()) {
        m_pending = commands::toggledPending(m_controller->state(), m_pending, key);
        return true;
    }
    if (auto t = commands::toggleMarkOverRange(m_controller->state(), key))
        applyEdit(std::move(*t));
    return true;
}

bool BlockEditorView::undoRedo(bool redo)
{
    m_applying = true;
    const bool done = redo ? m_controller->redo() : m_controller->undo();
    m_applying = false;
    if (done) {
        changed();
        ensureCaretVisible();
    }
    return true;
}

bool BlockEditorView::deleteForCut()
{
    const auto selection = m_controller->state().selection();
    if (!selection || m_options.readOnly)
        return false;
    const Node &page = m_controller->state().document().page();
    if (!selection->isCollapsed()) {
        Transaction t;
        t.selectionAfter = Selection::caret(commands::deletingSelection(page, *selection, t));
        t.reason = QStringLiteral("cut");
        applyEdit(std::move(t));
        return true;
    }
    // A caret cuts its whole block, but a table's cells stay.
    const Path path = selection->head.path;
    const Node *node = document::nodeAt(page, path);
    if (!node || document::isInsideTable(page, path))
        return true;
    const int index = itemIndexOf(path);
    const Item *previous = index > 0 ? m_items[std::size_t(index - 1)].get() : nullptr;
    Transaction t;
    t.reason = QStringLiteral("cut");
    t.add(Operation::deleteNodes(path));
    Position caret{path, 0};
    if (path.size() == 1 && page.children.size() == 1) {
        // The only block: one empty paragraph stays.
        t.add(Operation::insertNode({0}, document::paragraphNode()));
    } else if (previous && previous->node->delta && previous->node->textLength() > 0) {
        caret = Position{previous->path, previous->node->textLength()};
    } else {
        const Node *parent = path.size() > 1 ? document::nodeAt(page, Path(path.begin(), path.end() - 1)) : &page;
        const bool followed = parent && std::size_t(path.back()) + 1 < parent->children.size();
        if (!followed && previous)
            caret = Position{previous->path, previous->node->textLength()};
    }
    t.selectionAfter = Selection::caret(caret);
    applyEdit(std::move(t));
    ensureCaretVisible();
    return true;
}

bool BlockEditorView::pastePlainText(const QString &pasted)
{
    const auto selection = m_controller->state().selection();
    if (!selection || m_options.readOnly || pasted.isEmpty())
        return selection.has_value() && !m_options.readOnly;
    QString text = pasted;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList lines = text.split(QLatin1Char('\n'));
    // A cell holds one paragraph: pasted lines break its line.
    if (lines.size() == 1 || (tableItemOf(selection->start().path) >= 0 && tableItemOf(selection->end().path) >= 0))
        return insertText(text);
    const Node &page = m_controller->state().document().page();
    // What follows the caret once the range is gone moves to the end of the last pasted line.
    const Position &s = selection->start();
    const Position &e = selection->end();
    const Node *first = document::nodeAt(page, s.path);
    const Node *last = document::nodeAt(page, e.path);
    if (!first || !last || (selection->isCollapsed() && !commands::takesText(*first)))
        return false;
    Delta tail;
    if (commands::takesText(*first) && last->delta)
        tail = last->delta->slice(e.offset, last->textLength() - e.offset);
    Transaction t;
    const Position at = commands::deletingSelection(page, *selection, t);
    const document::Attributes attributes =
        first->delta && commands::takesText(*first) ? commands::typingAttributes(*first->delta, s.offset) : document::Attributes();
    if (tail.length() > 0)
        t.add(Operation::deleteText(at.path, at.offset, tail.length()));
    if (!lines.front().isEmpty())
        t.add(Operation::insertText(at.path, at.offset, lines.front(), attributes));
    document::NodeList blocks;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        auto paragraph = document::paragraphNode();
        Delta delta;
        if (!lines[i].isEmpty())
            delta.insert(0, lines[i], nullptr);
        if (i + 1 == lines.size())
            delta.insert(delta.length(), tail);
        paragraph->delta = std::move(delta);
        blocks.push_back(std::move(paragraph));
    }
    Path after = at.path;
    ++after.back();
    t.add(Operation::insertNodes(after, std::move(blocks)));
    after.back() += int(lines.size()) - 2;
    t.selectionAfter = Selection::caret({after, lines.back().size()});
    t.reason = QStringLiteral("paste");
    applyEdit(std::move(t));
    ensureCaretVisible();
    return true;
}

bool BlockEditorView::selectAll()
{
    if (m_items.empty())
        return true;
    const Item &last = *m_items.back();
    m_controller->setSelection(Selection{{m_items.front()->path, 0}, {last.path, last.node->textLength()}});
    viewport()->update();
    return true;
}

void BlockEditorView::toggleTodo(int index, bool withChildren)
{
    if (index < 0)
        return;
    if (auto t = commands::toggleTodo(m_controller->state().document(), m_items[std::size_t(index)]->path, withChildren))
        applyEdit(std::move(*t));
}

bool BlockEditorView::moveCaret(int key, bool extend, bool word)
{
    auto selection = m_controller->state().selection();
    if (!selection) {
        if (m_items.empty())
            return false;
        m_controller->setSelection(Selection::caret({m_items.front()->path, 0}));
        selection = m_controller->state().selection();
    }
    const Position head = selection->head;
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
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_PageUp && key != Qt::Key_PageDown)
        m_goalX = -1;
    switch (key) {
    case Qt::Key_Left:
        if (head.offset > 0) {
            qsizetype to = document::previousGraphemeOffset(text, head.offset);
            if (word) {
                QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
                finder.setPosition(int(head.offset));
                do {
                    to = finder.toPreviousBoundary();
                } while (to > 0 && text.at(to).isSpace());
                to = std::max<qsizetype>(0, to);
            }
            setCaret(head.path, to, extend);
        } else if (index > 0) {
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
        if (m_goalX < 0)
            m_goalX = caret.left();
        const bool up = key == Qt::Key_Up || key == Qt::Key_PageUp;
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
            if (other < 0) {
                setCaret(head.path, 0, extend);
                return true;
            }
            if (other >= int(m_items.size())) {
                setCaret(head.path, text.size(), extend);
                return true;
            }
            if (const auto into = tableEdge(other, up)) {
                const qreal goal = m_goalX;
                setCaret(into->path, up ? into->offset : 0, extend);
                m_goalX = goal;
                return true;
            }
            const Layout &next = layoutFor(other);
            qsizetype offset = 0;
            if (next.text && next.text->lineCount() > 0) {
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

// ---- text input ----

void BlockEditorView::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_options.readOnly)
        return;
    // Only a commit writes; the preedit is drawn in place.
    const QString preedit = event->preeditString();
    m_preedit.clear();
    if (!event->commitString().isEmpty())
        insertText(event->commitString());
    m_preedit = preedit;
    viewport()->update();
    event->accept();
}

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
        return selection && selection->anchor.path == selection->head.path ? int(selection->anchor.offset)
                                                                            : (selection ? int(selection->head.offset) : 0);
    case Qt::ImCurrentSelection: {
        if (!selection || !node || !node->delta || selection->anchor.path != selection->head.path)
            return QString();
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

const Path &BlockEditorView::itemPath(int index) const
{
    return m_items[std::size_t(index)]->path;
}

int BlockEditorView::itemAt(QPointF point) const
{
    if (m_items.empty())
        return -1;
    const qreal y = point.y() - itemTop(0);
    if (y < 0 || y >= m_heights.total())
        return -1;
    return m_heights.indexAt(y);
}

std::optional<QRectF> BlockEditorView::blockBox(const Path &path) const
{
    const int index = itemIndexOf(path);
    if (index < 0)
        return std::nullopt;
    const Item &item = *m_items[std::size_t(index)];
    const Layout &layout = layoutFor(index);
    const QMarginsF pad = blockPadding(editorMetricsFor(m_options.mode), item.node->type,
                                       drawnHeadingLevel(item.node->data));
    const qreal left = contentPadding().left() + item.depth * kIndent;
    return QRectF(left, itemTop(index) + pad.top(), viewport()->width() - contentPadding().right() - left,
                  layout.height - pad.top() - pad.bottom());
}

void BlockEditorView::applyToolEdit(Transaction transaction)
{
    applyEdit(std::move(transaction));
}

void BlockEditorView::reloadKind(const std::string &type)
{
    for (const auto &item : m_items)
        if (item->node->type == type)
            m_layouts.erase(item->node->id);
    rebuildItems();
    viewport()->update();
}

} // namespace editor
