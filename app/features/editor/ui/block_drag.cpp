/*
 * Lets the blocks of the editor be moved and changed through one handle in the gutter beside them.
 * Hovering a row brings the handle there; a tap on it opens a menu whose choice becomes a
 * transaction, and a drag carries a payload describing the block. The gutter also receives the
 * drop: a pointer position becomes a slot, the slot a drop action, and the action a path to move
 * the block to. The handled block is remembered by id and looked up again at each step, because
 * its position can change in between. Work that waits holds a guard that the destructor ends.
 */
#include "app/features/editor/ui/block_drag.h"

#include "app/components/dragdrop/state/drag_session.h"
#include "app/components/dragdrop/ui/drag_layer.h"
#include "app/components/dragdrop/ui/drag_source.h"
#include "app/components/dragdrop/ui/drop_indicator_line.h"
#include "app/components/feedback/ui/error_snackbar.h"
#include "app/components/icons/ui/icons.h"
#include "app/components/interaction/state/haptics.h"
#include "app/components/lifecycle/ui/motion_rules.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/components/theme/ui/text_block.h"
#include "app/features/editor/state/block_drop.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/block_frames.h"
#include "app/features/editor/ui/note_editor_view.h"
#include "app/features/organize/organize_module.h"
#include "toolkit/async/detached.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>

#include <stdexcept>

namespace editor {

using document::Node;
using document::Path;

namespace {

constexpr char32_t kGrip = 0xE207;
constexpr qreal kGutter = 28;

// The result is a single UTF-16 unit, so a code point of 0 or one above 0xFFFF gives a null
// character instead of a wrong glyph.
QChar menuGlyph(const QString &name)
{
    const char32_t point = icons::fontCodePoint(name);
    return point > 0 && point < 0x10000 ? QChar(char16_t(point)) : QChar();
}

// The search begins with the widget itself and gives null when no note editor encloses it.
NoteEditorView *noteHostOf(QWidget *widget)
{
    for (QWidget *at = widget; at; at = at->parentWidget())
        if (auto *view = qobject_cast<NoteEditorView *>(at))
            return view;
    return nullptr;
}

} // namespace

// Other kinds of payload pass through the same drag session, so the type of the payload decides
// and not the session alone.
const toolkit::state::ComputedUnit<bool> isDraggingBlockProvider{
    QStringLiteral("isDraggingBlockProvider"), toolkit::state::Life::Dropped, [](toolkit::state::Ref ref) {
        const auto &session = ref.watch(dragdrop::dragSessionProvider);
        return session && session->payloadAs<BlockDragPayload>() != nullptr;
    }};

// Copies only the ids of the block and everything nested in it, as decimal strings. Later changes
// to the document do not reach this tree.
organize::BlockNode blockTreeOf(const Node &node)
{
    organize::BlockNode tree{QString::number(node.id), {}};
    for (const auto &child : node.children)
        tree.children.push_back(blockTreeOf(*child));
    return tree;
}

// The parent's path is the block's without its last index: for {2, 0} it is the block at {2}, and
// for {2} the page. A parent that cannot be found falls back to the page.
models::DropTarget blockDropTarget(const document::Document &document, const Path &blockPath)
{
    const Node &page = document.page();
    const Node *parent = blockPath.size() > 1 ? document.nodeAt(Path(blockPath.begin(), blockPath.end() - 1)) : &page;
    return models::DropTarget::DocumentBlock{QString::number(page.id), QString::number(parent ? parent->id : page.id)};
}

// Only a reorder or a move into a parent names an index; any other action gives no place. Index 3
// under the parent {1} gives {1, 3}.
std::optional<Path> dropPlace(const organize::DropAction &change, const Path &parentPath)
{
    std::optional<qsizetype> index;
    if (const auto *reorder = change.as<organize::DropAction::Reorder>())
        index = reorder->index;
    else if (const auto *into = change.as<organize::DropAction::MoveInto>())
        index = into->index;
    if (!index)
        return std::nullopt;
    Path place = parentPath;
    place.push_back(int(*index));
    return place;
}

// The "turn into" entries come first and only for a type that allows them. The keys made here are
// read back by blockActionOfKey in showActionsMenu.
QList<overlay::MenuOption> blockActionOptions(const Node &block)
{
    QList<overlay::MenuOption> options;
    if (canTurnInto(block.type))
        for (const TextBlockInfo &info : editorTextBlocks())
            options.push_back({blockActionKey(turnIntoActionFor(info.kind)), menuGlyph(info.iconName), info.label});
    options.push_back({blockActionKey(BlockAction::moveUp), menuGlyph(QStringLiteral("arrow_upward")), QStringLiteral("Move up")});
    options.push_back(
        {blockActionKey(BlockAction::moveDown), menuGlyph(QStringLiteral("arrow_downward")), QStringLiteral("Move down")});
    options.push_back({blockActionKey(BlockAction::duplicate), menuGlyph(QStringLiteral("content_copy")),
                       QStringLiteral("Duplicate")});
    options.push_back(
        {blockActionKey(BlockAction::remove), menuGlyph(QStringLiteral("delete_outline")), QStringLiteral("Delete"), true});
    return options;
}

std::optional<QString> blockActionSelectedKey(const Node &block)
{
    const auto kind = currentTurnIntoKind(block);
    return kind ? std::optional<QString>(blockActionKey(turnIntoActionFor(*kind))) : std::nullopt;
}

// ---- chip and handle ----

BlockDragChip::BlockDragChip(QString label, QWidget *parent) : QWidget(parent), m_label(std::move(label))
{
    resize(sizeHint());
}

QSize BlockDragChip::sizeHint() const
{
    const theme::TextBlock text(m_label, theme::TextStyle{12, 500, 0.5, 1.33, {}}, 1e6, 1, false);
    // The fixed part is 8 px padding, 14 px grip, 4 px gap and 8 px padding. The painting relies
    // on the same sum: it takes 34 px off the width and starts the text at 8 + 14 + 4 = 26.
    return {int(std::ceil(text.size().width())) + 8 + 14 + 4 + 8, 24};
}

void BlockDragChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(atOpacity(kEditorAccent, 0.30), 1));
    p.setBrush(atOpacity(kEditorAccent, 0.15));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    const QPixmap grip = icons::pixmap(kGrip, 14, kEditorAccent, devicePixelRatioF());
    p.drawPixmap(QRectF(8, (height() - 14) / 2.0, 14, 14), grip, QRectF(grip.rect()));
    const theme::TextBlock text(m_label, theme::TextStyle{12, 500, 0.5, 1.33, kEditorAccent}, width() - 34, 1, true);
    text.draw(p, QPointF(26, (height() - text.size().height()) / 2), width() - 34, Qt::AlignLeft);
}

