// The block editor read by screen readers: the blocks as one editable text, a line each.
#include "app/features/editor/ui/block_editor_parts.h"

#include "app/features/editor/state/commands/block_kinds.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/callout_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace editor {

using document::Delta;
using document::Json;
using document::Node;
using document::Operation;
using document::Path;
using document::Position;
using document::Selection;
using document::Transaction;

namespace {

// Screen readers (and the flows) read the view as editable text: the blocks' texts a line each,
// a token as its one U+FFFC (the embedded object of the accessibility interfaces), the caret and
// the selection counted in it.
class AccessibleBlockEditor final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    // The role is fixed here as EditableText, and the callouts are collected from the same view so
    // that child() can offer them beside the real child widgets.
    explicit AccessibleBlockEditor(BlockEditorView *view)
        : QAccessibleWidget(view, QAccessible::EditableText), m_callouts(view)
    {
    }

    // The typed callouts follow the widget children.
    int childCount() const override { return QAccessibleWidget::childCount() + int(m_callouts.elements().size()); }
    // Indexes run through the widget children first and then the callouts. With two child widgets,
    // index 2 is the first callout. An index past both lists yields null from value().
    QAccessibleInterface *child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        return index < widgets ? QAccessibleWidget::child(index) : m_callouts.elements().value(index - widgets);
    }
    // The inverse of child(): a callout is looked for first and its index shifted by the number of
    // widget children, so both methods must keep the same order.
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const int own = int(m_callouts.elements().indexOf(child));
        return own >= 0 ? QAccessibleWidget::childCount() + own : QAccessibleWidget::indexOfChild(child);
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The result travels as a void pointer, so the cast to the text base has to happen here.
        // With two base classes, a plain this would carry the wrong address for the caller.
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
    // Value is the document's text, the same string that the offsets of the text interface count
    // in; other kinds of text come from the widget.
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Value ? all() : QAccessibleWidget::text(t);
    }
    // There is at most one selection, at index 0. A bare caret, or another index, reports 0 and 0.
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
    // Dropping the selection means putting a caret at the offset of its head.
    void removeSelection(int) override { setCursorPosition(cursorPosition()); }
    void setSelection(int, int start, int end) override
    {
        const auto from = view()->accessiblePosition(start);
        const auto to = view()->accessiblePosition(end);
        // An offset past the text resolves to the end of the last block, so the selection stays
        // unchanged only for a negative offset or when there are no blocks.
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
        // A negative end reads to the end of the text. Otherwise mid() needs a length, so 2 to 5
        // asks for three characters.
        return whole.mid(start, (end < 0 ? whole.size() : end) - start);
    }
    int characterCount() const override { return int(all().size()); }
    QRect characterRect(int offset) const override
    {
        const QRect local = view()->accessibleCharacterRect(offset);
        // The view answers in viewport coordinates while accessibility clients expect screen
        // coordinates. Only the corner is mapped, and a null rectangle is passed on as null rather
        // than moved to a real place on screen.
        return local.isNull() ? QRect() : QRect(view()->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    int offsetAtPoint(const QPoint &point) const override
    {
        return view()->accessibleOffsetAt(view()->viewport()->mapFromGlobal(point));
    }
    void scrollToSubstring(int start, int) override
    {
        // The first step of the path is the top-level block, so for nested text its outermost
        // block is revealed. An empty path has no such step and is skipped.
        if (const auto at = view()->accessiblePosition(start); at && !at->path.empty())
            view()->revealBlock(at->path.front());
    }
    QString attributes(int, int *start, int *end) const override
    {
        *start = *end = 0;
        return {};
    }

private:
    // The cast holds because the constructor accepts nothing but a BlockEditorView.
    [[nodiscard]] BlockEditorView *view() const { return static_cast<BlockEditorView *>(widget()); }
    [[nodiscard]] QString all() const { return view()->accessibleText(); }

    CalloutElements m_callouts;
};

QAccessibleInterface *accessibleFactory(const QString &, QObject *object)
{
    // The class name argument is ignored and the object's real type decides. Returning null tells
    // Qt that this factory does not serve the object.
    auto *view = dynamic_cast<BlockEditorView *>(object);
    return view ? new AccessibleBlockEditor(view) : nullptr;
}

} // namespace

namespace block_view {

void installBlockEditorAccessibility()
{
    // The static's initializer runs once per process, so repeated calls install nothing further.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleFactory);
        return true;
    }();
    (void)installed;
}

} // namespace block_view

// Gives the offset where each item's line begins, plus one closing entry. For the blocks "ab", a
// divider without text and "xyz" the result is 0, 3, 4, 8. Thanks to the closing entry, the length
// of line i is starts[i + 1] - starts[i] - 1 for the last line too.
std::vector<qsizetype> BlockEditorView::accessibleStarts() const
{
    std::vector<qsizetype> starts;
    starts.reserve(m_items.size() + 1);
    qsizetype at = 0;
    for (const auto &item : m_items) {
        starts.push_back(at);
        // The 1 is the line break. The test for text must stay the same as in accessibleText(), or
        // the offsets would drift away from the string they index.
        at += (item->node->delta && commands::takesText(*item->node) ? item->node->textLength() : 0) + 1;
    }
    starts.push_back(at);
    return starts;
}

// Blocks without text still take an empty line, so line numbers match item indexes. No break
// follows the last block, which makes the text one shorter than the closing entry of
// accessibleStarts().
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
        // An offset within a cell has no meaning in the table's empty line, so it becomes the
        // line's start.
        offset = 0;
    }
    if (index < 0)
        return 0;
    const std::vector<qsizetype> starts = accessibleStarts();
    const qsizetype length = starts[std::size_t(index) + 1] - starts[std::size_t(index)] - 1;
    // Clamping keeps a stale or too large offset inside its own line, at most just before the line
    // break.
    return int(starts[std::size_t(index)] + std::clamp<qsizetype>(offset, 0, length));
}

std::optional<Position> BlockEditorView::accessiblePosition(int offset) const
{
    if (m_items.empty() || offset < 0)
        return std::nullopt;
    const std::vector<qsizetype> starts = accessibleStarts();
    // Finds the last start not beyond the offset. With starts 0, 3, 4, 8, offset 3 gives item 1,
    // and offset 2 gives item 0 at its end. The closing entry is left out of the search because no
    // item stands behind it: offset 20 gives item 2, cut to its length 3.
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
    // At the end of the text there is no next character to measure to, so the width collapses and
    // is raised to 1 below. The rectangle thus stays non-empty for a caret at the end or on a line
    // break.
    const qreal x1 = at->offset < place->text->text().size() ? line.cursorToX(int(at->offset) + 1) : x0;
    return QRectF(place->origin + QPointF(x0, line.y()), QSizeF(std::max<qreal>(1, x1 - x0), line.height())).toRect();
}

int BlockEditorView::accessibleOffsetAt(QPoint point) const
{
    const auto hit = hitTest(QPointF(point));
    // A point in a table cell comes back as the start of the table's line, through
    // accessibleOffsetOf().
    return hit ? accessibleOffsetOf(Position{hit->path, hit->offset}) : 0;
}

} // namespace editor
