#pragma once
// The block editor: a note document painted by us over a scroll area. Blocks form one flat list
// (a table is one item); their heights live in a prefix-sum index, estimated until a block is
// laid out, and text layouts are kept only for the visible blocks and a screen either side.
// Every edit is a transaction on the controller, so one undo takes it back.

#include "app/components/mention_text/state/mention_painting.h"
#include "app/features/editor/state/document/transaction.h"
#include "app/features/editor/state/editor_setup.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/async/stream.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QMarginsF>
#include <QUrl>
#include <QKeyCombination>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>


class QTextLayout;
class QVariantAnimation;

namespace theme {
struct AppColors;
}

namespace toolkit::state {
class Container;
}

namespace editor {

class BlockTools;
class UnifiedEditorController;
struct InlineChip;

// Heights by index with prefix sums in O(log n).
class HeightIndex final {
public:
    void reset(std::vector<qreal> heights);
    void set(int index, qreal height);
    [[nodiscard]] qreal at(int index) const { return m_values[std::size_t(index)]; }
    [[nodiscard]] qreal before(int index) const; // the sum of the heights before `index`
    [[nodiscard]] qreal total() const { return before(size()); }
    // The index whose span holds `y` (the last one for y past the end; 0 when empty).
    [[nodiscard]] int indexAt(qreal y) const;
    [[nodiscard]] int size() const { return int(m_values.size()); }

private:
    std::vector<qreal> m_values;
    std::vector<qreal> m_tree; // Fenwick tree, 1-based
};

struct PositionHit {
    std::vector<int> path;
    qsizetype offset = 0;
    bool todoBox = false;
};

class BlockEditorView final : public QAbstractScrollArea {
public:
    struct Options {
        EditorMode mode = EditorMode::full;
        bool readOnly = false;
        QString placeholder; // empty: the mode's default
        QMarginsF pagePadding;
        std::function<void()> onChanged; // after every applied transaction
        // The document's mentions after a mention was deleted whole.
        std::function<void(const QList<mention_text::MentionSpan> &)> onMentionsChanged;
        // A tapped mention chip's item; none: mention chips are not tappable.
        std::function<void(const mention_text::MentionSpan &)> onMentionTapped;
        // Files dropped on an editable view; none: a drop is refused.
        std::function<void(const QList<QUrl> &)> onFilesDropped;
        // The window's state: blocks are dragged by their handles only with one.
        toolkit::state::Container *container = nullptr;
        // A picture pasted into an editable view, named "pasted_<ms>.<ext>"; none: it is left.
        std::function<void(const QByteArray &bytes, const QString &fileName)> onImagePasted;
        // Notices of links that cannot be opened; none: they are only logged.
        std::function<void(const QString &text, std::chrono::milliseconds duration)> errorToast;
    };
    // One entry of the command table: the first whose handler answers true wins.
    struct Command {
        QString name;
        QList<QKeyCombination> keys;
        QString macKeys;
        QString description;
        std::function<bool(QKeyEvent *)> handler;
    };

    BlockEditorView(std::shared_ptr<UnifiedEditorController> controller, Options options, QWidget *parent = nullptr);
    ~BlockEditorView() override;