BlockHandle::BlockHandle(QWidget *parent) : interaction::Pressable(nullptr, parent), m_fade(new QGraphicsOpacityEffect(this))
{
    setFixedSize(kSide, kSide);
    setMinimumTarget(kSide);
    setCornerRadius(6);
    setCursor(Qt::OpenHandCursor);
    setLabel(QStringLiteral("Block actions"));
    setTooltipText(QStringLiteral("Click for actions, drag to move"));
    m_fade->setOpacity(0);
    setGraphicsEffect(m_fade);
    m_motion.setStartValue(0.0);
    m_motion.setEndValue(1.0);
    m_motion.setDuration(kFadeMillis);
    m_motion.setEasingCurve(QEasingCurve::BezierSpline);
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.2, 0.8), QPointF(0.2, 1.0), QPointF(1, 1));
    m_motion.setEasingCurve(curve);
    // The fade and the lifted state share one opacity effect, and the lifted state wins: a fade
    // still running must not brighten the handle of a block being dragged.
    connect(&m_motion, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_fade->setOpacity(m_lifted ? 0.3 : value.toReal());
    });
}

void BlockHandle::appear()
{
    m_motion.stop();
    m_fade->setOpacity(0);
    lifecycle::playOrSettle(m_motion);
    // The motion may have been settled instead of played. The opacity was set to 0 just above, so
    // the final value is set here in case no animation is left to bring it.
    if (m_motion.state() != QAbstractAnimation::Running)
        m_fade->setOpacity(m_lifted ? 0.3 : 1.0);
}

qreal BlockHandle::opacity() const
{
    return m_fade->opacity();
}

void BlockHandle::setLifted(bool lifted)
{
    if (m_lifted == lifted)
        return;
    m_lifted = lifted;
    // A handle put down during its fade returns to the value the fade has reached, say 0.6, and
    // goes on from there; with no fade running it is fully opaque.
    m_fade->setOpacity(lifted ? 0.3 : m_motion.state() == QAbstractAnimation::Running ? m_motion.currentValue().toReal() : 1.0);
}

