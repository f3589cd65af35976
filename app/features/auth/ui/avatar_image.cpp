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

QCoro::Task<std::optional<QImage>> fetchAvatarImage(std::shared_ptr<api::HttpClient> client,
                                                    QString url)
{
    if (!client || !isFetchableAvatarUrl(url))
        co_return std::nullopt;
    QByteArray bytes;
    try {
        auto fetching = image_viewer::fetchImageBytes(client, url.trimmed(), {});
        bytes = co_await std::move(fetching);
    } catch (...) {
        appLog(QStringLiteral("[Profile] photo not fetched (ignored)"));
        co_return std::nullopt;
    }
    co_return decodeAvatarImage(bytes);
}

} // namespace auth
