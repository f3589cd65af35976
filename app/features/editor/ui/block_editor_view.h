#pragma once
// The block editor: a note document painted by us over a scroll area. Blocks form one flat list
// (a table is one item); their heights live in a prefix-sum index, estimated until a block is
// laid out, and text layouts are kept only for the visible blocks and a screen either side.
// Every edit is a transaction on the controller, so one undo takes it back.

#include "app/components/mention_text/state/mention_painting.h"
#include "app/features/editor/state/document/transaction.h"
#include "app/features/editor/state/editor_setup.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QMarginsF>
#include <QUrl>
#include <QKeyCombination>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class QTextLayout;

namespace theme {
struct AppColors;
}

namespace editor {

class UnifiedEditorController;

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
        // Files dropped on an editable view; none: a drop is refused.
        std::function<void(const QList<QUrl> &)> onFilesDropped;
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
    [[nodiscard]] int itemCount() const { return int(m_items.size()); }
    [[nodiscard]] int layoutsHeld() const { return int(m_layouts.size()); }
    [[nodiscard]] int layoutsMade() const { return m_layoutsMade; }
    [[nodiscard]] qreal contentHeight() const { return m_heights.total(); }
    // Lays every block out, so that contentHeight() is exact (a read-only view sizes itself by it).
    qreal measureContentHeight();
    // The base padding around the blocks; hosts reserve room above and below for their rows.
    void setPagePadding(const QMarginsF &padding);
    [[nodiscard]] bool isDragOver() const { return m_dragOver; }
    // The blocks were changed from outside the view.
    void reload();
    // A completed task's body cannot change.
    void setReadOnly(bool readOnly);
    [[nodiscard]] bool isReadOnly() const { return m_options.readOnly; }
    [[nodiscard]] const QString &placeholder() const { return m_options.placeholder; }
    [[nodiscard]] UnifiedEditorController *controller() const { return m_controller.get(); }
    bool selectAll();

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
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

public:
    struct Item;
    struct Layout;

private:
    void rebuildItems();
    [[nodiscard]] QMarginsF computePadding() const;
    // After a transaction or undo: items, heights, scroll, repaint; an edit is told to the host.
    void changed(bool edited = true);
    Layout &layoutFor(int index) const;
    [[nodiscard]] qreal estimateFor(int index) const;
    [[nodiscard]] qreal textWidth(int index) const;
    [[nodiscard]] qreal textLeft(int index) const;
    void updateScrollRange();
    void pruneLayouts() const;
    void paintItem(QPainter &p, int index, qreal top, const theme::AppColors &colors,
                   const QMarginsF &padding) const;
    [[nodiscard]] int itemIndexOf(const std::vector<int> &path) const;
    [[nodiscard]] std::optional<std::pair<int, int>> hitItem(QPointF viewportPoint) const;
    [[nodiscard]] std::optional<PositionHit> hitTest(QPointF viewportPoint) const;
    void setCaret(const std::vector<int> &path, qsizetype offset, bool extend);
    void ensureCaretVisible();
    void restartBlink();
    void autoScrollTick();

    // editing
    void buildCommands();
    void applyEdit(document::Transaction transaction);
    bool insertText(const QString &text);
    bool deleteMention();
    void turnIntoParagraph(const std::vector<int> &path, std::optional<document::Position> caret);
    bool deleteBackward(bool word);
    bool deleteForward();
    bool splitBlock();
    bool nest(bool in);
    bool toggleMark(const char *key);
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
    std::optional<document::Json> m_pending; // marks for the next typed text at a collapsed caret
    QMarginsF m_padding;
    mutable QRgb m_ink = 0; // the text colour the last frame was painted in
    int m_anchorItem = 0;
    qreal m_anchorOffset = 0;
};

} // namespace editor