void BlockHandle::paintBackground(QPainter &p)
{
    // The base class paints first, so that its background lies under the grip.
    interaction::Pressable::paintBackground(p);
    const QPixmap grip = icons::pixmap(kGrip, 16, theme::appColorsOf(this).textFaint, devicePixelRatioF());
    p.drawPixmap(QRectF((width() - 16) / 2.0, (height() - 16) / 2.0, 16, 16), grip, QRectF(grip.rect()));
}

// ---- gutter ----

BlockGutter::BlockGutter(BlockEditorView &view, toolkit::state::Container *container)
    : QObject(&view), DropReceiver(view.viewport()), m_view(view), m_container(container)
{
    // As a child of the viewport the line shares the coordinates of the block boxes, and the
    // viewport deletes it.
    m_line = new dragdrop::DropIndicatorLine(Qt::Horizontal, 0, view.viewport());
}

BlockGutter::~BlockGutter()
{
    // The menu and the drop can still be waiting when the gutter goes. Ending the lifetime makes
    // their guards fail, so they return before touching members.
    m_lifetime.end();
}

bool BlockGutter::active() const
{
    // hover asks this before it calls showHandleFor, which dereferences the container when it
    // first makes the handle.
    return m_container && m_view.mode() == EditorMode::full && !m_view.isReadOnly();
}

void BlockGutter::hover(std::optional<QPointF> point)
{
    if (!active())
        return;
    if (auto *layer = dragdrop::DragLayer::of(&m_view); layer && layer->isDragging())
        return; // the lifted block's handle stays where it was
    if (!point) {
        // The handle lies over the viewport, so moving onto it can end the hover of the text
        // below. Hiding it then would take it away just before it could be pressed.
        if (m_handle && !m_handle->underMouse()) {
            m_handle->hide();
            m_block.reset();
        }
        return;
    }
    const int index = m_view.itemAt(*point);
    const Node *node = m_view.itemNode(index);
    const auto box = node ? m_view.blockBox(m_view.itemPath(index)) : std::nullopt;
    // The row: the gutter and the block.
    if (!box || point->x() < box->left() - kGutter || point->x() > box->right()) {
        if (m_handle && !m_handle->underMouse()) {
            m_handle->hide();
            m_block.reset();
        }
        return;
    }
    // Nothing happens while the pointer stays on the same block; otherwise each move would start
    // the fade again from 0.
    if (m_block != node->id)
        showHandleFor(node->id);
}

void BlockGutter::showHandleFor(std::uint64_t blockId)
{
    m_block = blockId;
    // The handle is made at the first hover and reused for later blocks. Its callbacks therefore
    // read m_block when they run, and do not capture the id of the block they were made for.
    if (!m_handle) {
        m_handle = new BlockHandle(m_view.viewport());
        m_handle->setOnTap([this] {
            if (m_block)
                toolkit::async::runDetached(showActionsMenu(*m_block), QStringLiteral("block actions"));
        });
        m_handle->setCursor(Qt::OpenHandCursor); // a tap target that also drags
        m_source = new dragdrop::DragSource(m_handle, *m_container, [this](QPoint) -> std::optional<dragdrop::DragStart> {
            if (!m_block)
                return std::nullopt;
            const int index = m_view.itemIndexOfId(*m_block);
            const Node *node = m_view.itemNode(index);
            // The block may be gone by the time the drag begins; returning none refuses the drag.
            if (!node)
                return std::nullopt;
            interaction::haptics::selectionClick();
            const auto box = m_view.blockBox(m_view.itemPath(index));
            BlockDragPayload payload;
            payload.drag = organize::DragPayload::ofBlock(
                QString::number(m_view.controller()->state().document().page().id), blockTreeOf(*node));
            // The payload does not keep the editor alive: the drop has to lock this reference and
            // finds nothing if the editor has been closed.
            payload.editor = m_view.controllerShared();
            payload.blockId = node->id;
            payload.size = box ? box->size() : QSizeF(0, 28);
            delete m_chip;
            m_chip = new BlockDragChip(blockKindLabel(node->type), &m_view);
            m_chip->hide();
            m_handle->setLifted(true);
            return dragdrop::DragStart{std::any(std::move(payload)), m_chip, {}, 6, QPoint(11, m_chip->height() / 2)};
        });
    }
    place();
    m_handle->show();
    m_handle->raise();
    m_handle->appear();
}

