#pragma once
// The sidebar's scrolling list, painted: one scroll area lays out the rows of `sidebarRows`
// (destinations, section headers, favourites, filters, the areas tree with its drop slots) and
// draws only those in view; a hover repaints the rows it leaves and enters, nothing else. The
// section bodies fold over 200 ms (at once when the configuration brings the change). Rows carry
// their hover buttons, menus (secondary click, or a 500 ms press without moving), drag handles
// for the tree, and take dropped tasks and tree rows. What a choice does is the owner's, through
// the hooks.

#include "app/components/dragdrop/ui/drop_receiver.h"
#include "app/features/sidebar/state/sidebar_rows.h"
#include "toolkit/state/container.h"
#include "toolkit/time/clock.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QVariantAnimation;

namespace sidebar {

// What a dragged tree row carries: only slots of its level take it, and a project also goes
// into another area or out of every area.
struct TreeDragPayload {
    TreeLevel level = TreeLevel::area;
    QString id;
    QString name;
    std::optional<QString> color;
    std::optional<QString> areaId; // a project's; none in "No area"
};

// The parts of a row a press can land on.
enum class RowPart { none, row, handle, chevron, addButton, removeFavorite, filterMore, createFilter, retry, tagMore,
                     manageTags };

struct SidebarListHooks {
    std::function<void(const SidebarRow &)> open;
    // A secondary click, a long press or the menu key; global point.
    std::function<void(const SidebarRow &, QPoint)> menu;
    // The filter row's "more" button; the global lower left corner of the row.
    std::function<void(const SidebarRow &, QPoint)> filterMenu;
    std::function<void(const SidebarRow &)> toggleNode;
    std::function<void(SidebarSection, bool collapsed)> toggleSection;
    std::function<void(const SidebarRow &)> add; // "Add project", "Add sub-project"
    std::function<void(const SidebarRow &)> removeFavorite;
    std::function<void()> createFilter;
    // A tag row's actions button; the global lower left corner of the row (the origin before
    // the row is laid out).
    std::function<void(const SidebarRow &, QPoint)> tagMenu;
    std::function<void()> manageTags;
    std::function<void()> addArea;
    std::function<void()> retryAreas;
    // A tree row dropped on a slot of its level: the siblings' new order.
    std::function<void(const SidebarRow &slot, const TreeDragPayload &, const QStringList &order)> treeDrop;
    // A project dropped into another area or out of every area: the coordinator's move
    // (organize::DropAction), on the area's row, a slot among its projects or "No area".
    std::function<void(const SidebarRow &, const TreeDragPayload &, const organize::DropAction &)> projectMove;
    // A task dropped on a row: the coordinator's change (organize::DropAction).
    std::function<void(const SidebarRow &, const dragdrop::Payload &, const dragdrop::Change &)> taskDrop;
};

class SidebarList final : public QAbstractScrollArea, public dragdrop::DropReceiver {
    Q_OBJECT
public:
    static constexpr int kSide = 8;
    static constexpr int kDestinationHeight = 34;
    static constexpr int kTreeHeight = 30;
    static constexpr int kHeaderHeight = 30;
    static constexpr int kSlotHeight = 8;
    static constexpr int kHandleWidth = 16;
    static constexpr int kHandleOut = 9;
    static constexpr std::chrono::milliseconds kLongPress{500};
    static constexpr std::chrono::milliseconds kRevealDuration{200};
    static constexpr std::chrono::milliseconds kPlaceholderDelay{150};
    static constexpr std::chrono::milliseconds kTagFade{150};

    explicit SidebarList(toolkit::state::Container &container, QWidget *parent = nullptr);
    ~SidebarList() override;

    void setHooks(SidebarListHooks hooks) { m_hooks = std::move(hooks); }
    // Lays out again only what changed; rows keep their hover by key.
    void setRows(QList<SidebarRow> rows);
    // Only the numbers changed: the rows take them in place and those that changed repaint.
    void updateCounts(const SidebarInputs &inputs);
    [[nodiscard]] const QList<SidebarRow> &rows() const { return m_rows; }

