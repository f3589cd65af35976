#pragma once
// The painted list of the task views: one scroll area that lays out a flat list of items
// (headers, task and note rows, reorder gaps, spaces, and slots holding a real widget such as an
// empty state) with cached heights, paints only the rows in view and animates heights by moving
// the offsets below the moving item. Headers and slots are real widgets placed over the
// viewport; rows are painted by TaskRowPainter (or the board's card painter), never one widget
// per row.
//
// The view holds the keyboard focus itself: a current row with its outline, Up/Down/Home/End to
// move it, Enter, Space, Delete, F2, the menu key and Alt+Up/Down on it. It tells its owner what
// the user did through its hooks; what a completion, a delete or a drop does is the owner's. A
// row's own motion (entrance, strike, tint, exit collapse, the checkbox's fill, check and pop,
// and the burst) runs here, started by the owner through a RowHandle.

#include "app/components/dragdrop/state/drag_recognizer.h"
#include "app/components/dragdrop/ui/drop_receiver.h"
#include "app/components/swipe/state/row_swipe_action.h"
#include "app/components/swipe/state/swipe_track.h"
#include "app/features/organize/organize_module.h"
#include "app/features/task_lists/state/list_items.h"
#include "app/features/task_lists/state/row_motion.h"
#include "app/features/task_lists/ui/task_row_painter.h"
#include "toolkit/state/watch.h"
#include "toolkit/time/clock.h"

#include <QAbstractScrollArea>
#include <QCoroTask>
#include <QHash>
#include <QPointer>

#include <any>

#include <functional>
#include <deque>
#include <map>
#include <unordered_map>
#include <optional>
#include <vector>

class QLineEdit;

namespace mention_text {
class MentionPillHover;
}

namespace task_lists {

class TaskListView;

// A row of a list, for the owner's actions that wait: it may be gone when they come back.
class RowHandle final {
public:
    RowHandle() = default;
    RowHandle(TaskListView *view, QString key);

    [[nodiscard]] bool isShown() const;
    [[nodiscard]] bool isCompleting() const;
    [[nodiscard]] QWidget *context() const;
    [[nodiscard]] const QString &key() const { return m_key; }
    // The checkbox's rect in global coordinates (an anchor for the owner's popups).
    [[nodiscard]] QRect globalRect(RowPart part) const;

