/*
 * Turns clipboard bytes into an upload through the same reader as a picked file, then hands it to
 * the image upload, stopping with a log line if the reading throws.
 */
#include "app/features/editor/ui/pasted_image.h"

#include "app/features/attachments/attachments_module.h"
#include "app/features/editor/state/clipboard/error_name.h"
#include "toolkit/log/log.h"

namespace editor {

QCoro::Task<> pasteClipboardImage(ImageTarget target, QByteArray bytes, QString fileName)
{
    attachments::UploadFile upload;
    try {
        attachments::PickedFile picked;
        picked.name = fileName;
        // The type comes from the text after the last dot: "shot.png" gives image/png, while "jpg"
        // needs its own case because its type is image/jpeg.
        const QString extension = fileName.section(QLatin1Char('.'), -1);
        picked.mimeType = extension == u"jpg" ? QStringLiteral("image/jpeg") : QStringLiteral("image/") + extension;
        picked.bytes = std::move(bytes);
        upload = attachments::readAttachmentFile(picked);
    } catch (const std::exception &error) {
        appLog(QStringLiteral("EditorPasteHandler: clipboard image paste failed: ") + clipboard::errorTypeName(error));
        co_return;
    }
    // The upload logs and shows its own failures.
    auto uploading = uploadAndInsertImage(std::move(target), std::move(upload));
    co_await std::move(uploading);
}

} // namespace editor