void BlockGutter::place()
{
    if (!m_handle)
        return;
    auto *layer = dragdrop::DragLayer::of(&m_view);
    // The lifted look follows the drag layer, so placing the handle again during a drag keeps it
    // dimmed.
    m_handle->setLifted(layer && layer->isDragging());
    const int index = m_block ? m_view.itemIndexOfId(*m_block) : -1;
    const auto box = index >= 0 ? m_view.blockBox(m_view.itemPath(index)) : std::nullopt;
    if (!box || !active()) {
        m_handle->hide();
        return;
    }
    // Centres the handle in the block's first 40 px, or in the whole block when it is shorter, so
    // that beside a long paragraph it stays near the first line. The lower bound of 0 keeps it
    // from starting above a block that is lower than the handle.
    const qreal top = box->top() + std::max<qreal>(0, (std::min<qreal>(box->height(), 40) - BlockHandle::kSide) / 2);
    m_handle->move(int(box->left() - kGutter), int(top));
}

QCoro::Task<> BlockGutter::showActionsMenu(std::uint64_t blockId)
{
    const auto guard = m_lifetime.guard();
    const int index = m_view.itemIndexOfId(blockId);
    const Node *node = m_view.itemNode(index);
    if (!node || !m_handle)
        co_return;
    // Everything needed from the node is read before the wait. The pointer is not used afterwards,
    // since the document may change while the menu is open.
    const QList<overlay::MenuOption> options = blockActionOptions(*node);
    const std::optional<QString> selected = blockActionSelectedKey(*node);
    QWidget *window = m_handle->window();
    const QRectF anchor(QRectF(m_handle->mapTo(window, QPoint(0, 0)), QSizeF(m_handle->size())));
    std::optional<QString> key;
    {
        // The hold covers only the time the menu is open; the braces end it before the edit is
        // applied.
        KeepEditorFocus hold(noteHostOf(&m_view));
        key = co_await overlay::showAnchoredMenu(anchor, &m_view, options, selected);
        if (!guard)
            co_return;
    }
    const auto action = key ? blockActionOfKey(*key) : std::nullopt;
    // Looks the block up by id again, as it may have moved or been deleted meanwhile. A block that
    // is gone gives a negative index and the choice is dropped.
    const int now = m_view.itemIndexOfId(blockId);
    if (!action || now < 0)
        co_return;
    interaction::haptics::selectionClick();
    if (auto transaction = blockActionTransaction(*action, m_view.controller()->state().document(), m_view.itemPath(now)))
        m_view.applyToolEdit(std::move(*transaction));
}

std::optional<BlockGutter::Slot> BlockGutter::slotAt(QPoint point) const
{
    const int index = m_view.itemAt(QPointF(point));
    const Node *node = m_view.itemNode(index);
    if (!node)
        return std::nullopt;
    const Path &path = m_view.itemPath(index);
    const auto box = m_view.blockBox(path);
    if (!box)
        return std::nullopt;
    Slot slot;
    slot.item = index;
    // The half of the block under the pointer picks the gap. With a box from 100 to 140, y = 110
    // puts the line at 100 and y = 130 puts it at 140; the exact middle, 120, counts as the lower
    // half.
    slot.upper = point.y() < box->center().y();
    slot.parentPath = Path(path.begin(), path.end() - 1);
    slot.lineY = int(std::lround(slot.upper ? box->top() : box->bottom()));
    return slot;
}

std::optional<dragdrop::DropHit> BlockGutter::resolveAt(const dragdrop::Payload &payload, QPoint areaPos)
{
    const auto *block = std::any_cast<BlockDragPayload>(&payload);
    if (!block || !active())
        return std::nullopt;
    const auto slot = slotAt(areaPos);
    if (!slot)
        return std::nullopt;
    const document::Document &document = m_view.controller()->state().document();
    const Path &path = m_view.itemPath(slot->item);
    const Node *parent = slot->parentPath.empty() ? &document.page() : document.nodeAt(slot->parentPath);
    if (!parent)
        return std::nullopt;
    // A pointer move over a long list asks again for the same siblings: kept per revision.
    if (!m_siblings || m_siblings->parentId != parent->id || m_siblings->revision != parent->revision) {
        // The list is reused while the parent's id and revision stay the same, so a change to the
        // children must come with a new revision, or the drop would be resolved against old
        // siblings.
        QStringList fresh;
        fresh.reserve(qsizetype(parent->children.size()));
        for (const auto &child : parent->children)
            fresh.push_back(QString::number(child->id));
        m_siblings = Siblings{parent->id, parent->revision, std::move(fresh)};
    }
    const QStringList &ids = m_siblings->ids;
    const models::DropTarget target = blockDropTarget(document, path);
    // Counts gaps among the siblings, not blocks: for the block at index 2 the upper half gives 2
    // and the lower half 3.
    const qsizetype position = path.back() + (slot->upper ? 0 : 1);
    const auto change = organize::DropCoordinator::resolveTaskDrop(
        block->drag, organize::TargetSite{target, position, organize::toString(target), ids});
    if (!change)
        return std::nullopt;
    // Kept for hoverChanged, which needs the item and the line's height to draw; the hit itself
    // carries only a number.
    m_lastSlot = slot;
    // Packs the item and the half into one number: item 5 gives 10 for its upper half and 11 for
    // its lower. dropped() gets the item back by dividing by 2, so both places must keep to this
    // form.
    return dragdrop::DropHit{qsizetype(slot->item) * 2 + (slot->upper ? 0 : 1), dragdrop::Change(*change)};
}