    // Geometry in viewport coordinates at the current scroll position.
    [[nodiscard]] int indexOfKey(const QString &key) const;
    [[nodiscard]] QRect rowRect(int index) const;
    [[nodiscard]] QRect partRect(int index, RowPart part) const;
    [[nodiscard]] int rowAt(QPoint viewportPos) const;
    [[nodiscard]] RowPart partAt(int index, QPoint viewportPos) const;
    [[nodiscard]] int contentHeight() const { return m_contentHeight; }
    [[nodiscard]] int hoveredRow() const { return m_hovered; }
    [[nodiscard]] std::optional<int> dropRow() const { return m_dropRow; }
    // How open a section's body is now, 0 ... 1.
    [[nodiscard]] qreal reveal(SidebarSection section) const;
    [[nodiscard]] bool isSectionOpen(SidebarSection section) const;
    [[nodiscard]] int paintedRowCount() const { return m_paintedRows; }
    [[nodiscard]] bool placeholderShown() const { return m_placeholderShown; }
    // How far a tag row has turned from its count to its actions button, 0 ... 1.
    [[nodiscard]] qreal tagActionsShown(const QString &key) const { return m_tagFade.value(key, 0.0); }

    // What a press on the part does (the accessible press and the tests).
    void pressPart(int index, RowPart part);

    std::optional<dragdrop::DropHit> resolveAt(const dragdrop::Payload &payload, QPoint areaPos) override;
    void hoverChanged(const std::optional<dragdrop::DropHit> &hit) override;
    void dropped(const dragdrop::Payload &payload, const dragdrop::DropHit &hit) override;

    QSize sizeHint() const override { return {260, 400}; }

protected:
    bool viewportEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Slot {
        int top = 0;     // in content coordinates
        int height = 0;
        // The visible part of the section body the row is in (the whole row outside bodies).
        int clipTop = 0;
        int clipBottom = 0;
    };

    void relayout();
    void updateScrollBar();
    void setHovered(int index, RowPart part);
    void repaintRow(int index);
    void startReveal(SidebarSection section, bool open);
    void startTagFade(int index, bool in);
    void followConfiguredSections();
    void beginTreeDrag(int index, QPoint viewportPos);
    [[nodiscard]] std::optional<dragdrop::DropHit> resolveProjectAt(const TreeDragPayload &project, QPoint areaPos);
    // The slot a tree row is dropped on: the one under the point, or the next within half a row.
    [[nodiscard]] int slotNear(QPoint areaPos) const;
    void mousePress(QMouseEvent *event);
    void mouseMove(QMouseEvent *event);
    void mouseRelease(QMouseEvent *event);
    void showToolTipAt(QPoint viewportPos, QPoint globalPos);
    void schedulePlaceholder();
    [[nodiscard]] int heightOf(const SidebarRow &row) const;
    [[nodiscard]] bool isHiddenBody(int index) const;
    [[nodiscard]] QRect boxOf(int index) const;
    [[nodiscard]] int firstVisible(int top) const;

    toolkit::state::Container &m_container;
    SidebarListHooks m_hooks;
    QList<SidebarRow> m_rows;
    std::vector<Slot> m_slots;
    int m_contentHeight = 0;
    int m_hovered = -1;
    RowPart m_hoveredPart = RowPart::none;
    int m_current = -1;
    int m_pressed = -1;
    RowPart m_pressedPart = RowPart::none;
    QPoint m_pressPos;
    bool m_longPressed = false;
    std::optional<int> m_dropRow;
    std::optional<int> m_activeSlot;
    QString m_draggingKey;
    int m_paintedRows = 0;
    bool m_placeholderShown = false;
    // The user's own fold state of each section, and how far each body is open.
    QHash<int, bool> m_open;
    QHash<int, qreal> m_reveal;
    QHash<int, QVariantAnimation *> m_reveals;
    // A tag row's count and actions button cross-fade by the row's key.
    QHash<QString, qreal> m_tagFade;
    QHash<QString, QVariantAnimation *> m_tagFades;
    toolkit::time::Timer m_hold;
    toolkit::time::Timer m_placeholder;
    toolkit::state::Subscription m_dragEnd;
};

} // namespace sidebar
