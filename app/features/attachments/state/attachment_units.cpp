/*
 * Wires the repository into state units and runs the actions that change attachments.
 * AttachmentActions::upload prepares the file and hands it to uploadPrepared, which checks the
 * size, sends it and invalidates the list it touched; remove ends in the same reload. The actions
 * don't edit a list themselves: an invalidated one is fetched from the server again.
 */
#include "app/features/attachments/state/attachment_units.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"

namespace attachments {

namespace ts = toolkit::state;

// Uses watch, not read, so a changed API client gives a new repository and, through it, fresh
// lists.
const ts::ComputedUnit<std::shared_ptr<AttachmentRepository>> attachmentRepositoryProvider(
    QStringLiteral("attachmentRepositoryProvider"), ts::Life::Kept, [](ts::Ref ref) {
        return std::make_shared<AttachmentRepository>(ref.watch(api::apiClientProvider));
    });

const ts::AsyncFamily<QList<models::Attachment>, AttachmentOwner> entityAttachmentsProvider{
    QStringLiteral("entityAttachmentsProvider"),
    [](ts::Ref ref, const AttachmentOwner &owner) {
        // The owner holds kind before id, while upload and remove take the id first. Both are
        // strings, so a swap would compile unnoticed.
        return ref.watch(attachmentRepositoryProvider)
            ->listForEntity(std::get<0>(owner), std::get<1>(owner));
    },
    ts::neverRetry};

QCoro::Task<models::Attachment> AttachmentActions::upload(std::optional<QString> id,
                                                          std::optional<QString> kind,
                                                          UploadFile file, UploadProgress progress)
{
    QCoro::Task<UploadFile> preparing = prepareImageForUpload(std::move(file));
    UploadFile prepared = co_await std::move(preparing);
    QCoro::Task<models::Attachment> uploading =
        uploadPrepared(std::move(id), std::move(kind), std::move(prepared), std::move(progress));
    co_return co_await std::move(uploading);
}

QCoro::Task<models::Attachment> AttachmentActions::uploadPrepared(std::optional<QString> id,
                                                                  std::optional<QString> kind,
                                                                  UploadFile file,
                                                                  UploadProgress progress)
{
    // Taken before the wait and tested after it, because ref() may be used then only if this
    // notifier is still alive.
    const auto guard = lifetime();
    // Preparation may leave a picture as large as it came (a GIF, or one it cannot decode).
    if (file.bytes.size() > kMaxAttachmentBytes)
        throw api::AppFailureError(api::AppFailure(
            api::FailureKind::validation, kFileTooBigMessage, false,
            QStringLiteral("file exceeds kMaxAttachmentBytes after preparation")));
    const std::shared_ptr<AttachmentRepository> repository = ref().read(attachmentRepositoryProvider);
    // id and kind are copied, not moved, because reload needs them after the wait.
    QCoro::Task<models::Attachment> uploading =
        repository->upload(id, kind, std::move(file), std::move(progress));
    models::Attachment attachment = co_await std::move(uploading);
    if (guard)
        reload(kind, id);
    co_return attachment;
}

QCoro::Task<> AttachmentActions::remove(QString attachmentId, QString id, QString kind)
{
    const auto guard = lifetime();
    const std::shared_ptr<AttachmentRepository> repository = ref().read(attachmentRepositoryProvider);
    QCoro::Task<> removing = repository->remove(std::move(attachmentId));
    co_await std::move(removing);
    if (guard)
        reload(kind, id);
}

// A list is named by both parts, so an upload that lacks either one reloads nothing.
void AttachmentActions::reload(const std::optional<QString> &kind, const std::optional<QString> &id)
{
    if (kind && id)
        ref().invalidate(entityAttachmentsProvider(AttachmentOwner(*kind, *id)));
}

const ts::NotifierUnit<AttachmentActions> attachmentProvider{QStringLiteral("attachmentProvider"),
                                                             ts::Life::Kept};

const ts::NotifierFamily<ImageUploadCounter, QString> editorImageUploadsProvider{
    QStringLiteral("editorImageUploadsProvider")};

} // namespace attachments
