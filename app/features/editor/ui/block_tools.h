#pragma once
// What one block editor adds over its own blocks: the frames' clickable parts (the callout
// picker, the code label, the card's label, example and "Card icon & color" dialog, the contents
// rows), the copy buttons hosted over the code blocks on screen, the in-place label field, and the
// table of contents' entries, collected after every transaction and replaced only when their
// level|text sequence changes. Every attribute change is one transaction of the changed keys.

#include "app/features/editor/state/document/transaction.h"
#include "app/features/editor/state/toc_entries.h"
#include "app/features/editor/ui/block_frames.h"
#include "app/features/editor/ui/inline_label_editor.h"

#include "toolkit/time/clock.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <map>
#include <optional>
#include <vector>

namespace editor_overlays {
class CodeCopyButton;
}

namespace editor {

class BlockEditorView;
class BlockGutter;
class EditorSlashMenu;
class ImageBlocks;

class BlockTools final : public QObject {
    Q_OBJECT
public:
    static constexpr int kCopiedMillis = 2000;

    explicit BlockTools(BlockEditorView &view);
    ~BlockTools() override;

    // The frame's inputs of a block as this editor shows it.
    [[nodiscard]] FrameInputs frameInputs(const document::Node &node) const;
    // The height of an own kind without text in a box of that width; none for other kinds.
    [[nodiscard]] std::optional<qreal> boxHeight(const document::Node &node, qreal width);
    void paintFrame(QPainter &p, const QRectF &box, const document::Node &node, const theme::AppColors &colors);
    // A press on a part of a frame; true when it was one.
    bool press(QPointF viewportPoint);
    // A resize of a picture in progress takes the pointer.
    bool pointerMoved(QPoint global);
    bool pointerReleased();
    // The pointer moved over the viewport: the cursor it shows over a part, none elsewhere.
    [[nodiscard]] std::optional<Qt::CursorShape> hover(QPointF viewportPoint);
    void left();
    // After every applied transaction, undo or reload.
    void documentChanged();
    // After a paint, scroll or resize: the hosted widgets follow their blocks.
    void placeHosted();

    // The changed keys of one block, one transaction.
    void updateBlock(std::uint64_t blockId, document::Json changes);
    void showCalloutPicker(std::uint64_t blockId);
    void showCardDialog(std::uint64_t blockId);
    // The code block's plain text to the clipboard, "Copied" for 2 s after the last copy.
    void copyCode(std::uint64_t blockId);
    void startLabelEditor(std::uint64_t blockId, BlockPart part);
    // The host's picture picker (pick, upload and insert at the caret); none: "Image" does nothing.
    void setImagePicker(std::function<QCoro::Task<bool>()> pick) { m_pickImage = std::move(pick); }
    // Runs it with the keep-focus counter raised; a failure is logged, nothing else is shown.
    void pickImage();
    // Brings a heading into view: animated when laid out on screen, else a jump.
    void scrollToHeading(std::uint64_t headingId);

    [[nodiscard]] EditorSlashMenu &slashMenu() const { return *m_slash; }
    [[nodiscard]] BlockGutter &gutter() const { return *m_gutter; }
    [[nodiscard]] ImageBlocks &images() const { return *m_images; }
    [[nodiscard]] const std::vector<TocEntry> &tocEntries() const { return m_toc; }
    [[nodiscard]] int tocRebuilds() const { return m_tocRebuilds; }
    [[nodiscard]] bool isCopied(std::uint64_t blockId) const;
    [[nodiscard]] InlineLabelEditor &labelEditor() { return m_label; }
    [[nodiscard]] const std::map<std::uint64_t, QPointer<editor_overlays::CodeCopyButton>> &copyButtons() const
    {
        return m_copyButtons;
    }

private:
    [[nodiscard]] std::optional<document::Path> pathOf(std::uint64_t blockId) const;
    // The block while the editor is editable; null otherwise or when it is gone.
    [[nodiscard]] const document::Node *editableNode(std::uint64_t blockId) const;
    [[nodiscard]] std::optional<PartHit> partAt(QPointF viewportPoint, std::uint64_t *blockId) const;
    [[nodiscard]] std::optional<QRect> partRectOf(std::uint64_t blockId, BlockPart part) const;

    BlockEditorView &m_view;
    EditorSlashMenu *m_slash; // a child
    BlockGutter *m_gutter;    // a child
    ImageBlocks *m_images;    // a child
    std::vector<TocEntry> m_toc;
    int m_tocRebuilds = 0;
    std::map<std::uint64_t, toolkit::time::Timer> m_copied; // the reset of each block's "Copied" 
    InlineLabelEditor m_label;
    std::optional<std::pair<std::uint64_t, BlockPart>> m_editing;
    std::map<std::uint64_t, QPointer<editor_overlays::CodeCopyButton>> m_copyButtons;
    std::pair<std::uint64_t, int> m_hoveredRow{0, -1};
    std::function<QCoro::Task<bool>()> m_pickImage;
};

} // namespace editor
