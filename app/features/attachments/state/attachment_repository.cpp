/*
 * Turns calls on attachments into HTTP requests and the replies into models::Attachment values.
 * Listing, upload and removal go through repositories::sendRequest, while download asks the client
 * directly and has the body written to a file. The object holds nothing but the shared client, so
 * its methods need no particular order. The coroutines take their parameters by value, since a
 * reference could dangle once the caller has moved on during a wait.
 */
#include "app/features/attachments/state/attachment_repository.h"

#include "app/core/api/api_error.h"
#include "app/core/api/http_client.h"
#include "app/core/repositories/client_call.h"
#include "toolkit/log/log.h"

#include <QMimeDatabase>

namespace attachments {

namespace {

// The starting point of the two calls that change something on the server, upload and remove;
// listForEntity and download don't set this flag.
api::RequestOptions uploadOptions()
{
    api::RequestOptions options;
    options.extras.insert(api::flags::neverOfflineQueue, true);
    return options;
}

// An empty type counts as none given. The guess uses the name alone, since the bytes need not be a
// file on disk: "a.pdf" gives application/pdf, an unknown extension application/octet-stream.
QString contentTypeOf(const UploadFile &file)
{
    if (file.mimeType && !file.mimeType->isEmpty())
        return *file.mimeType;
    return QMimeDatabase().mimeTypeForFile(file.name, QMimeDatabase::MatchExtension).name();
}

} // namespace

QList<models::Attachment> readAttachmentList(const toolkit::json::Json &tree)
{
    const QString context = QStringLiteral("AttachmentRepository.listForEntity");
    if (!tree.is_array())
        api::throwUnreadable(context, QStringLiteral("expected a list"));
    QList<models::Attachment> list;
    for (std::size_t i = 0; i < tree.size(); ++i) {
        // The try sits inside the loop so that a failure costs one entry: if entry 1 of three is
        // unreadable, entries 0 and 2 are returned in that order.
        try {
            list.append(api::decodeJsonObject<models::Attachment>(
                tree[i],
                [](const toolkit::json::Json &object) { return models::fromJson<models::Attachment>(object); },
                context));
        } catch (const std::exception &error) {
            appLog(context + QStringLiteral(": skipped entry ") + QString::number(i)
                   + QStringLiteral(": ") + QString::fromUtf8(error.what()));
        }
    }
    return list;
}

// The client must not be null, as the methods use it without a test.
AttachmentRepository::AttachmentRepository(std::shared_ptr<api::HttpClient> client)
    : m_client(std::move(client))
{
}

QString AttachmentRepository::apiBaseUrl() const
{
    return m_client->options().baseUrl;
}

QString AttachmentRepository::downloadAddress(const models::Attachment &attachment) const
{
    const QString &url = attachment.downloadUrl;
    if (url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://")))
        return url;
    // The two are joined as they stand, with no slash added, so one of them has to supply it.
    return apiBaseUrl() + url;
}

QCoro::Task<QList<models::Attachment>> AttachmentRepository::listForEntity(QString kind, QString id) const
{
    QCoro::Task<toolkit::json::JsonText> asking = repositories::sendRequest(
        m_client, QStringLiteral("GET"),
        QStringLiteral("/attachments/entity/") + api::pathSegment(kind) + QLatin1Char('/') + api::pathSegment(id),
        std::nullopt, {});
    const toolkit::json::JsonText reply = co_await std::move(asking);
    co_return readAttachmentList(reply.tree());
}

QCoro::Task<models::Attachment> AttachmentRepository::upload(std::optional<QString> id,
                                                             std::optional<QString> kind,
                                                             UploadFile file,
                                                             UploadProgress progress) const
{
    auto form = std::make_shared<QList<api::FormPart>>();
    const QString contentType = contentTypeOf(file);
    form->append(api::FormPart{QStringLiteral("file"), std::move(file.bytes), file.name, contentType});
    // Each field has its own condition, so a kind without an id goes out as entity_type alone.
    if (kind)
        form->append(api::FormPart{QStringLiteral("entity_type"), kind->toUtf8(), {}, {}});
    if (id)
        form->append(api::FormPart{QStringLiteral("entity_id"), id->toUtf8(), {}, {}});
    api::RequestOptions options = uploadOptions();
    options.form = std::move(form);
    options.sendTimeout = kUploadSendTimeout;
    // Left unset without a callback, since calling an empty std::function throws. 50 of 200 bytes
    // reports 0.25; a total of 0 or less reports none, which also avoids a division by zero.
    if (progress)
        options.sendProgress = [progress](qint64 sent, qint64 total) {
            progress(total > 0 ? std::optional<double>(double(sent) / double(total)) : std::nullopt);
        };
    QCoro::Task<toolkit::json::JsonText> sending = repositories::sendRequest(
        m_client, QStringLiteral("POST"), QStringLiteral("/attachments"), std::nullopt, std::move(options));
    const toolkit::json::JsonText reply = co_await std::move(sending);
    co_return api::decodeReply<models::Attachment>(reply, QStringLiteral("AttachmentRepository.upload"));
}

QCoro::Task<> AttachmentRepository::remove(QString attachmentId) const
{
    // The reply's content is dropped, but waiting for it matters: AttachmentActions::remove
    // reloads the list right after this ends, and the server must have handled the delete by then.
    QCoro::Task<toolkit::json::JsonText> sending = repositories::sendRequest(
        m_client, QStringLiteral("DELETE"), QStringLiteral("/attachments/") + api::pathSegment(attachmentId),
        std::nullopt, uploadOptions());
    (void)co_await std::move(sending);
}

QCoro::Task<> AttachmentRepository::download(models::Attachment attachment, QString targetPath) const
{
    api::RequestOptions options;
    options.responseType = api::ResponseType::bytes;
    options.downloadPath = std::move(targetPath);
    options.sendTimeout = kUploadSendTimeout;
    // The response is dropped because the bytes go to the target path; an exception from the wait
    // passes on to the caller.
    QCoro::Task<api::ApiResponse> fetching = api::guardApi(m_client->get(downloadAddress(attachment), std::move(options)));
    (void)co_await std::move(fetching);
}

} // namespace attachments