void BlockGutter::hoverChanged(const std::optional<dragdrop::DropHit> &hit)
{
    if (!hit || !m_lastSlot) {
        m_hoveredSlot.reset();
        m_line->setShown(false);
        return;
    }
    m_hoveredSlot = hit->slot;
    const auto box = m_view.blockBox(m_view.itemPath(m_lastSlot->item));
    // The line reaches past the block by the inset on both sides and is centred on the gap's
    // height. Without a box it spans the viewport.
    const int left = box ? int(box->left()) - dragdrop::DropIndicatorLine::kInset : 0;
    const int width = box ? int(box->width()) + 2 * dragdrop::DropIndicatorLine::kInset : m_view.viewport()->width();
    m_line->setGeometry(left, m_lastSlot->lineY - dragdrop::DropIndicatorLine::kThickness / 2, width,
                        dragdrop::DropIndicatorLine::kThickness);
    m_line->setShown(true);
    m_line->raise();
}

void BlockGutter::dropped(const dragdrop::Payload &payload, const dragdrop::DropHit &hit)
{
    // Takes the line away first, so that it is gone even when one of the checks below ends the
    // drop.
    hoverChanged(std::nullopt);
    if (m_handle)
        m_handle->setLifted(false);
    const auto *block = std::any_cast<BlockDragPayload>(&payload);
    const auto *change = std::any_cast<organize::DropAction>(&hit.change);
    const int item = int(hit.slot / 2);
    if (!block || !change || !m_view.itemNode(item) || !m_container)
        return;
    const Path &path = m_view.itemPath(item);
    Path parentPath(path.begin(), path.end() - 1);
    toolkit::async::runDetached(feedback::ErrorSnackbar::guard(&m_view, *m_container,
                                                               [this, change = *change, payload = *block,
                                                                parentPath]() -> QCoro::Task<> {
                                                                   // The lambda only starts dropBlock, which takes its
                                                                   // arguments by value. They then live in the
                                                                   // coroutine's own frame, so they outlast this call
                                                                   // and the references passed to it.
                                                                   return dropBlock(change, payload, parentPath);
                                                               }),
                                QStringLiteral("block drop"));
}

QCoro::Task<> BlockGutter::dropBlock(organize::DropAction change, BlockDragPayload payload, Path parentPath)
{
    const auto guard = m_lifetime.guard();
    co_await onBlockDropped(
        std::move(change),
        [this, guard, payload, parentPath](organize::DropAction resolved) -> QCoro::Task<> {
            // A block moves only within the editor it was lifted from.
            const auto editor = payload.editor.lock();
            // The controller is compared as well as locked: the source editor may still be open
            // while this view shows another one. In either case the drop ends quietly.
            if (!guard || !editor || editor.get() != m_view.controller())
                co_return;
            const auto place = dropPlace(resolved, parentPath);
            // The source position is looked up now and not taken from the time of lifting, because
            // an edit during the drag may have shifted the block.
            const int from = m_view.itemIndexOfId(payload.blockId);
            if (!place)
                co_return;
            // A block that has vanished is reported as an error, unlike the quiet returns above;
            // dropped() runs this work under ErrorSnackbar::guard.
            if (from < 0)
                throw std::runtime_error("the dragged block is no longer in the note");
            editor->apply(document::moveBlockTo(editor->state().document(), m_view.itemPath(from), *place));
        },
        [] { interaction::haptics::impact(interaction::haptics::Feedback::mediumImpact); });
    if (!guard)
        co_return;
}

} // namespace editor
