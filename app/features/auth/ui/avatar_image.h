#pragma once
// The profile photo: its address comes from the user, so it is fetched like any other image
// (image_viewer::ImageCache over image_fetch.h): only http and https, at most 5 MB, decoded under an allocation limit.
// Anything else gives no image (the initials).

#include "app/components/image_viewer/state/image_cache.h"
#include "app/components/image_viewer/state/image_fetch.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace auth {

inline constexpr qsizetype kAvatarMaxBytes = image_viewer::kImageMaxBytes;
// Megabytes a decoded photo may take.
inline constexpr int kAvatarAllocationLimitMb = image_viewer::kImageAllocationLimitMb;

[[nodiscard]] bool isFetchableAvatarUrl(const QString &url);
// None for more than 5 MB, an unknown format or an image over the allocation limit.
[[nodiscard]] std::optional<QImage> decodeAvatarImage(const QByteArray &bytes);
// Through the one image cache; none for an address that is not fetched, a failed fetch or bytes
// that do not decode.
QCoro::Task<std::optional<QImage>> fetchAvatarImage(std::shared_ptr<image_viewer::ImageCache> cache, QString url);

} // namespace auth
