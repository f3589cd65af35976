#pragma once
// Pictures into the text: dropped on an editable editor, picked from the slash menu or the
// toolbar, or pasted. Each is read (readAttachmentFile), uploaded as an attachment of the item
// (prepared once, in a worker), and an image block pointing at it goes in at the caret. While an
// item's pictures go up, its editors show "Uploading image…".

#include "app/features/attachments/attachments_module.h"
#include "toolkit/state/state.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

namespace editor {

class BlockEditorView;
class UnifiedEditorController;

// Where the pictures of one editor go: its view and the item they are attached to (kind and id
// both none for the scratch pad).
struct ImageTarget {
    toolkit::state::Container *container = nullptr;
    QPointer<BlockEditorView> view;
    std::optional<QString> kind;
    std::optional<QString> id;
};

// Counts the upload, uploads the file (attachments::AttachmentActions::upload prepares it) and,
// when the editor still lives, inserts the picture where the selection ends, the caret going to
// the block after it at the same level; with no selection it becomes the last block. A failure
// is logged and shown; no (false) then, and nothing is inserted. Without a live editor the
// attachment stays and nothing is inserted.
QCoro::Task<bool> uploadAndInsertImage(ImageTarget target, attachments::UploadFile upload);

// The drop handler: the files one after another, each picture read and inserted before the next
// is looked at; a file that is no picture is counted and named in one notice at the end; a
// picture refused by the size limits shows its refusal and the batch goes on.
QCoro::Task<> insertImageFiles(ImageTarget target, QList<attachments::PickedFile> files);

// A picture from the file chooser (images only), read as a drop is; false when cancelled or not
// inserted. Throws what readAttachmentFile throws.
QCoro::Task<bool> pickAndInsertImage(ImageTarget target);

// Makes an editable view take dropped pictures (insertImageFiles) and show the uploads pill
// while the item's count is above 0.
void acceptImageDrops(toolkit::state::Container &container, BlockEditorView *view,
                      std::optional<QString> kind, std::optional<QString> id);

// The dropped addresses as files: local files only.
[[nodiscard]] QList<attachments::PickedFile> droppedFiles(const QList<QUrl> &urls);

} // namespace editor
