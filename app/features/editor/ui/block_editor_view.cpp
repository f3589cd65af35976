#include "app/features/editor/ui/block_editor_view.h"

#include "app/components/focus/ui/editing_text.h"
#include "app/components/theme/state/text_style.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/editor/state/document/node_builders.h"
#include "app/features/editor/state/unified_editor_controller.h"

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
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>
#include <QTextLayout>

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
    struct Chip {
        int offset; // the model's one U+FFFC the chip stands for
        QString label;
        QColor color;
        QString tooltip;
    };
    std::vector<Chip> chips;
    qreal textTop = 0;                 // from the item's top
    qreal height = 0;
};

namespace {

constexpr qreal kIndent = 24;
constexpr qreal kMarker = 28;
constexpr QRgb kCaret = 0xFFE2725B;

bool isText(const Node &node)
{
    return node.delta.has_value() && node.type != "table";
}

bool isListKind(const std::string &type)
{
    return type == "bulleted_list" || type == "numbered_list" || type == "todo_list";
}

bool dataFlag(const Json &data, const char *key)
{
    const Json *value = data.is_object() ? toolkit::json::member(data, key) : nullptr;
    return value && value->is_boolean() && value->get<bool>();
}

int intOf(const Json &data, const char *key, int fallback)
{
    const Json *value = data.is_object() ? toolkit::json::member(data, key) : nullptr;
    return value && value->is_number() ? int(value->get<double>()) : fallback;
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

QString textMember(const Json &object, const char *key)
{
    const Json *value = object.is_object() ? toolkit::json::member(object, key) : nullptr;
    return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
}

QFont chipFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(std::max(1, int(std::lround(base.pixelSize() * 0.85))));
    font.setWeight(QFont::Medium);
    font.setItalic(false);
    return font;
}

// A token run's chip, in the order mention, tag, priority; none for other runs.
std::optional<BlockEditorView::Layout::Chip> decorateTextRun(const Json &a, int offset, const theme::AppColors &colors)
{
    if (const Json *mention = toolkit::json::member(a, "mention"); mention && mention->is_object()) {
        QString name = textMember(*mention, "name");
        if (name.isEmpty())
            name = QStringLiteral("unknown");
        const QString type = textMember(*mention, "type");
        return BlockEditorView::Layout::Chip{offset, QLatin1Char('@') + name, colors.accent,
                                             type + QStringLiteral(": ") + name};
    }
    if (const Json *tag = toolkit::json::member(a, "tag"); tag && tag->is_object()) {
        const QString name = textMember(*tag, "name");
        QColor color = colorOfValue(toolkit::json::member(*tag, "color") ? *toolkit::json::member(*tag, "color") : Json());
        if (!color.isValid())
            color = colors.slate;
        return BlockEditorView::Layout::Chip{offset, QLatin1Char('#') + name, color, QStringLiteral("Tag: ") + name};
    }
    if (const Json *priority = toolkit::json::member(a, "priority"); priority && priority->is_object()) {
        const QString value = textMember(*priority, "priority");
        const bool known = value == QLatin1String("high") || value == QLatin1String("medium") || value == QLatin1String("low");
        const QColor color = value == QLatin1String("high")     ? colors.priorityHigh
                             : value == QLatin1String("medium") ? colors.priorityMedium
                             : value == QLatin1String("low")    ? colors.priorityLow
                                                                : colors.textSubtle;
        const QString label = known ? value.left(1).toUpper() + value.mid(1) : QStringLiteral("None");
        return BlockEditorView::Layout::Chip{offset, QStringLiteral("! ") + label, color,
                                             QStringLiteral("Priority: ") + value};
    }
    return std::nullopt;
}

QList<QTextLayout::FormatRange> formatsOf(const Node &node, const QFont &base, const theme::AppColors &colors,
                                          std::vector<BlockEditorView::Layout::Chip> *chips)
{
    QList<QTextLayout::FormatRange> ranges;
    if (!node.delta)
        return ranges;
    int at = 0;
    const QFontMetricsF chipMetrics(chipFont(base));
    for (const document::TextRun &run : node.delta->runs()) {
        const int length = int(run.text.size());
        if (run.attributes && length == 1 && run.text.at(0) == QChar(document::kObjectReplacement)) {
            if (auto chip = decorateTextRun(*run.attributes, at, colors)) {
                // The placeholder keeps its one offset; the chip's width is room after it.
                QTextCharFormat format;
                format.setForeground(Qt::transparent);
                const qreal own = QFontMetricsF(base).horizontalAdvance(QChar(0x00A0));
                format.setFontLetterSpacingType(QFont::AbsoluteSpacing);
                format.setFontLetterSpacing(chipMetrics.horizontalAdvance(chip->label) + 16 - own);
                ranges.push_back({at, 1, format});
                chips->push_back(std::move(*chip));
                at += length;
                continue;
            }
        }
        if (run.attributes) {
            const Json &a = *run.attributes;
            QTextCharFormat format;
            if (dataFlag(a, "bold"))
                format.setFontWeight(QFont::Bold);
            if (dataFlag(a, "italic"))
                format.setFontItalic(true);
            if (dataFlag(a, "underline"))
                format.setFontUnderline(true);
            if (dataFlag(a, "strikethrough"))
                format.setFontStrikeOut(true);
            if (dataFlag(a, "code")) {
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

std::unique_ptr<Node> retyped(const Node &node, std::string type, Json data = nullptr)
{
    auto copy = node.clone(true);
    copy->type = std::move(type);
    copy->data = std::move(data);
    copy->deltaIndex = 0;
    return copy;
}

} // namespace

namespace {

// Screen readers (and the flows) read the view as editable text: the document's plain text, the
// caret counted in it.
class AccessibleBlockEditor final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleBlockEditor(BlockEditorView *view) : QAccessibleWidget(view, QAccessible::EditableText) {}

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
    void selection(int, int *start, int *end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override
    {
        const QString whole = all();
        return whole.mid(start, (end < 0 ? whole.size() : end) - start);
    }
    int characterCount() const override { return int(all().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *start, int *end) const override
    {
        *start = *end = 0;
        return {};
    }

private:
    [[nodiscard]] BlockEditorView *view() const { return static_cast<BlockEditorView *>(widget()); }
    [[nodiscard]] QString all() const { return view()->controller()->plainText(); }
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
    viewport()->setAutoFillBackground(false);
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
    m_controller->setOnApplied([this] {
        if (!m_applying)
            changed();
    });
    rebuildItems();
}

BlockEditorView::~BlockEditorView()
{
    if (m_controller) {
        m_controller->setOnContentReplaced({});
        m_controller->setOnApplied({});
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
    viewport()->update();
    QAccessibleTextUpdateEvent update(this, 0, QString(), QString());
    QAccessible::updateAccessibility(&update);
    if (edited && m_options.onChanged)
        m_options.onChanged();
}

qreal BlockEditorView::textLeft(int index) const
{
    const Item &item = *m_items[std::size_t(index)];
    qreal left = contentPadding().left() + item.depth * kIndent;
    if (isListKind(item.node->type))
        left += kMarker;
    else if (item.node->type == "quote")
        left += 20;
    return left;
}

qreal BlockEditorView::textWidth(int index) const
{
    return std::max<qreal>(40, viewport()->width() - contentPadding().right() - textLeft(index));
}

qreal BlockEditorView::estimateFor(int index) const
{
    const Node &node = *m_items[std::size_t(index)]->node;
    const EditorMetrics &m = editorMetricsFor(m_options.mode);
    const QMarginsF pad = blockPadding(m, node.type, drawnHeadingLevel(node.data));
    if (node.type == "divider")
        return 1 + pad.top() + pad.bottom();
    if (node.type == "table")
        return std::max(1, intOf(node.data, "rowsLen", 1)) * 40.0 + pad.top() + pad.bottom();
    if (!isText(node))
        return 40 + pad.top() + pad.bottom();
    const theme::TextStyle style = styleFor(node, m);
    const qreal perLine = std::max<qreal>(1, textWidth(index) / (style.size * 0.5));
    const qreal lines = std::max<qreal>(1, std::ceil(node.textLength() / perLine));
    return lines * style.linePixels() + pad.top() + pad.bottom();
}

BlockEditorView::Layout &BlockEditorView::layoutFor(int index) const
{
    const Item &item = *m_items[std::size_t(index)];
    const Node &node = *item.node;
    const qreal width = textWidth(index);
    const auto &selection = m_controller->state().selection();
    const bool caretHere = selection && selection->head.path == item.path;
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
    if (isText(node)) {
        const theme::TextStyle style = styleFor(node, m);
        QFont font = style.font();
        font.setItalic(style.italic);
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
        slot->height = std::max(y, lineHeight) + pad.top() + pad.bottom();
    } else {
        slot->height = estimateFor(index);
    }
    const_cast<HeightIndex &>(m_heights).set(index, slot->height);
    return *slot;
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

void BlockEditorView::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    p.setRenderHint(QPainter::Antialiasing);
    const theme::AppColors colors = theme::appColorsOf(this);
    p.fillRect(viewport()->rect(), colors.background);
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
        paintItem(p, index, top, colors, padding);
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
        const auto fade = [&](qreal y, bool top) {
            QLinearGradient gradient(0, y, 0, top ? y + 24 : y - 24);
            QColor solid = colors.background;
            QColor half = solid;
            half.setAlphaF(0.55f);
            QColor clear = solid;
            clear.setAlphaF(0);
            gradient.setColorAt(0, solid);
            gradient.setColorAt(0.5, half);
            gradient.setColorAt(1, clear);
            p.fillRect(QRectF(0, top ? y : y - 24, viewport()->width(), 24), gradient);
        };
        if (first > 0 || scroll > 0)
            fade(0, true);
        if (last < int(m_items.size()) - 1 || scroll < verticalScrollBar()->maximum())
            fade(viewport()->height(), false);
    }
    if (m_dragOver) {
        QColor fill = QColor::fromRgba(kCaret);
        fill.setAlphaF(0.06f);
        p.setBrush(fill);
        p.setPen(QPen(QColor::fromRgba(kCaret), 2));
        p.drawRoundedRect(QRectF(viewport()->rect()).adjusted(1, 1, -1, -1), 12, 12);
    }
    pruneLayouts();
    updateScrollRange();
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
                                const QMarginsF &padding) const
{
    const Item &item = *m_items[std::size_t(index)];
    const Node &node = *item.node;
    const Layout &layout = *m_layouts.at(node.id);
    const qreal left = textLeft(index);
    const qreal textTop = top + layout.textTop;
    const EditorMetrics &m = editorMetricsFor(m_options.mode);
    const qreal lineHeight = styleFor(node, m).linePixels();
    const auto &selection = m_controller->state().selection();
    const bool focused = hasFocus();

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

    if (node.type == "divider") {
        p.fillRect(QRectF(contentPadding().left() + item.depth * kIndent, top + layout.height / 2,
                          textWidth(index) + (left - contentPadding().left() - item.depth * kIndent), 1),
                   colors.border);
    } else if (node.type == "table") {
        const int rows = std::max(1, intOf(node.data, "rowsLen", 1));
        const int cols = std::max(1, intOf(node.data, "colsLen", 1));
        const qreal available = textWidth(index);
        const qreal colWidth = std::max<qreal>(40, std::max<qreal>(intOf(node.data, "colDefaultWidth", 160), available / cols));
        const qreal rowHeight = 40;
        QFont font = theme::TextStyle{m.fontSize * 0.9, 400, 0, 1.3, {}}.font();
        for (int r = 0; r < rows; ++r) {
            const QColor fill = r == 0 ? colors.backgroundSunken : (r % 2 ? colors.surface : colors.surfaceRaised);
            p.fillRect(QRectF(left, textTop + r * rowHeight, colWidth * cols, rowHeight), fill);
        }
        // A cell whose positions are missing (older content) has no place: the grid shows it empty.
        for (const auto &cell : node.children) {
            const int r = intOf(cell->data, "rowPosition", -1);
            const int c = intOf(cell->data, "colPosition", -1);
            if (r < 0 || c < 0 || r >= rows || c >= cols)
                continue;
            QString text;
            for (const auto &child : cell->children)
                if (child->delta)
                    text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + child->delta->plainText();
            font.setWeight(r == 0 ? QFont::Bold : QFont::Normal);
            p.setFont(font);
            p.setPen(ink);
            p.drawText(QRectF(left + c * colWidth + 8, textTop + r * rowHeight, colWidth - 16, rowHeight),
                       Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, text);
        }
        QColor line = colors.text;
        line.setAlphaF(0.10f);
        p.setPen(QPen(line, 1));
        for (int r = 0; r <= rows; ++r)
            p.drawLine(QPointF(left, textTop + r * rowHeight), QPointF(left + cols * colWidth, textTop + r * rowHeight));
        for (int c = 0; c <= cols; ++c)
            p.drawLine(QPointF(left + c * colWidth, textTop), QPointF(left + c * colWidth, textTop + rows * rowHeight));
        if (selected)
            p.fillRect(QRectF(left, textTop, cols * colWidth, rows * rowHeight), selectionColor);
    } else if (!isText(node)) {
        const QRectF box(left, textTop, textWidth(index), 40);
        QColor fill = colors.backgroundSunken;
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(box, 6, 6);
        p.setPen(colors.textMuted);
        p.setFont(theme::TextStyle{13, 500, 0, 1.3, {}}.font());
        p.drawText(box.adjusted(12, 0, -12, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromStdString(node.type));
        if (selected)
            p.fillRect(box, selectionColor);
    }

    if (!layout.text)
        return;
    const bool checked = node.type == "todo_list" && dataFlag(node.data, "checked");
    if (checked)
        ink.setAlphaF(0.5f);
    if (node.type == "quote")
        ink.setAlphaF(0.85f);

    // Markers left of the text.
    const qreal markerLeft = left - kMarker;
    const qreal firstLineCentre = textTop + lineHeight / 2;
    if (node.type == "bulleted_list") {
        p.setPen(Qt::NoPen);
        p.setBrush(colors.text);
        const qreal r = item.depth % 2 ? 2.5 : 3;
        p.drawEllipse(QPointF(markerLeft + kMarker / 2 - 3, firstLineCentre), r, r);
    } else if (node.type == "numbered_list") {
        p.setPen(colors.text);
        p.setFont(styleFor(node, m).font());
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
    if (selected && selected->second > selected->first) {
        QTextCharFormat format;
        format.setBackground(selectionColor);
        extra.push_back({int(selected->first), int(selected->second - selected->first), format});
    }
    p.setPen(ink);
    if (checked) {
        QTextCharFormat strike;
        strike.setFontStrikeOut(true);
        extra.push_back({0, int(node.textLength()), strike});
    }
    layout.text->draw(&p, QPointF(left, textTop), extra);
    if (!layout.chips.empty()) {
        const QFont font = chipFont(layout.text->font());
        p.setFont(font);
        for (const Layout::Chip &chip : layout.chips) {
            const QTextLine line = layout.text->lineForTextPosition(chip.offset);
            if (!line.isValid())
                continue;
            const qreal x0 = line.cursorToX(chip.offset);
            const qreal x1 = line.cursorToX(chip.offset + 1);
            const QRectF box(left + x0 + 2, textTop + line.y() + line.height() * 0.15, x1 - x0 - 4, line.height() * 0.7);
            QColor fill = chip.color;
            fill.setAlphaF(0.14f);
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
            p.setPen(chip.color);
            p.drawText(box, Qt::AlignCenter, chip.label);
        }
    }
    // The caret: 2 px, steady while it moves.
    if (selection && selection->head.path == item.path && focused && m_caretOn && !m_options.readOnly) {
        const int at = int(selection->head.offset) + int(m_preedit.size());
        const QTextLine line = layout.text->lineForTextPosition(std::min(at, int(layout.text->text().size())));
        const qreal x = line.isValid() ? line.cursorToX(at) : 0;
        const qreal y = line.isValid() ? line.y() : 0;
        const qreal h = line.isValid() ? line.height() : lineHeight;
        p.fillRect(QRectF(left + x, textTop + y, 2, h), QColor::fromRgba(kCaret));
    }
}

QRect BlockEditorView::caretRect() const
{
    const auto &selection = m_controller->state().selection();
    return selection ? positionRect(selection->head) : QRect();
}

QRect BlockEditorView::positionRect(const document::Position &position) const
{
    const int index = itemIndexOf(position.path);
    if (index < 0)
        return {};
    const Layout &layout = layoutFor(index);
    const qreal top = contentPadding().top() + m_heights.before(index) - verticalScrollBar()->value() + layout.textTop;
    if (!layout.text)
        return QRectF(textLeft(index), top, 2, layout.height).toRect();
    const int at = int(position.offset);
    const QTextLine line = layout.text->lineForTextPosition(at);
    if (!line.isValid())
        return QRectF(textLeft(index), top, 2, 20).toRect();
    return QRectF(textLeft(index) + line.cursorToX(at), top + line.y(), 2, line.height()).toRect();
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

void BlockEditorView::jumpToBlock(int topIndex)
{
    const Node &page = m_controller->state().document().page();
    if (topIndex < 0 || topIndex >= int(page.children.size()))
        return;
    const int index = itemIndexOf({topIndex});
    if (index < 0)
        return;
    // Lay out what lies above so the offset is exact.
    for (int i = std::max(0, index - 60); i <= index; ++i)
        (void)layoutFor(i);
    updateScrollRange();
    verticalScrollBar()->setValue(int(std::lround(m_heights.before(index) + contentPadding().top())));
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

void BlockEditorView::setCaret(const Path &path, qsizetype offset, bool extend)
{
    const auto &current = m_controller->state().selection();
    const Position head{path, offset};
    Selection next = extend && current ? Selection{current->anchor, head} : Selection::caret(head);
    m_controller->setSelection(next);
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
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (flash > 0 && hasFocus())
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
        viewport()->update();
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
    const auto hit = hitTest(event->position());
    if (!hit)
        return;
    if (hit->todoBox && !m_options.readOnly) {
        toggleTodo(itemIndexOf(hit->path), event->modifiers() & Qt::ShiftModifier);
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

void BlockEditorView::mouseReleaseEvent(QMouseEvent *)
{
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
    if (printable && !m_options.readOnly && insertText(text)) {
        event->accept();
        return;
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
    if (!editable)
        return;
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
}

// ---- editing ----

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
    if (firstStays) {
        if (first->textLength() > s.offset)
            out.operations.push_back(Operation::deleteText(s.path, s.offset, first->textLength() - s.offset));
        if (last->delta && last->textLength() > e.offset)
            out.operations.push_back(
                Operation::insertText(s.path, s.offset, last->delta->slice(e.offset, last->textLength() - e.offset)));
    }
    const auto isAncestor = [](const Path &a, const Path &b) {
        return a.size() < b.size() && std::equal(a.begin(), a.end(), b.begin());
    };
    std::vector<Path> doomed;
    for (const Path &path : document::blocksInSelection(page, selection)) {
        if (firstStays && (path == s.path || isAncestor(path, s.path)))
            continue;
        // In document order a block's descendants follow it: the last one taken is the only
        // ancestor to look for.
        if (!doomed.empty() && isAncestor(doomed.back(), path))
            continue;
        doomed.push_back(path);
    }
    // The last block's children move under the first.
    if (firstStays && e.path != s.path && !isAncestor(e.path, s.path)) {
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

// Adds the deletion of a range selection to the transaction; where the edit goes on.
Position deletingSelection(const Node &page, const Selection &selection, Transaction &transaction)
{
    if (selection.isCollapsed())
        return selection.head;
    RangeDelete range = deleteRangeOps(page, selection);
    for (Operation &op : range.operations)
        transaction.add(std::move(op));
    return range.caret;
}

} // namespace

void BlockEditorView::applyEdit(Transaction transaction)
{
    m_applying = true;
    m_controller->apply(std::move(transaction));
    m_applying = false;
    changed();
}

bool BlockEditorView::insertText(const QString &text)
{
    auto selection = m_controller->state().selection();
    if (!selection || m_options.readOnly)
        return false;
    const Node &page = m_controller->state().document().page();
    Transaction transaction;
    const Position at = deletingSelection(page, *selection, transaction);
    const Node *node = document::nodeAt(page, at.path);
    if (!node || (!node->delta && selection->isCollapsed()))
        return false;
    document::Attributes attributes = node->delta ? node->delta->attributesAt(at.offset) : nullptr;
    if (m_pending)
        attributes = document::makeAttributes(*m_pending);
    transaction.add(Operation::insertText(at.path, at.offset, text, attributes));
    transaction.selectionAfter = Selection::caret({at.path, at.offset + text.size()});
    transaction.reason = QStringLiteral("typing");
    applyEdit(std::move(transaction));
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
    const Node *node = m_controller->state().document().nodeAt(path);
    if (!node || !node->delta)
        return;
    const QString text = node->delta->plainText();
    const QString before = text.left(caret);
    Transaction rule;
    rule.reason = QStringLiteral("input rule");
    // Block rules: a paragraph's first characters and a space.
    if (node->type == "paragraph" && before.endsWith(QLatin1Char(' '))) {
        const QString typed = before.chopped(1);
        std::unique_ptr<Node> turned;
        const auto make = [&](document::TextBlockKind kind) {
            auto fresh = document::newTextBlockNode(kind);
            fresh->delta = node->delta->slice(caret, text.size() - caret);
            fresh->children.clear();
            for (const auto &child : node->children)
                fresh->children.push_back(child->clone(true));
            return fresh;
        };
        using K = document::TextBlockKind;
        if (typed == QLatin1String("#"))
            turned = make(K::heading1);
        else if (typed == QLatin1String("##"))
            turned = make(K::heading2);
        else if (typed == QLatin1String("###"))
            turned = make(K::heading3);
        else if (typed == QLatin1String("-") || typed == QLatin1String("*"))
            turned = make(K::bulletedList);
        else if (typed == QLatin1String("1."))
            turned = make(K::numberedList);
        else if (typed == QLatin1String("[]"))
            turned = make(K::todoList);
        else if (typed == QLatin1String("\""))
            turned = make(K::quote);
        if (turned) {
            rule.add(Operation::insertNode(path, std::move(turned)));
            rule.add(Operation::deleteNodes(path));
            rule.selectionAfter = Selection::caret({path, 0});
            applyEdit(std::move(rule));
            return;
        }
    }
    // Inline marks: **x**, _x_, `x`, ~~x~~ closed at the caret.
    static const struct {
        QRegularExpression pattern;
        const char *key;
        int marker;
    } inlineRules[] = {
        {QRegularExpression(QStringLiteral("\\*\\*([^*]+)\\*\\*$")), "bold", 2},
        {QRegularExpression(QStringLiteral("~~([^~]+)~~$")), "strikethrough", 2},
        {QRegularExpression(QStringLiteral("(?<![_\\w])_([^_]+)_$")), "italic", 1},
        {QRegularExpression(QStringLiteral("`([^`]+)`$")), "code", 1},
    };
    for (const auto &r : inlineRules) {
        const QRegularExpressionMatch match = r.pattern.match(before);
        if (!match.hasMatch())
            continue;
        const qsizetype start = match.capturedStart(0);
        const qsizetype inner = match.capturedLength(1);
        rule.add(Operation::deleteText(path, start + r.marker + inner, r.marker));
        rule.add(Operation::deleteText(path, start, r.marker));
        rule.add(Operation::formatText(path, start, inner, Json{{r.key, true}}));
        rule.selectionAfter = Selection::caret({path, start + inner});
        applyEdit(std::move(rule));
        return;
    }
}

void BlockEditorView::turnIntoParagraph(const Path &path, std::optional<Position> caret)
{
    const Node *node = m_controller->state().document().nodeAt(path);
    if (!node)
        return;
    // A kind is not data: the block is put back as a paragraph with its text and children.
    Transaction t;
    t.add(Operation::insertNode(path, retyped(*node, "paragraph")));
    t.add(Operation::deleteNodes(path));
    if (caret)
        t.selectionAfter = Selection::caret(*caret);
    applyEdit(std::move(t));
}

bool BlockEditorView::deleteMention()
{
    const auto &selection = m_controller->state().selection();
    if (!selection || !selection->isCollapsed())
        return false;
    const Node *node = m_controller->state().document().nodeAt(selection->head.path);
    const qsizetype caret = selection->head.offset;
    if (!node || !node->delta || caret == 0)
        return false;
    qsizetype start = 0;
    for (const document::TextRun &run : node->delta->runs()) {
        const qsizetype end = start + run.text.size();
        const Json *mention = run.attributes ? toolkit::json::member(*run.attributes, "mention") : nullptr;
        if (mention && start < caret && caret <= end) {
            Transaction t;
            t.add(Operation::deleteText(selection->head.path, start, end - start));
            t.selectionAfter = Selection::caret({selection->head.path, start});
            applyEdit(std::move(t));
            QList<mention_text::MentionSpan> mentions = m_controller->mentionedEntities();
            m_controller->setMentionSpans(mentions);
            if (m_options.onMentionsChanged)
                m_options.onMentionsChanged(mentions);
            return true;
        }
        start = end;
    }
    return false;
}

bool BlockEditorView::deleteBackward(bool word)
{
    auto selection = m_controller->state().selection();
    if (!selection)
        return false;
    const Node &page = m_controller->state().document().page();
    if (!selection->isCollapsed()) {
        Transaction t;
        t.selectionAfter = Selection::caret(deletingSelection(page, *selection, t));
        applyEdit(std::move(t));
        return true;
    }
    const Position at = selection->head;
    const Node *node = document::nodeAt(page, at.path);
    if (!node)
        return false;
    if (node->delta && at.offset > 0) {
        const QString text = node->delta->plainText();
        qsizetype from = document::previousGraphemeOffset(text, at.offset);
        if (word) {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
            finder.setPosition(int(at.offset));
            from = std::max<qsizetype>(0, finder.toPreviousBoundary());
            if (from < at.offset && text.mid(from, at.offset - from).trimmed().isEmpty() && from > 0) {
                finder.setPosition(int(from));
                from = std::max<qsizetype>(0, finder.toPreviousBoundary());
            }
        }
        Transaction t;
        t.add(Operation::deleteText(at.path, from, at.offset - from));
        t.selectionAfter = Selection::caret({at.path, from});
        applyEdit(std::move(t));
        return true;
    }
    // At a block's start: a heading, list item or quote turns into a paragraph first.
    if (node->type == "heading" || isListKind(node->type) || node->type == "quote") {
        turnIntoParagraph(at.path, at);
        return true;
    }
    const int index = itemIndexOf(at.path);
    if (index <= 0)
        return true;
    const Item &previous = *m_items[std::size_t(index - 1)];
    Transaction t;
    if (!isText(*previous.node)) {
        // A block without text before: it goes.
        t.add(Operation::deleteNodes(previous.path));
        t.selectionAfter = Selection::caret(at);
        applyEdit(std::move(t));
        const Node *moved = m_controller->state().document().nodeAt(at.path);
        if (!moved || moved->id != node->id) {
            Path back = at.path;
            if (!back.empty() && back.back() > 0 && previous.path.size() == at.path.size())
                --back.back();
            m_controller->setSelection(Selection::caret({back, 0}));
        }
        return true;
    }
    // Merge into the block before: its text and children join it.
    const qsizetype join = previous.node->textLength();
    if (node->delta && !node->delta->isEmpty())
        t.add(Operation::insertText(previous.path, join, *node->delta));
    document::NodeList children;
    for (const auto &child : node->children)
        children.push_back(child->clone(true));
    if (!children.empty()) {
        Path under = previous.path;
        under.push_back(int(previous.node->children.size()));
        t.add(Operation::insertNodes(under, std::move(children)));
    }
    t.add(Operation::deleteNodes(at.path));
    t.selectionAfter = Selection::caret({previous.path, join});
    applyEdit(std::move(t));
    return true;
}

bool BlockEditorView::deleteForward()
{
    auto selection = m_controller->state().selection();
    if (!selection)
        return false;
    if (!selection->isCollapsed())
        return deleteBackward(false);
    const Node *node = m_controller->state().document().nodeAt(selection->head.path);
    if (!node)
        return false;
    if (node->delta && selection->head.offset < node->textLength()) {
        const qsizetype to = document::nextGraphemeOffset(node->delta->plainText(), selection->head.offset);
        Transaction t;
        t.add(Operation::deleteText(selection->head.path, selection->head.offset, to - selection->head.offset));
        t.selectionAfter = selection;
        applyEdit(std::move(t));
        return true;
    }
    const int index = itemIndexOf(selection->head.path);
    if (index < 0 || index + 1 >= int(m_items.size()))
        return true;
    // The next block's start, merged back into this one.
    const Path nextPath = m_items[std::size_t(index + 1)]->path;
    const Node *next = m_items[std::size_t(index + 1)]->node;
    if (next->type != "paragraph" && isText(*next))
        turnIntoParagraph(nextPath, std::nullopt);
    m_controller->setSelection(Selection::caret({nextPath, 0}));
    deleteBackward(false);
    return true;
}

bool BlockEditorView::splitBlock()
{
    auto selection = m_controller->state().selection();
    if (!selection)
        return false;
    const Node &page = m_controller->state().document().page();
    Transaction t;
    const Position at = deletingSelection(page, *selection, t);
    if (!selection->isCollapsed()) {
        // The range goes as a step of its own, then the split works on what is left.
        applyEdit(std::move(t));
        m_controller->setSelection(Selection::caret(at));
        t = Transaction{};
    }
    const Node *node = m_controller->state().document().nodeAt(at.path);
    if (!node)
        return false;
    Path after = at.path;
    ++after.back();
    if (!node->delta) {
        t.add(Operation::insertNode(after, document::paragraphNode()));
        t.selectionAfter = Selection::caret({after, 0});
        applyEdit(std::move(t));
        return true;
    }
    const QString text = node->delta->plainText();
    // "---" and "```" with Enter: a divider, a code block.
    if (node->type == "paragraph" && (text == QLatin1String("---") || text == QLatin1String("```"))) {
        t.reason = QStringLiteral("input rule");
        const bool divider = text == QLatin1String("---");
        t.add(Operation::insertNode(at.path, divider ? document::dividerNode() : document::codeBlockNode()));
        t.add(Operation::deleteNodes(at.path));
        if (divider) {
            t.add(Operation::insertNode(after, document::paragraphNode()));
            t.selectionAfter = Selection::caret({after, 0});
        } else {
            t.selectionAfter = Selection::caret({at.path, 0});
        }
        applyEdit(std::move(t));
        return true;
    }
    // Enter on an empty list item lifts it: nested, one level out; at the top, a paragraph.
    if (isListKind(node->type) && text.isEmpty()) {
        if (at.path.size() > 1)
            return nest(false);
        turnIntoParagraph(at.path, at);
        return true;
    }
    std::unique_ptr<Node> fresh;
    if (isListKind(node->type) || node->type == "quote") {
        fresh = node->type == "todo_list" ? document::todoListNode(false) : retyped(*node, node->type, node->data);
        fresh->children.clear();
        if (fresh->type == "numbered_list" && fresh->data.is_object())
            fresh->data.erase("number");
        fresh->id = document::nextNodeId();
    } else {
        fresh = document::paragraphNode();
    }
    fresh->delta = node->delta->slice(at.offset, text.size() - at.offset);
    if (at.offset < text.size())
        t.add(Operation::deleteText(at.path, at.offset, text.size() - at.offset));
    t.add(Operation::insertNode(after, std::move(fresh)));
    t.selectionAfter = Selection::caret({after, 0});
    applyEdit(std::move(t));
    ensureCaretVisible();
    return true;
}

bool BlockEditorView::nest(bool in)
{
    auto selection = m_controller->state().selection();
    if (!selection)
        return false;
    const Position at = selection->head;
    const Node &page = m_controller->state().document().page();
    const Node *node = document::nodeAt(page, at.path);
    if (!node)
        return true;
    Transaction t;
    if (in) {
        if (at.path.back() == 0)
            return true;
        Path sibling = at.path;
        --sibling.back();
        const Node *previous = document::nodeAt(page, sibling);
        Path under = sibling;
        under.push_back(int(previous->children.size()));
        t.add(Operation::insertNode(under, node->clone(true)));
        t.add(Operation::deleteNodes(at.path));
        t.selectionAfter = Selection::caret({under, at.offset});
    } else {
        if (at.path.size() < 2)
            return true;
        Path out(at.path.begin(), at.path.end() - 1);
        ++out.back();
        t.add(Operation::insertNode(out, node->clone(true)));
        t.add(Operation::deleteNodes(at.path));
        t.selectionAfter = Selection::caret({out, at.offset});
    }
    applyEdit(std::move(t));
    return true;
}

bool BlockEditorView::toggleMark(const char *key)
{
    auto selection = m_controller->state().selection();
    if (!selection)
        return false;
    const Node &page = m_controller->state().document().page();
    if (selection->isCollapsed()) {
        const Node *node = document::nodeAt(page, selection->head.path);
        Json pending = m_pending ? *m_pending : Json::object();
        if (!m_pending && node && node->delta) {
            if (const document::Attributes a = node->delta->attributesAt(selection->head.offset))
                pending = *a;
        }
        const bool on = dataFlag(pending, key);
        if (on)
            pending.erase(key);
        else
            pending[key] = true;
        m_pending = pending;
        return true;
    }
    // The text ranges the selection covers, block by block.
    struct Range {
        Path path;
        qsizetype from;
        qsizetype to;
        const Node *node;
    };
    std::vector<Range> ranges;
    for (const Path &path : document::blocksInSelection(page, *selection)) {
        const Node *node = document::nodeAt(page, path);
        if (!node || !node->delta)
            continue;
        const qsizetype from = path == selection->start().path ? selection->start().offset : 0;
        const qsizetype to = path == selection->end().path ? selection->end().offset : node->textLength();
        if (to > from)
            ranges.push_back({path, from, to, node});
    }
    // On unless the whole range carries it already.
    bool all = true;
    for (const Range &range : ranges) {
        const document::Delta part = range.node->delta->slice(range.from, range.to - range.from);
        for (const auto &run : part.runs())
            all = all && run.attributes && dataFlag(*run.attributes, key);
    }
    Transaction t;
    for (const Range &range : ranges)
        t.add(Operation::formatText(range.path, range.from, range.to - range.from, Json{{key, all ? Json() : Json(true)}}));
    t.selectionAfter = selection;
    applyEdit(std::move(t));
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
    const Item &item = *m_items[std::size_t(index)];
    const bool next = !dataFlag(item.node->data, "checked");
    Transaction t;
    t.add(Operation::updateData(item.path, Json{{"checked", next}}));
    if (withChildren) {
        const std::function<void(const Node &, Path &)> walk = [&](const Node &parent, Path &path) {
            for (std::size_t i = 0; i < parent.children.size(); ++i) {
                path.push_back(int(i));
                if (parent.children[i]->type == "todo_list")
                    t.add(Operation::updateData(path, Json{{"checked", next}}));
                walk(*parent.children[i], path);
                path.pop_back();
            }
        };
        Path path = item.path;
        walk(*item.node, path);
    }
    applyEdit(std::move(t));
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

} // namespace editor
