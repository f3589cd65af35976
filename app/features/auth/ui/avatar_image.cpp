/*
 * Passes the address check and the decoding of profile photos on to image_viewer, and turns a
 * failed load into an empty result, so the caller has a missing image to deal with instead of an
 * exception.
 */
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

// The cache and the address are taken by value, so the coroutine's frame keeps them while it is
// suspended.
QCoro::Task<std::optional<QImage>> fetchAvatarImage(std::shared_ptr<image_viewer::ImageCache> cache, QString url)
{
    if (!cache || !isFetchableAvatarUrl(url))
        co_return std::nullopt;
    try {
        QCoro::Task<QImage> loading = cache->load(std::move(url), {});
        co_return co_await std::move(loading);
    } catch (const image_viewer::ImageTooLarge &) {
        appLog(QStringLiteral("[Profile] photo over 5 MB not shown"));
    } catch (const image_viewer::ImageDecodeFailed &) {
        // No picture we can show: the initials.
    } catch (...) {
        appLog(QStringLiteral("[Profile] photo not fetched (ignored)"));
    }
    co_return std::nullopt;
}

} // namespace auth
