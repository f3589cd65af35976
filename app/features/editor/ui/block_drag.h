#pragma once
// Blocks moved by their handle: the handle in the 28 px gutter of the row under the pointer (full,
// editable editors), fading in over 200 ms, with the block actions menu on a click and a drag on
// the window's drag layer on a drag; the chip the pointer carries; and the one drop receiver over
// the editor's rows, whose upper half stands for the place before a row and lower half for the
// place after it. What a drop means is the one DropCoordinator's answer; a block moves only
// within the editor it was lifted from, as one transaction.

#include "app/components/dragdrop/ui/drop_receiver.h"
#include "app/components/interaction/ui/pressable.h"
#include "app/components/overlay/ui/surface_intent.h"
#include "app/features/editor/state/block_edits.h"
#include "app/features/organize/organize_module.h"
#include "toolkit/async/lifetime.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QPointer>
#include <QVariantAnimation>

#include <memory>

class QGraphicsOpacityEffect;

namespace dragdrop {
class DragSource;
class DropIndicatorLine;
} // namespace dragdrop

namespace editor {

class BlockEditorView;
class UnifiedEditorController;

// What a dragged block carries: the coordinator's block item, the editor it was lifted from and
// the block's laid-out size.
struct BlockDragPayload {
    organize::DragPayload drag;
    std::weak_ptr<UnifiedEditorController> editor;
    std::uint64_t blockId = 0;
    QSizeF size;
};

// True while the window's drag carries a block.
extern const toolkit::state::ComputedUnit<bool> isDraggingBlockProvider;

// The block with the blocks nested in it, by id.
[[nodiscard]] organize::BlockNode blockTreeOf(const document::Node &node);
// "document:<root>.block:<parent>": the root's id and the block's parent's (the root's at the top).
[[nodiscard]] models::DropTarget blockDropTarget(const document::Document &document, const document::Path &blockPath);
// The place a resolved drop moves the block to: the row's parent followed by the index the change
// carries; none for a change that carries none.
[[nodiscard]] std::optional<document::Path> dropPlace(const organize::DropAction &change,
                                                      const document::Path &parentPath);

// The block actions menu of a block: the turn-into rows only for text kinds, then the moves,
// "Duplicate" and "Delete"; and the row marked for its current kind, if any.
[[nodiscard]] QList<overlay::MenuOption> blockActionOptions(const document::Node &block);
[[nodiscard]] std::optional<QString> blockActionSelectedKey(const document::Node &block);

// The chip under the pointer: the grip and the block's kind name in the accent.
class BlockDragChip final : public QWidget {
public:
    explicit BlockDragChip(QString label, QWidget *parent = nullptr);
    [[nodiscard]] const QString &label() const { return m_label; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
};

class BlockHandle final : public interaction::Pressable {
    Q_OBJECT
public:
    static constexpr int kSide = 28;
    static constexpr int kFadeMillis = 200;

    explicit BlockHandle(QWidget *parent = nullptr);
    // Fades in when it comes into view (at once under reduced motion).
    void appear();
    [[nodiscard]] qreal opacity() const;
    void setLifted(bool lifted); // 30 % while its block is dragged

protected:
    void paintBackground(QPainter &p) override;

private:
    QGraphicsOpacityEffect *m_fade;
    QVariantAnimation m_motion;
    bool m_lifted = false;
};

// The handle of one editor and its drop receiver.
class BlockGutter final : public QObject, public dragdrop::DropReceiver {
    Q_OBJECT
public:
    BlockGutter(BlockEditorView &view, toolkit::state::Container *container);
    ~BlockGutter() override;

    // The pointer is over the viewport at this point, or left it (none).
    void hover(std::optional<QPointF> viewportPoint);
    // After a paint, scroll or change: the handle follows its row.
    void place();
    [[nodiscard]] BlockHandle *handle() const { return m_handle; }
    [[nodiscard]] std::optional<std::uint64_t> handleBlock() const { return m_block; }
    [[nodiscard]] dragdrop::DropIndicatorLine *line() const { return m_line; }
    [[nodiscard]] std::optional<qsizetype> hoveredSlot() const { return m_hoveredSlot; }

    QCoro::Task<> showActionsMenu(std::uint64_t blockId);
    // Applies a drop resolved on this editor's rows (one transaction on the block's own editor).
    QCoro::Task<> dropBlock(organize::DropAction change, BlockDragPayload payload, document::Path parentPath);

    std::optional<dragdrop::DropHit> resolveAt(const dragdrop::Payload &payload, QPoint areaPos) override;
    void hoverChanged(const std::optional<dragdrop::DropHit> &hit) override;
    void dropped(const dragdrop::Payload &payload, const dragdrop::DropHit &hit) override;

private:
    struct Slot {
        int item = -1;
        bool upper = true;
        document::Path parentPath;
        int lineY = 0;
    };
    [[nodiscard]] bool active() const;
    [[nodiscard]] std::optional<Slot> slotAt(QPoint viewportPoint) const;
    void showHandleFor(std::uint64_t blockId);

    BlockEditorView &m_view;
    toolkit::state::Container *m_container;
    BlockHandle *m_handle = nullptr;
    BlockDragChip *m_chip = nullptr;
    dragdrop::DragSource *m_source = nullptr;
    dragdrop::DropIndicatorLine *m_line = nullptr;
    std::optional<std::uint64_t> m_block;
    std::optional<qsizetype> m_hoveredSlot;
    std::optional<Slot> m_lastSlot;
    struct Siblings {
        std::uint64_t parentId = 0;
        std::uint64_t revision = 0;
        QStringList ids;
    };
    std::optional<Siblings> m_siblings;
    toolkit::async::Lifetime m_lifetime; // last
};

} // namespace editor
