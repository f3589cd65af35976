/*
 * Connects the editor view to what its blocks offer beyond text: frames, clickable parts, label
 * fields, copy buttons, pickers and image handling. A pointer position is turned into an item,
 * then a part, then an action; edits go back to the view as transactions through `updateBlock`.
 * Blocks are remembered by id and their path is looked up at each use, because paths shift as the
 * document changes. `frameInputs` feeds painting, measuring and hit testing alike, so what is
 * drawn and what is clicked agree. After a document change, `documentChanged` refreshes the
 * contents entries before hosted widgets are placed again.
 */
#include "app/features/editor/ui/block_tools.h"

#include "app/components/editor_overlays/ui/code_block_frame.h"
#include "app/core/services/system_clipboard.h"
#include "app/components/icons/state/selectable_icons.h"
#include "app/components/overlay/ui/adaptive_surface.h"
#include "app/components/theme/ui/app_colors.h"
#include "app/features/editor/state/unified_editor_controller.h"
#include "app/features/editor/ui/block_dialogs.h"
#include "app/features/editor/ui/block_drag.h"
#include "app/features/editor/ui/block_editor_view.h"
#include "app/features/editor/ui/editor_slash_menu.h"
#include "app/features/editor/ui/image_blocks.h"
#include "app/features/editor/ui/note_editor_view.h"

#include "toolkit/async/detached.h"
#include "toolkit/log/log.h"

#include <QLineEdit>
#include <QScrollBar>