    [[nodiscard]] const std::vector<Command> &commands() const { return m_commands; }
    [[nodiscard]] QMarginsF contentPadding() const;
    // The caret's rectangle in the viewport, empty when there is no caret or it is off screen.
    [[nodiscard]] QRect caretRect() const;
    // The same for any position of the document.
    [[nodiscard]] QRect positionRect(const document::Position &position) const;
    // The first and last visible item; the listener is told when they change.
    [[nodiscard]] std::pair<int, int> visibleRange() const { return m_visible; }
    void setOnVisibleRangeChanged(std::function<void(std::pair<int, int>)> listener)
    {
        m_onVisible = std::move(listener);
    }
    // Scrolls so the top-level block at `index` is first on screen.
    void jumpToBlock(int index);
    // Scrolls the top-level block at `index` into sight over the reveal motion (at once when
    // motion is reduced); a block already in sight stays where it is.
    void revealBlock(int index);
    // Compact: the box's height (192 by default) as the view asks for it, changes animated.
    void setCompactHeight(int height);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool caretBlinks() const { return m_blink.isActive(); }
    // How far each compact fade shows, 0 to 1.
    [[nodiscard]] std::pair<qreal, qreal> fadeOpacities() const { return {m_fadeShown[0], m_fadeShown[1]}; }
    [[nodiscard]] int itemCount() const { return int(m_items.size()); }
    [[nodiscard]] int layoutsHeld() const { return int(m_layouts.size()); }
    [[nodiscard]] int layoutsMade() const { return m_layoutsMade; }
    [[nodiscard]] qreal contentHeight() const { return m_heights.total(); }
    // Lays every block out, so that contentHeight() is exact (a read-only view sizes itself by it).
    qreal measureContentHeight();
    // The base padding around the blocks; hosts reserve room above and below for their rows.
    void setPagePadding(const QMarginsF &padding);
    [[nodiscard]] bool isDragOver() const { return m_dragOver; }
    // The host that knows where pictures go takes the drops (see editor_images.h).
    void setOnFilesDropped(std::function<void(const QList<QUrl> &)> handler)
    {
        m_options.onFilesDropped = std::move(handler);
    }
    // The same host takes pasted pictures (see pasted_image.h).
    void setOnImagePasted(std::function<void(const QByteArray &, const QString &)> handler)
    {
        m_options.onImagePasted = std::move(handler);
    }
    // The blocks were changed from outside the view.
    void reload();
    // A completed task's body cannot change.
    void setReadOnly(bool readOnly);
    [[nodiscard]] bool isReadOnly() const { return m_options.readOnly; }
    [[nodiscard]] EditorMode mode() const { return m_options.mode; }
    [[nodiscard]] const QString &placeholder() const { return m_options.placeholder; }
    [[nodiscard]] UnifiedEditorController *controller() const { return m_controller.get(); }
    [[nodiscard]] const std::shared_ptr<UnifiedEditorController> &controllerShared() const { return m_controller; }
    [[nodiscard]] toolkit::state::Container *container() const { return m_options.container; }
    // What waits on a dialog opened from the view checks this after it.
    [[nodiscard]] const toolkit::async::Lifetime &lifetime() const { return m_lifetime; }
    bool selectAll();
    // The clipboard (block_editor_clipboard.cpp): a copy needs a range and writes plain text, HTML
    // and, for whole blocks, the blocks payload; a cut of a caret takes its whole block (never one
    // inside a table); a paste takes the best flavour, a picture only when nothing else pasted.
    bool copySelection();
    // Screen readers read the blocks as one text, a line each: offsets in it and back.
    [[nodiscard]] QString accessibleText() const;
    [[nodiscard]] int accessibleOffsetOf(const document::Position &position) const;
    [[nodiscard]] std::optional<document::Position> accessiblePosition(int offset) const;
    [[nodiscard]] QRect accessibleCharacterRect(int offset) const; // in the viewport
    [[nodiscard]] int accessibleOffsetAt(QPoint viewportPoint) const;
    bool cutSelection();
    bool pastePlainText(const QString &text);
    // What is typed next at the caret takes none of the previous character's attributes.
    void stopAttributeCarryOver();
    bool pasteFromClipboard();
    // Blocks at the selection, a range deleted first; false when nothing could go in.
    bool pasteBlocks(document::NodeList blocks);
    // Alt+Enter opens the link under the selection, Alt+Shift+Enter every link it touches.
    bool openSelectionLinks(bool all);
    // Opens an http, https, mailto or tel link; any other shows its notice.
    void openLink(const QString &link);
    // Commands a host adds behind the editor's own (the note page's find).
    void appendCommands(std::vector<Command> commands);
    // Selects (or clears) from outside, as a transaction that changes nothing: the search's.
    void showSelection(document::Transaction selection);
    // An edit made from outside the view (a replace, a link, the mention popup's choice), as its own edits.
    void applyTransaction(document::Transaction transaction);

    // The own blocks' tools: their frames' parts, hosted fields and buttons, the contents entries.
    [[nodiscard]] BlockTools &blockTools() const { return *m_tools; }
    // Items (every block but table cells, in document order) as the tools see them.
    [[nodiscard]] int itemIndexOfId(std::uint64_t blockId) const;
    [[nodiscard]] const document::Node *itemNode(int index) const;
    [[nodiscard]] const document::Path &itemPath(int index) const;
    // The item under a viewport point; -1 for none.
    [[nodiscard]] int itemAt(QPointF viewportPoint) const;
    // A block's box in the viewport, without the space above and below it.
    [[nodiscard]] std::optional<QRectF> blockBox(const document::Path &path) const;
    // A tool's edit: applied as one transaction, the view brought up to date, the host told.
    void applyToolEdit(document::Transaction transaction);
    // The attribute toggle: a collapsed caret flips the pending typing style, a range writes the key
    // on all of it (off when all of it has it).
    bool toggleInlineStyle(const char *key) { return toggleMark(key); }
    [[nodiscard]] const std::optional<document::Json> &pendingStyle() const { return m_pending; }
    // The blocks of a type laid out again (their frame changed without their node).
    void reloadKind(const std::string &type);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

public:
    struct Item;
    struct Layout;

private:
    void rebuildItems();
    [[nodiscard]] std::vector<qsizetype> accessibleStarts() const;
    [[nodiscard]] QMarginsF computePadding() const;
    // After a transaction or undo: items, heights, scroll, repaint; an edit is told to the host.
    void changed(bool edited = true);
    Layout &layoutFor(int index) const;
    [[nodiscard]] qreal estimateFor(int index) const;
    [[nodiscard]] qreal textWidth(int index) const;
    [[nodiscard]] qreal textLeft(int index) const;
    [[nodiscard]] qreal frameRoom(int index) const; // an own kind's room above and below its text
    void updateScrollRange();
    // The item of a top-level block, with the blocks above it laid out; -1 for none.
    int layOutUpTo(int topIndex);
    void pruneLayouts() const;
    void paintItem(QPainter &p, int index, qreal top, const theme::AppColors &colors, const QMarginsF &padding,
                   const QRect &dirty) const;
    [[nodiscard]] int itemIndexOf(const std::vector<int> &path) const;
    [[nodiscard]] std::optional<std::pair<int, int>> hitItem(QPointF viewportPoint) const;
    [[nodiscard]] std::optional<PositionHit> hitTest(QPointF viewportPoint) const;
    [[nodiscard]] const InlineChip *chipAt(QPointF viewportPoint) const;

