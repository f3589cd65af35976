#pragma once
// The server's attachment calls over the shared HTTP client: an item's list, the multipart
// upload with its progress, the delete and the download into a file.

#include "app/features/attachments/state/image_preparation.h"
#include "app/models/note.h"
#include "toolkit/json/json.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace api {
class HttpClient;
}

namespace attachments {

inline constexpr std::chrono::seconds kUploadSendTimeout{120};

// The fraction of the body sent, or none while the total is not known.
using UploadProgress = std::function<void(std::optional<double> fraction)>;

// The entries of an item's list reply; one that cannot be read is left out with a log line, so
// one bad record does not hide the others. Throws the unreadable error for a reply that is no
// list.
[[nodiscard]] QList<models::Attachment> readAttachmentList(const toolkit::json::Json &tree);

class AttachmentRepository {
public:
    explicit AttachmentRepository(std::shared_ptr<api::HttpClient> client);
    virtual ~AttachmentRepository() = default;

    // The item's attachments in the server's order (readAttachmentList).
    [[nodiscard]] QCoro::Task<QList<models::Attachment>> listForEntity(QString kind, QString id) const;
    // Kind and id are sent only when given. Never queued offline.
    [[nodiscard]] QCoro::Task<models::Attachment> upload(std::optional<QString> id,
                                                         std::optional<QString> kind, UploadFile file,
                                                         UploadProgress progress = {}) const;
    [[nodiscard]] QCoro::Task<> remove(QString attachmentId) const;
    // Streams the file's bytes into targetPath (an existing file is replaced once the body is
    // complete). A full "download_url" is fetched as it is, a relative one from the API; the
    // bearer goes only to the API's origin.
    [[nodiscard]] QCoro::Task<> download(models::Attachment attachment, QString targetPath) const;

    // Where the attachment's bytes are fetched from.
    [[nodiscard]] QString downloadAddress(const models::Attachment &attachment) const;
    [[nodiscard]] QString apiBaseUrl() const;

private:
    std::shared_ptr<api::HttpClient> m_client;
};

} // namespace attachments
