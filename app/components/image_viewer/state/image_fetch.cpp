/*
 * Fetches an image's bytes over the web and decodes them, with limits at both steps. A fetch
 * checks the address, strips credentials for a foreign origin, then collects the body from a
 * stream while counting its size. Decoding is a separate, synchronous step that works on any bytes
 * and reports failure as an empty result rather than an exception.
 */
#include "app/components/image_viewer/state/image_fetch.h"

#include "app/core/api/same_origin.h"

#include <QBuffer>
#include <QImageReader>

namespace image_viewer {

bool isFetchableImageUrl(const QString &url)
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    return address.isValid() && !address.host().isEmpty()
           && (scheme == QLatin1String("https") || scheme == QLatin1String("http"));
}

api::HttpHeaders imageRequestHeaders(const QUrl &image, const api::HttpHeaders &headers,
                                     const QString &apiBaseUrl)
{
    if (api::isSameOrigin(image, QUrl(apiBaseUrl)))
        return headers;
    api::HttpHeaders kept = headers;
    kept.remove(QStringLiteral("Authorization"));
    kept.remove(QStringLiteral("Cookie"));
    return kept;
}

QCoro::Task<QByteArray> fetchImageBytes(std::shared_ptr<api::HttpClient> client, QString url,
                                        api::HttpHeaders headers)
{
    if (!isFetchableImageUrl(url))
        throw std::invalid_argument("not an http or https image address");
    const QUrl address(url.trimmed());
    api::RequestOptions options;
    // Filters the caller's headers; those the client adds in makeRequest are filtered again below,
    // so both steps are needed.
    options.headers = imageRequestHeaders(address, headers, client->options().baseUrl);
    // Streaming lets the size be checked while the body arrives, not after it has all been held in
    // memory.
    options.responseType = api::ResponseType::stream;
    api::ApiRequest request = client->makeRequest(QStringLiteral("GET"), address.toString(),
                                                  std::nullopt, std::move(options));
    // The base options' headers come from the client; a foreign address gets none of its secrets.
    if (!api::isSameOrigin(address, QUrl(client->options().baseUrl))) {
        request.headers.remove(QStringLiteral("Authorization"));
        request.headers.remove(QStringLiteral("Cookie"));
    }
    QCoro::Task<api::ApiResponse> fetching = client->fetch(std::move(request));
    const api::ApiResponse response = co_await std::move(fetching);
    QByteArray bytes;
    // No body gives empty bytes, which decodeImage refuses, so a cache load ends in
    // ImageDecodeFailed.
    if (!response.stream)
        co_return bytes;
    for (;;) {
        QCoro::Task<std::optional<QByteArray>> reading = response.stream->next();
        const std::optional<QByteArray> chunk = co_await std::move(reading);
        if (!chunk)
            break;
        bytes += *chunk;
        // Checked after appending, so memory can pass the limit by up to one chunk. Exactly
        // 5242880 bytes is accepted.
        if (bytes.size() > kImageMaxBytes) {
            response.stream->cancel(QStringLiteral("image over 5 MB"));
            throw ImageTooLarge("image over 5 MB");
        }
    }
    co_return bytes;
}

std::optional<QImage> decodeImage(const QByteArray &bytes, int longestSide)
{
    if (bytes.isEmpty() || bytes.size() > kImageMaxBytes)
        return std::nullopt;
    QByteArray data = bytes;
    // QBuffer reads through a pointer to data, and the reader through the buffer, so they are
    // declared in this order and destroyed in reverse.
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(kImageAllocationLimitMb);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // With longestSide 200, 4000 x 3000 is decoded to 200 x 150, while 150 x 100 stays as it is. A
    // format that reports no size beforehand is decoded in full. The bound is square, so a quarter
    // turn by EXIF does not change the longest side.
    if (longestSide > 0 && size.isValid() && std::max(size.width(), size.height()) > longestSide)
        reader.setScaledSize(size.scaled(longestSide, longestSide, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace image_viewer