    // tables: a caret in a cell's paragraph, Tab between cells, columns resized by their borders,
    // a row or a column added by the buttons beside the grid
    struct TextPlace {
        const QTextLayout *text = nullptr;
        QPointF origin; // in the viewport
        int item = -1;
    };
    [[nodiscard]] std::optional<TextPlace> textPlace(const std::vector<int> &path) const;
    [[nodiscard]] qreal itemTop(int index) const; // in the viewport
    [[nodiscard]] int tableItemOf(const std::vector<int> &cellPath) const;
    [[nodiscard]] std::vector<qreal> columnWidths(int index) const;
    void layOutTable(int index, Layout &layout, const QString &preedit) const;
    enum class TablePart { none, addRow, addColumn, border };
    [[nodiscard]] std::pair<TablePart, int> tablePartAt(int index, QPointF viewportPoint) const;
    bool moveInTable(int key, bool extend, int tableIndex, const std::vector<int> &cellPath);
    // A table's first or last cell's start or end, for a caret coming from beside it.
    [[nodiscard]] std::optional<document::Position> tableEdge(int index, bool last) const;
    void addTableLine(int index, bool row);
    void finishResize();
    void setCaret(const std::vector<int> &path, qsizetype offset, bool extend);
    void ensureCaretVisible();
    void restartBlink();
    void fadeTo(int edge, bool shown);
    void autoScrollTick();

    // editing
    void buildCommands();
    void applyEdit(document::Transaction transaction);
    bool insertText(const QString &text);
    bool deleteMention();
    bool deleteBackward(bool word);
    bool deleteForward();
    bool splitBlock();
    bool nest(bool in);
    bool toggleMark(const char *key);
    // The landed removal of what a cut took: a range, or the caret's whole block.
    bool deleteForCut();
    // A tap released on link text opens its menu.
    bool tapLink(QPointF viewportPoint);
    [[nodiscard]] QString pastedPlainText() const;
    bool undoRedo(bool redo);
    bool moveCaret(int key, bool extend, bool word);
    void toggleTodo(int index, bool withChildren);
    void applyInputRules(const std::vector<int> &path, qsizetype caret);

    std::shared_ptr<UnifiedEditorController> m_controller;
    Options m_options;
    std::vector<Command> m_commands;
    std::vector<std::unique_ptr<Item>> m_items;
    std::unordered_map<std::uint64_t, int> m_indexOfId;
    HeightIndex m_heights;
    mutable std::unordered_map<std::uint64_t, std::unique_ptr<Layout>> m_layouts;
    mutable int m_layoutsMade = 0;
    std::pair<int, int> m_visible{-1, -1};
    std::function<void(std::pair<int, int>)> m_onVisible;
    QString m_preedit;
    qreal m_goalX = -1;
    bool m_caretOn = true;
    bool m_dragging = false;
    bool m_dragOver = false; // files are dragged over the view
    bool m_applying = false; // the view's own edit: it brings itself up to date
    QPoint m_dragPoint;
    qint64 m_lastDoubleClick = 0;
    QBasicTimer m_blink;
    QBasicTimer m_autoScroll;
    std::optional<std::pair<std::uint64_t, qreal>> m_typedBlock; // its id and height before the edit
    std::optional<document::Json> m_pending; // marks for the next typed text at a collapsed caret
    QMarginsF m_padding;
    mutable QRgb m_ink = 0; // the text colour the last frame was painted in
    struct TableResize {
        int item = -1;
        int column = 0;
        qreal pressX = 0;
        qreal startWidth = 0;
        qreal width = 0;
    };
    std::optional<TableResize> m_resize;
    std::pair<int, int> m_hoverBorder{-1, -1}; // a table item and the column whose right border the pointer is on
    int m_hoverTable = -1;
    int m_compactHeight = 192;
    qreal m_shownHeight = 192;
    QVariantAnimation *m_heightMotion = nullptr;
    std::array<qreal, 2> m_fadeShown{0, 0}; // top, bottom
    std::array<bool, 2> m_fadeWanted{false, false};
    std::array<QVariantAnimation *, 2> m_fadeMotion{nullptr, nullptr};
    // Each block's height as last laid out, by id, for its revision at a text width: kept when its
    // layout is let go, so that a block once measured is never estimated again.
    struct Measured {
        std::uint64_t revision = 0;
        qreal width = 0;
        qreal height = 0;
    };
    mutable std::unordered_map<std::uint64_t, Measured> m_measured;
    BlockTools *m_tools = nullptr; // a child; made before the first layout
    toolkit::async::Lifetime m_lifetime;
    toolkit::async::StreamSubscription m_applied;
};

} // namespace editor
