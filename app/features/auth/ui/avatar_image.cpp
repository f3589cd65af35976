#include "app/features/auth/ui/avatar_image.h"

#include "toolkit/log/log.h"

namespace auth {

bool isFetchableAvatarUrl(const QString &url)
{
    return image_viewer::isFetchableImageUrl(url);
}

std::optional<QImage> decodeAvatarImage(const QByteArray &bytes)
{
    return image_viewer::decodeImage(bytes);
}

QCoro::Task<std::optional<QImage>> fetchAvatarImage(std::shared_ptr<api::HttpClient> client,
                                                    QString url)
{
    if (!client || !isFetchableAvatarUrl(url))
        co_return std::nullopt;
    QByteArray bytes;
    try {
        auto fetching = image_viewer::fetchImageBytes(std::move(client), std::move(url), {});
        bytes = co_await std::move(fetching);
    } catch (const image_viewer::ImageTooLarge &) {
        appLog(QStringLiteral("[Profile] photo over 5 MB not shown"));
        co_return std::nullopt;
    } catch (...) {
        appLog(QStringLiteral("[Profile] photo not fetched (ignored)"));
        co_return std::nullopt;
    }
    co_return decodeAvatarImage(bytes);
}

} // namespace auth