    // The task is drawn done (the checkbox fills) and the row counts as completing.
    void markCompleting() const;
    // The strike through the title and the tint of the row, unless animations are off.
    void startCompletionMotion() const;
    // Both of the above.
    void beginCompleting() const;
    void burst() const;
    // The 180 ms collapse (none with animations off); completes when it has run.
    QCoro::Task<> exit() const;
    // The 320 ms pause, then the collapse; completes at once when the row has gone.
    QCoro::Task<> pauseThenExit() const;
    void startRename() const;

private:
    QPointer<TaskListView> m_view;
    QString m_key;
};

// A list that takes drops as one place (a board's day column) rather than between its rows; with
// `afterGaps`, only what no gap takes (a project board's column: its slots first, else the
// column, and every payload that is not a task).
struct WholeListDrop {
    std::function<std::optional<dragdrop::Change>(const dragdrop::Payload &)> resolve;
    std::function<void(const dragdrop::Payload &, const dragdrop::Change &)> drop;
    std::function<void(bool hovering)> hover;
    bool afterGaps = false;
};

struct TaskListHooks {
    // A tap or Enter outside selection mode.
    std::function<void(const models::Task &, RowHandle)> open;
    // The checkbox, Space, or the completed row's checkbox (reopen).
    std::function<void(const models::Task &, RowHandle, bool completedRow)> toggle;
    // Secondary click, the menu key or Shift+F10 (global point).
    std::function<void(const models::Task &, RowHandle, QPoint)> contextMenu;
    std::function<void(const models::Task &, RowHandle)> deleteTask;
    std::function<void(const models::Task &, RowHandle, QString title)> renameCommitted;
    // The hover buttons and the date chip: schedule, priority, move, more (global anchor).
    std::function<void(const models::Task &, RowHandle, RowPart, QRect anchor)> rowButton;
    // A title link or the location chip.
    std::function<void(const QString &route)> openRoute;
    // A click with Control, Meta or Shift held; a plain tap in selection mode (no modifiers).
    std::function<void(const ListItem &, Qt::KeyboardModifiers)> selectionClick;
    // Ctrl+A and Escape.
    std::function<void()> selectAll;
    std::function<void()> escape;
    // Alt+Up (-1) and Alt+Down (+1) on a reorderable row.
    std::function<void(const ListItem &, int delta)> moveBy;
    // A header with a toggle key was tapped.
    std::function<void(const QString &toggleKey)> headerToggled;
    // The control at a header's end for its trailing key; the header takes it.
    std::function<QWidget *(const QString &trailingKey)> headerTrailing;
    std::function<void(const models::Note &)> openNote;
    // A note card's menu: "More options" gives the card's rectangle, a right click or the menu
    // keys a point (an empty rectangle), all global.
    std::function<void(const models::Note &, RowHandle, QRect anchor)> noteMenu;
    std::function<void(const models::Note &, RowHandle)> deleteNote;
    // A finger or a pen held on a note card outside selection mode (a list with a selection
    // starts it there); without it the hold opens the card's menu at the card.
    std::function<void(const models::Note &, RowHandle)> noteLongPress;
    // A note card swiped far enough by a finger or a pen: to the start (right) or the end (left).
    std::function<void(const models::Note &, RowHandle, bool towardsEnd)> noteSwiped;
    // Whether a note card offers its start (pin) and end (archive) swipes, with their looks.
    std::function<std::optional<swipe::RowSwipeAction>(const models::Note &, bool towardsEnd)> noteSwipeAction;
    // Notes dropped on a gap or a row's half: the coordinator's change and the list.
    std::function<void(const models::Note &, const std::any &change, const RowList &list)> dropNote;
    // What a task dropped on a gap would mean; without it, a reorder within the gap's own list.
    std::function<std::optional<organize::DropAction>(const organize::DragPayload &, const ListItem &gap)>
        resolveGap;
    // Tasks dropped on a gap: the coordinator's change and the gap's list.
    std::function<void(const models::Task &, const std::any &change, const RowList &list)> drop;
    // The decor of a row; none gives an empty one.
    std::function<RowDecor(const ListItem &)> decor;
};

class TaskListView final : public QAbstractScrollArea, public dragdrop::DropReceiver {
    Q_OBJECT
public:
    // The guard a coroutine takes before it waits and checks after, instead of a QPointer.
    [[nodiscard]] toolkit::async::Lifetime::Guard lifetime() const { return m_lifetime.guard(); }
    // The frame cadence of the row motions.
    static constexpr std::chrono::milliseconds kFrame{16};
    static constexpr int kGapHeight = 8;
    static constexpr int kWheelStep = 40; // a wheel notch scrolls three steps
    static constexpr std::chrono::milliseconds kLongPress{500};
    static constexpr int kUnmeasuredCardWidth = 400;

