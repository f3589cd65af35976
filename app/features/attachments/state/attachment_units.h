#pragma once
// The state of attachments: the repository, each item's list (by kind and id), the actions
// that upload and delete and reload the list they touched, and the per-item count of picture
// uploads that the editor's "Uploading image…" pill follows.

#include "app/features/attachments/state/attachment_repository.h"
#include "toolkit/state/state.h"

#include <tuple>

namespace attachments {

extern const toolkit::state::ComputedUnit<std::shared_ptr<AttachmentRepository>>
    attachmentRepositoryProvider;

// (kind, id): "note" or "task" and the item's id.
using AttachmentOwner = std::tuple<QString, QString>;
extern const toolkit::state::AsyncFamily<QList<models::Attachment>, AttachmentOwner>
    entityAttachmentsProvider;

class AttachmentActions final : public toolkit::state::Notifier<toolkit::state::Nothing> {
public:
    // Prepares the file (prepareImageForUpload), refuses it when still over
    // kMaxAttachmentBytes (nothing is sent), uploads it and, with a kind and an id, reloads the
    // item's list. The list is reloaded even when the caller went away meanwhile.
    QCoro::Task<models::Attachment> upload(std::optional<QString> id, std::optional<QString> kind,
                                           UploadFile file, UploadProgress progress = {});
    // The upload of a file prepared already.
    QCoro::Task<models::Attachment> uploadPrepared(std::optional<QString> id,
                                                   std::optional<QString> kind, UploadFile file,
                                                   UploadProgress progress = {});
    QCoro::Task<> remove(QString attachmentId, QString id, QString kind);

protected:
    toolkit::state::Nothing build() override { return {}; }

private:
    void reload(const std::optional<QString> &kind, const std::optional<QString> &id);
};

extern const toolkit::state::NotifierUnit<AttachmentActions> attachmentProvider;

// One count per attachmentUploadKey: 0 at first, never below 0, let go when unwatched.
class ImageUploadCounter final : public toolkit::state::Notifier<int> {
public:
    void increment() { setState(state() + 1); }
    void decrement() { setState(std::max(0, state() - 1)); }

protected:
    int build() override { return 0; }
};

extern const toolkit::state::NotifierFamily<ImageUploadCounter, QString> editorImageUploadsProvider;

} // namespace attachments
