#include "app/features/auth/ui/avatar_image.h"

#include "app/components/image_viewer/state/image_fetch.h"
#include "toolkit/log/log.h"

#include <QBuffer>
#include <QImageReader>
#include <QUrl>

namespace auth {

bool isFetchableAvatarUrl(const QString &url)
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty()
           && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

std::optional<QImage> decodeAvatarImage(const QByteArray &bytes)
{
    if (bytes.isEmpty() || bytes.size() > kAvatarMaxBytes)
        return std::nullopt;
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kAvatarAllocationLimitMb);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

// Read chunk by chunk so that a body over the limit is cut off, not downloaded whole.
QCoro::Task<std::optional<QImage>> fetchAvatarImage(std::shared_ptr<api::HttpClient> client,
                                                    QString url)
{
    if (!client || !isFetchableAvatarUrl(url))
        co_return std::nullopt;
    const QUrl address(url.trimmed());
    QByteArray bytes;
    try {
        api::RequestOptions options;
        options.responseType = api::ResponseType::stream;
        options.headers = image_viewer::imageRequestHeaders(address, {}, client->options().baseUrl);
        api::ApiRequest request = client->makeRequest(QStringLiteral("GET"), address.toString(),
                                                      std::nullopt, std::move(options));
        // Another origin gets none of the client's own secrets.
        if (!image_viewer::isSameOrigin(address, QUrl(client->options().baseUrl))) {
            request.headers.remove(QStringLiteral("Authorization"));
            request.headers.remove(QStringLiteral("Cookie"));
        }
        auto fetching = client->fetch(std::move(request));
        const api::ApiResponse response = co_await std::move(fetching);
        if (!response.stream)
            co_return std::nullopt;
        for (;;) {
            auto reading = response.stream->next();
            const std::optional<QByteArray> chunk = co_await std::move(reading);
            if (!chunk)
                break;
            bytes += *chunk;
            if (bytes.size() > kAvatarMaxBytes) {
                response.stream->cancel(QStringLiteral("photo over 5 MB"));
                appLog(QStringLiteral("[Profile] photo over 5 MB not shown"));
                co_return std::nullopt;
            }
        }
    } catch (...) {
        appLog(QStringLiteral("[Profile] photo not fetched (ignored)"));
        co_return std::nullopt;
    }
    std::optional<QImage> image = decodeAvatarImage(bytes);
    co_return image;
}

} // namespace auth
