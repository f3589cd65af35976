#pragma once
// The profile photo: its address comes from the user, so only http and https are fetched, at
// most 5 MB, and decoded under an allocation limit. Anything else gives no image (the initials).

#include "app/core/api/http_client.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace auth {

inline constexpr qsizetype kAvatarMaxBytes = 5 * 1024 * 1024;
// Megabytes a decoded photo may take.
inline constexpr int kAvatarAllocationLimitMb = 64;

[[nodiscard]] bool isFetchableAvatarUrl(const QString &url);
// None for more than 5 MB, an unknown format or an image over the allocation limit.
[[nodiscard]] std::optional<QImage> decodeAvatarImage(const QByteArray &bytes);
// None for an address that is not fetched, a failed fetch or bytes that do not decode.
QCoro::Task<std::optional<QImage>> fetchAvatarImage(std::shared_ptr<api::HttpClient> client,
                                                    QString url);

} // namespace auth