namespace editor {

using document::Json;
using document::Node;
using document::Path;

namespace {

// Walks up from the widget itself through its parents; null when no note view encloses it.
NoteEditorView *noteViewOf(QWidget *widget)
{
    for (QWidget *at = widget; at; at = at->parentWidget())
        if (auto *view = qobject_cast<NoteEditorView *>(at))
            return view;
    return nullptr;
}

// Goes through double, so 3 and 3.0 both read as 3 and 3.7 is cut to 3. A 32-bit colour fits a
// double exactly. Data that is not an object, an absent key and a value that is not a number all
// give none.
std::optional<qint64> integerOf(const Json &data, const char *key)
{
    const Json *value = data.is_object() ? toolkit::json::member(data, key) : nullptr;
    if (!value || !value->is_number())
        return std::nullopt;
    return qint64(value->get<double>());
}

} // namespace

// The view is the QObject parent, so Qt deletes this along with the view it refers to.
BlockTools::BlockTools(BlockEditorView &view) : QObject(&view), m_view(view), m_slash(new EditorSlashMenu(view)),
      m_gutter(new BlockGutter(view, view.container())), m_images(new ImageBlocks(view))
{
    // Seeded here so that the first `documentChanged` compares against real entries and reloads
    // contents blocks only if the headings differ.
    m_toc = collectTocEntries(m_view.controller()->state().document());
}

BlockTools::~BlockTools() = default;

// An entry in the map is not enough: it stays after its timer has run out, so only a running timer
// counts.
bool BlockTools::isCopied(std::uint64_t blockId) const
{
    const auto found = m_copied.find(blockId);
    return found != m_copied.end() && found->second.isActive();
}

// The result points at `m_toc` rather than copying it, so use it at once and don't keep it beyond
// this object's life.
FrameInputs BlockTools::frameInputs(const Node &node) const
{
    FrameInputs inputs;
    inputs.editable = !m_view.isReadOnly();
    inputs.copied = node.type == "code" && isCopied(node.id);
    // Both conditions matter: `m_editing` is set before the field starts, and the painted label
    // must stay until the field covers it.
    if (m_editing && m_editing->first == node.id && m_label.isEditing())
        inputs.editing = m_editing->second;
    inputs.toc = &m_toc;
    // -1 for every block but the hovered one, so two contents blocks don't both highlight the same
    // row.
    inputs.hoveredRow = m_hoveredRow.first == node.id ? m_hoveredRow.second : -1;
    return inputs;
}

// None when the view has no item for that id, which is how the rest of the class learns that a
// block is gone.
std::optional<Path> BlockTools::pathOf(std::uint64_t blockId) const
{
    const int index = m_view.itemIndexOfId(blockId);
    if (index < 0)
        return std::nullopt;
    return m_view.itemPath(index);
}

// Null for a missing block and for a read-only view, so callers need one check. The pointer is
// into the current document: copy what a dialog needs before it opens.
const Node *BlockTools::editableNode(std::uint64_t blockId) const
{
    const auto path = pathOf(blockId);
    return path && !m_view.isReadOnly() ? m_view.controller()->state().document().nodeAt(*path) : nullptr;
}

// Writes `blockId` only on a hit. The first matching part wins, and the returned rectangle stays
// relative to the box.
std::optional<PartHit> BlockTools::partAt(QPointF point, std::uint64_t *blockId) const
{
    const int index = m_view.itemAt(point);
    if (index < 0)
        return std::nullopt;
    const Node *node = m_view.itemNode(index);
    if (!node || !hasBlockFrame(node->type))
        return std::nullopt;
    const auto box = m_view.blockBox(m_view.itemPath(index));
    if (!box)
        return std::nullopt;
    // Part rectangles start at the box's corner while the point is in the view: with a box at (40,
    // 200), a part at (12, 8) is hit from (52, 208). The copy part is skipped because a real
    // button sits there and takes its own clicks.
    for (const PartHit &part : blockFrameParts(*node, *box, frameInputs(*node)))
        if (part.part != BlockPart::codeCopy && part.rect.translated(box->topLeft()).contains(point)) {
            *blockId = node->id;
            return part;
        }
    return std::nullopt;
}

// The counterpart of `partAt`: finds a known part and gives its rectangle in the view's
// coordinates, for placing widgets.
std::optional<QRect> BlockTools::partRectOf(std::uint64_t blockId, BlockPart part) const
{
    const auto path = pathOf(blockId);
    const auto box = path ? m_view.blockBox(*path) : std::nullopt;
    const Node *node = path ? m_view.controller()->state().document().nodeAt(*path) : nullptr;
    if (!box || !node)
        return std::nullopt;
    for (const PartHit &hit : blockFrameParts(*node, *box, frameInputs(*node)))
        if (hit.part == part)
            return hit.rect.translated(box->topLeft()).toAlignedRect();
    return std::nullopt;
}

// Only images depend on the width here. None means the block's height comes from its text.
std::optional<qreal> BlockTools::boxHeight(const Node &node, qreal width)
{
    if (node.type == "image")
        return m_images->height(node, width);
    return frameBoxHeight(node, frameInputs(node));
}

void BlockTools::paintFrame(QPainter &p, const QRectF &box, const Node &node, const theme::AppColors &colors)
{
    if (node.type == "image")
        m_images->paint(p, box, node, colors);
    else
        paintBlockFrame(p, box, node, colors, frameInputs(node));
}

bool BlockTools::pointerMoved(QPoint global)
{
    return m_images->move(global);
}

bool BlockTools::pointerReleased()
{
    return m_images->release();
}

// True means the click was used up. Images are tried first, since they handle their own presses
// and have no parts in `partAt`.
bool BlockTools::press(QPointF point)
{
    if (const int index = m_view.itemAt(point); index >= 0 && m_view.itemNode(index)->type == "image")
        if (const auto box = m_view.blockBox(m_view.itemPath(index)))
            return m_images->press(m_view.itemNode(index)->id, *box, point, m_view.viewport()->mapToGlobal(point.toPoint()));
    std::uint64_t id = 0;
    const auto part = partAt(point, &id);
    if (!part)
        return false;
    switch (part->part) {
    case BlockPart::calloutIcon:
    case BlockPart::calloutHeader: showCalloutPicker(id); return true;
    case BlockPart::codeLabel:
    case BlockPart::cardLabel:
    case BlockPart::cardExample: startLabelEditor(id, part->part); return true;
    case BlockPart::cardIcon: showCardDialog(id); return true;
    case BlockPart::tocRow:
        if (part->row < int(m_toc.size()))
            scrollToHeading(m_toc[std::size_t(part->row)].blockId);
        // Used up even when the row is past the end of the current entries; there is just nothing
        // to scroll to.
        return true;
    default: return false;
    }
}

// Gives the cursor for the point, or none to leave the choice to the caller. The gutter hears of
// every move, before images can return early.
std::optional<Qt::CursorShape> BlockTools::hover(QPointF point)
{
    m_gutter->hover(point);
    if (const int index = m_view.itemAt(point); index >= 0 && m_view.itemNode(index)->type == "image") {
        if (const auto box = m_view.blockBox(m_view.itemPath(index)))
            return m_images->hover(m_view.itemNode(index)->id, *box, point);
    } else {
        m_images->left();
    }
    std::uint64_t id = 0;
    const auto part = partAt(point, &id);
    // {0, -1} stands for no row. Comparing the pair with the stored one limits repaints to moves
    // that change the row.
    const std::pair<std::uint64_t, int> row =
        part && part->part == BlockPart::tocRow ? std::pair(id, part->row) : std::pair<std::uint64_t, int>(0, -1);
    if (row != m_hoveredRow) {
        m_hoveredRow = row;
        m_view.viewport()->update();
    }
    if (!part)
        return std::nullopt;
    // A contents row keeps the arrow; every other part is a pointer.
    return part->part == BlockPart::tocRow ? Qt::ArrowCursor : Qt::PointingHandCursor;
}

void BlockTools::left()
{
    m_gutter->hover(std::nullopt);
    m_images->left();
    if (m_hoveredRow.second >= 0) {
        m_hoveredRow = {0, -1};
        m_view.viewport()->update();
    }
}

void BlockTools::documentChanged()
{
    // The new entries must be in `m_toc` before the reload, because contents blocks are measured
    // and painted from it.
    std::vector<TocEntry> entries = collectTocEntries(m_view.controller()->state().document());
    if (!sameTocSequence(entries, m_toc)) {
        m_toc = std::move(entries);
        ++m_tocRebuilds;
        m_view.reloadKind("toc");
    } else {
        // Same sequence: the rows keep their look, but a click finds the heading by its id.
        m_toc = std::move(entries);
    }
    // Must come before `placeHosted`, which would otherwise look for the rectangle of a block that
    // no longer exists.
    if (m_editing && !pathOf(m_editing->first)) {
        // The block went away: what was typed is dropped.
        m_label.cancel();
        m_editing.reset();
    }
    m_slash->updateQuery();
    placeHosted();
}

// Safe to call repeatedly: existing buttons are moved, missing ones created, and those whose block
// is no longer visible dropped.
void BlockTools::placeHosted()
{
    m_gutter->place();
    if (m_editing && m_label.isEditing())
        if (const auto rect = partRectOf(m_editing->first, m_editing->second))
            m_label.place(*rect);
    // Copy buttons only over the code blocks on screen.
    std::map<std::uint64_t, QPointer<editor_overlays::CodeCopyButton>> kept;
    const auto [first, last] = m_view.visibleRange();
    // The range includes its last index and is cut to the item count: 2 to 5 with five items
    // visits 2, 3 and 4. A negative first means nothing is visible, so the loop is skipped and
    // every button goes.
    for (int i = std::max(0, first); first >= 0 && i <= last && i < m_view.itemCount(); ++i) {
        const Node *node = m_view.itemNode(i);
        if (!node || node->type != "code")
            continue;
        const auto rect = partRectOf(node->id, BlockPart::codeCopy);
        if (!rect)
            continue;
        auto found = m_copyButtons.find(node->id);
        // QPointer turns null if the viewport has already destroyed its child, in which case a new
        // button is made.
        QPointer<editor_overlays::CodeCopyButton> button =
            found != m_copyButtons.end() ? found->second : QPointer<editor_overlays::CodeCopyButton>();
        if (!button) {
            button = new editor_overlays::CodeCopyButton(m_view.viewport());
            const std::uint64_t id = node->id;
            button->setOnTap([this, id] { copyCode(id); });
        }
        button->setCopied(isCopied(node->id));
        button->setGeometry(*rect);
        button->show();
        kept[node->id] = button;
    }
    for (auto &[id, button] : m_copyButtons)
        if (button && !kept.contains(id))
            button->deleteLater();
    m_copyButtons = std::move(kept);
}

// The way all the pickers and label fields write. Does nothing if the block has gone or the view
// turned read-only while a dialog was open.
void BlockTools::updateBlock(std::uint64_t blockId, Json changes)
{
    const auto path = pathOf(blockId);
    if (!path || m_view.isReadOnly())
        return;
    document::Transaction transaction;
    transaction.reason = QStringLiteral("block attributes");
    transaction.add(document::Operation::updateData(*path, std::move(changes)));
    m_view.applyToolEdit(std::move(transaction));
}

void BlockTools::showCalloutPicker(std::uint64_t blockId)
{
    const Node *node = editableNode(blockId);
    if (!node)
        return;
    // Shared with the close handler below, so it lives as long as the dialog; if no surface opens,
    // it is released on return.
    auto hold = std::make_shared<KeepEditorFocus>(noteViewOf(&m_view));
    QPointer<BlockTools> self(this);
    // A copy, since the document may change under the open dialog.
    const Json data = node->data;
    overlay::Surface *surface = overlay::openAppDialog(&m_view, [self, blockId, data](overlay::Surface &dialog) {
        QPointer<overlay::Surface> at(&dialog);
        return calloutPickerContent(
            data,
            [self, blockId](Json changes) {
                if (self)
                    self->updateBlock(blockId, std::move(changes));
            },
            [at] {
                if (at)
                    at->close(QVariant(true));
            });
    });
    if (surface)
        surface->onClosed([hold](const overlay::SurfaceResult &) mutable { hold.reset(); });
}

void BlockTools::showCardDialog(std::uint64_t blockId)
{
    const Node *node = editableNode(blockId);
    if (!node)
        return;
    auto hold = std::make_shared<KeepEditorFocus>(noteViewOf(&m_view));
    QPointer<BlockTools> self(this);
    const auto storedIcon = integerOf(node->data, "icon");
    const auto storedColor = integerOf(node->data, "color");
    const std::optional<char32_t> icon = icons::lookupIconCodePoint(storedIcon);
    // Keeps the low 32 bits as ARGB: 4294901760 is 0xFFFF0000, opaque red. The setter goes through
    // quint32 as well, so colours are stored as positive numbers.
    const std::optional<QRgb> color = storedColor ? std::optional<QRgb>(QRgb(quint32(*storedColor))) : std::nullopt;
    overlay::Surface *surface = overlay::openCardDialog(&m_view, [self, blockId, icon, color](overlay::Surface &dialog) {
        QPointer<overlay::Surface> at(&dialog);
        CardDialogSetters setters;
        setters.icon = [self, blockId](std::optional<char32_t> chosen) {
            if (self)
                self->updateBlock(blockId, Json{{"icon", chosen ? Json(qint64(*chosen)) : Json(nullptr)}});
        };
        setters.color = [self, blockId](std::optional<QRgb> chosen) {
            if (self)
                self->updateBlock(blockId, Json{{"color", chosen ? Json(qint64(quint32(*chosen))) : Json(nullptr)}});
        };
        setters.done = [at] {
            if (at)
                at->close(QVariant(true));
        };
        return cardIconColorContent(icon, color, setters);
    });
    if (surface)
        surface->onClosed([hold](const overlay::SurfaceResult &) mutable { hold.reset(); });
}

// Works in a read-only view too, as it changes nothing in the document. A block without text
// copies an empty string.
void BlockTools::copyCode(std::uint64_t blockId)
{
    const auto path = pathOf(blockId);
    const Node *node = path ? m_view.controller()->state().document().nodeAt(*path) : nullptr;
    if (!node)
        return;
    (void)services::copyPlainText(node->delta ? node->delta->plainText() : QString());
    // Two seconds from the last copy.
    toolkit::time::Timer &reset = m_copied[blockId];
    QPointer<BlockTools> self(this);
    // When the time is up, placing again makes the button read `isCopied` anew and drop its copied
    // look.
    reset.start(std::chrono::milliseconds(kCopiedMillis), [self] {
        if (self)
            self->placeHosted();
    });
    placeHosted();
}

void BlockTools::startLabelEditor(std::uint64_t blockId, BlockPart part)
{
    const auto path = pathOf(blockId);
    const Node *node = path ? m_view.controller()->state().document().nodeAt(*path) : nullptr;
    if (!node || m_view.isReadOnly())
        return;
    // Finishes a field still open on another label. It has to precede the next line, because that
    // field's commit resets `m_editing` and would wipe the new value.
    m_label.commit();
    m_editing = std::pair(blockId, part);
    const theme::AppColors colors = theme::appColorsOf(&m_view);
    theme::TextStyle style;
    QString text;
    std::function<void(const QString &)> commit;
    QPointer<BlockTools> self(this);
    // Shared ending of the three commits: editing is cleared before the write, so the document
    // change it causes no longer sees an open field.
    const auto finish = [self, blockId](const char *key, Json value) {
        if (!self)
            return;
        self->m_editing.reset();
        self->updateBlock(blockId, Json{{key, std::move(value)}});
        self->m_view.viewport()->update();
    };
    if (part == BlockPart::codeLabel) {
        style = codeLabelStyle().withColor(colors.textSubtle);
        text = textAttribute(node->data, "label").value_or(QString());
        commit = [finish](const QString &typed) {
            finish("label", typed.isEmpty() ? Json(nullptr) : Json(typed.toStdString()));
        };
    } else if (part == BlockPart::cardLabel) {
        style = cardLabelStyle().withColor(colors.text);
        text = textAttribute(node->data, "label").value_or(QStringLiteral("Label"));
        commit = [finish](const QString &typed) {
            // A card's label never becomes empty: clearing it stores "Label", whereas a code label
            // or an example is stored as null.
            finish("label", typed.isEmpty() ? Json("Label") : Json(typed.toStdString()));
        };
    } else {
        style = cardExampleStyle().withColor(colors.textSubtle);
        text = textAttribute(node->data, "example").value_or(QString());
        commit = [finish](const QString &typed) {
            finish("example", typed.isEmpty() ? Json(nullptr) : Json(typed.toStdString()));
        };
    }
    // The example's field sits in its row box: its room is laid out first.
    m_view.reloadKind(node->type);
    auto rect = partRectOf(blockId, part);
    if (!rect)
        return;
    if (part == BlockPart::cardExample)
        rect = rect->adjusted(8, 4, -8, -4);
    m_label.start(m_view.viewport(), *rect, text, style, std::move(commit));
    m_view.viewport()->update();
}

// Does nothing until a picker has been set.
void BlockTools::pickImage()
{
    if (!m_pickImage)
        return;
    auto hold = std::make_shared<KeepEditorFocus>(noteViewOf(&m_view));
    toolkit::async::runDetached(
        [](std::function<QCoro::Task<bool>()> pick, std::shared_ptr<KeepEditorFocus> held) -> QCoro::Task<> {
            try {
                QCoro::Task<bool> picking = pick();
                (void)co_await std::move(picking);
            } catch (const std::exception &e) {
                appLog(QStringLiteral("EditorSlashMenu: image pick/upload failed: ") + QString::fromUtf8(e.what()));
            }
            // Reached after success and after a logged exception alike, so the editor's focus hold
            // ends either way.
            held.reset();
        }(m_pickImage, std::move(hold)),
        QStringLiteral("pick image"));
}

// The view scrolls by top-level block, so only the path's first index is used: a heading at {4, 1}
// brings block 4 into view. A heading already on screen is revealed, one outside the visible range
// is jumped to.
void BlockTools::scrollToHeading(std::uint64_t headingId)
{
    const auto path = pathOf(headingId);
    if (!path || path->empty())
        return;
    const int index = m_view.itemIndexOfId(headingId);
    const auto [first, last] = m_view.visibleRange();
    if (index >= first && index <= last)
        m_view.revealBlock(path->front());
    else
        m_view.jumpToBlock(path->front());
}

} // namespace editor