    explicit TaskListView(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~TaskListView() override;

    void setHooks(TaskListHooks hooks) { m_hooks = std::move(hooks); }
    [[nodiscard]] const TaskListHooks &hooks() const { return m_hooks; }
    // Whether the rows offer their hover buttons (their owner handles them).
    [[nodiscard]] bool offersRowButtons() const { return bool(m_hooks.rowButton); }
    // Rows that are new here enter (staggered by their position); rows kept keep their motion;
    // rows gone are dropped at once (a completed row has collapsed already).
    void setItems(QList<ListItem> items);
    [[nodiscard]] const QList<ListItem> &items() const { return m_items; }
    // The widget for a slot item (taken over); a slot without one takes no room.
    void setSlotWidget(const QString &key, QWidget *widget);
    [[nodiscard]] QWidget *slotWidget(const QString &key) const;
    // The real widget standing for a header item (a SectionHeader or a day header).
    [[nodiscard]] QWidget *headerWidget(const QString &key) const;
    // The decor of rows changed (the find's marks, a project renamed): rows whose layout it
    // changes are measured again, the others only painted.
    void refreshDecor();
    // The largest width the rows take; the list centres them (720 in the list layouts).
    void setMaxContentWidth(int width);
    // Board cards instead of rows (a day column): open cards drag from anywhere on them.
    void setCardMode(bool cards);
    void setWholeListDrop(WholeListDrop drop) { m_wholeDrop = std::move(drop); }
    // What the list is painted on; the theme's background when none (a board column gives its own).
    void setBackgroundColor(std::optional<QColor> color);
    [[nodiscard]] bool isCardMode() const { return m_cards; }
    void setTopPadding(int padding);

    // Geometry, in viewport coordinates at the current scroll position.
    [[nodiscard]] int indexOfKey(const QString &key) const;
    [[nodiscard]] QRect itemRect(int index) const;
    [[nodiscard]] QRect partRect(int index, RowPart part) const;
    [[nodiscard]] int itemAt(QPoint viewportPos) const;
    [[nodiscard]] int contentHeight() const;
    [[nodiscard]] int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    [[nodiscard]] QString currentKey() const;
    [[nodiscard]] QStringList visibleRowKeys() const;
    [[nodiscard]] const RowGeometry *geometryOf(int index) const;
    // The row's parts as if hovered (its buttons included).
    [[nodiscard]] QList<RowHit> rowParts(int index) const;
    // Whether the row is laid out by its own measure (rows far from the view go by an estimate).
    [[nodiscard]] bool isRealized(int index) const;
    [[nodiscard]] RowFrame frameOf(int index) const;
    // What the row was last painted with (its surroundings and marks); none for other items.
    [[nodiscard]] std::optional<RowDecor> rowDecor(int index) const;
    [[nodiscard]] const RowMotion *motionOf(const QString &key) const;
    [[nodiscard]] bool isRenaming() const { return m_renameEditor != nullptr; }
    [[nodiscard]] QLineEdit *renameEditor() const { return m_renameEditor; }
    // How often a row was measured since the last reset (a moving row must not measure others).
    [[nodiscard]] int measureCount() const { return m_measures; }
    void resetMeasureCount() { m_measures = 0; }
    [[nodiscard]] int paintedRowCount() const { return m_paintedRows; }
    [[nodiscard]] TaskRowPainter &painter() { return m_painter; }
    [[nodiscard]] bool isAnimating() const { return m_ticker.isActive(); }
    // One frame of the motions at the current time (the ticker calls it; tests may too).
    void tick();

    // Starts renaming the row in place (F2 or the menu's entry).
    void startRename(const QString &key);
    // What a tap on that part of the row does (the accessible press actions).
    void pressRowPart(const QString &key, RowPart part);
    void handleRowKey(int index, QKeyEvent *event);

    // The row's own motion, for the owner's completion sequence.
    void markCompleting(const QString &key);
    void startCompletionMotion(const QString &key);
    void beginCompleting(const QString &key);
    void startBurst(const QString &key);
    void startExit(const QString &key);
    [[nodiscard]] bool isCompleting(const QString &key) const;

    // The drop receiver over the gaps and rows.
    std::optional<dragdrop::DropHit> resolveAt(const dragdrop::Payload &payload, QPoint areaPos) override;
    void hoverChanged(const std::optional<dragdrop::DropHit> &hit) override;
    void dropped(const dragdrop::Payload &payload, const dragdrop::DropHit &hit) override;
    // The slot of the gap a drop would land in, while a payload hovers: a gap item's index, or
    // one of the gaps a row carries (gapItem gives it as an item).
    [[nodiscard]] std::optional<int> hoveredGap() const { return m_hoveredGap; }
    [[nodiscard]] qreal gapHeight(int slot) const;
    [[nodiscard]] ListItem gapItem(int slot) const;
    [[nodiscard]] std::optional<QString> draggingKey() const { return m_draggingKey; }
    // The picture a drag of the row lifts: the row as it rests, at its width (a note card not
    // laid out yet at 400 px).
    [[nodiscard]] QPixmap liftedPicture(int index) const;

signals:
    void contentHeightChanged(int height);

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Entry {
        qreal baseHeight = 0; // measured, or estimated for a row far from the view
        qreal top = 0;
        bool measured = false;
        bool estimated = false; // the estimate holds until the row is measured
        // Held apart: a list of thousands of entries, most never laid out, stays small.
        std::shared_ptr<const RowGeometry> geometry;
        RowDecor decor;
        // The row's motion in m_motionPool (its places stay put): a frame reads the motion of every
        // row below a moving one, without hashing their keys.
        RowMotion *motion = nullptr;
    };

    [[nodiscard]] qreal now() const;
    [[nodiscard]] Micros nowMicros() const;
    [[nodiscard]] bool isActiveInPanel(const ListItem &item) const;
    [[nodiscard]] RowMotion *motionFor(const QString &key);
    // The hook's decor, with the mark of the detail panel's task.
    [[nodiscard]] RowDecor decorOf(const ListItem &item) const;
    [[nodiscard]] int contentWidth() const;
    [[nodiscard]] int contentLeft() const;
    void measure(int index);
    // Rows far below the view are laid out by an estimate until they come near it.
    [[nodiscard]] qreal estimatedHeight(int index) const;
    [[nodiscard]] qreal realizeLimit() const;
    void realizeVisible();
    [[nodiscard]] qreal shownHeight(int index) const;
    // At a moment taken once for a whole pass over the list.
    [[nodiscard]] qreal shownHeight(int index, Micros now) const;
    // The shown heights of the gaps a row carries (the row's own height is between them).
    [[nodiscard]] qreal carriedAbove(int index) const;
    [[nodiscard]] qreal carriedBelow(int index) const;
    // The item whose room holds the point, a row's carried gaps included.
    [[nodiscard]] int entryAt(QPoint viewportPos) const;
    void relayoutFrom(int index);
    void relayoutAll(bool remeasure);
    void placeWidgets();
    void updateScrollRange();
    void ensureTicking();
    void updateItem(int index);
    [[nodiscard]] bool isFocusable(int index) const;
    void moveCurrent(int delta);
    void ensureVisible(int index);
    void setHover(int index, RowPart part);
    void activate(int index, Qt::KeyboardModifiers modifiers);
    void pressPart(int index, const RowHit &hit, QPoint globalPos);
    bool pressedSelectionOrNote(const ListItem &item);
    void pressNotePart(int index, const RowHit &hit);
    [[nodiscard]] QList<RowHit> partsOf(int index, const RowGeometry &geometry) const;
    // A finger's or a pen's sideways pull of a note card.
    [[nodiscard]] qreal swipeShift(int index) const;
    void paintSwipeUnder(QPainter &painter, int index, qreal width, qreal height) const;
    bool swipeMoved(QPoint pos);
    bool swipeReleased();
    [[nodiscard]] RowHandle handleOf(int index);
    [[nodiscard]] RowHit hitAt(int index, QPoint viewportPos) const;
    // The hover card of the pill under the pointer, if any.
    void hoverPill(int index, const RowHit &hit);
    void syncHeaderWidget(int index);
    void commitRename();
    void cancelRename();
    void startDrag(int index, QPoint globalPos);
    void longPressed(const QString &key);
    void dragEnded();
    [[nodiscard]] std::optional<int> gapForPoint(QPoint viewportPos) const;
    [[nodiscard]] bool gapHoldsNotes(int gap) const;

    toolkit::state::Container &m_container;
    TaskListHooks m_hooks;
    TaskRowPainter m_painter;
    mention_text::MentionPillHover *m_pillHover = nullptr;
    QList<ListItem> m_items;
    QHash<QString, int> m_indexByKey; // of m_items, made once per setItems
    std::vector<Entry> m_entries;
    // Every row has a motion, its entry points at it: a row kept by a new build keeps it (found
    // through its old entry), a row gone gives it back for a new row. No allocation per row.
    std::deque<RowMotion> m_motionPool;
    std::vector<RowMotion *> m_freeMotions;
    QHash<QString, QPointer<QWidget>> m_slots;
    QHash<QString, QPointer<QWidget>> m_headers;
    int m_maxContentWidth = 720;
    bool m_cards = false;
    WholeListDrop m_wholeDrop;
    QString m_activePanelTaskId; // the task open in the detail panel, or empty
    std::optional<QColor> m_background;
    bool m_wholeHovered = false;
    int m_topPadding = 0;
    int m_measuredWidth = -1;
    int m_hovered = -1;
    RowPart m_hoveredPart = RowPart::none;
    int m_pressed = -1;
    RowHit m_pressHit;
    QPoint m_pressPos;
    dragdrop::DragRecognizer m_dragStart; // when the pressed row's press becomes a drag
    int m_current = -1;
    bool m_focusShown = false;
    QLineEdit *m_renameEditor = nullptr;
    QString m_renameKey;
    int m_measures = 0;
    int m_paintedRows = 0;
    // A touch or pen swipe of a note card: the row's key once the pull went sideways.
    QString m_swipeKey;
    bool m_swipePointer = false; // the press came from a finger or a pen
    toolkit::time::Timer m_hold; // a finger's or a pen's long press of a note card
    bool m_longPressed = false;
    swipe::SwipeTrack m_swipe{false, false};
    QPoint m_swipeLast;
    // Drags.
    std::optional<QString> m_draggingKey;
    std::optional<int> m_hoveredGap;
    qreal m_dragHeight = 40;
    std::map<int, Tween> m_gapGrowth; // by gap slot, while a gap grows or shrinks
    toolkit::time::Timer m_ticker;
    toolkit::async::Lifetime m_lifetime;
    toolkit::state::Watch m_watch; // last
};

} // namespace task_lists
