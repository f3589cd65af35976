#pragma once
// Fetching the image a viewer shows. The caller's headers usually carry the signed-in user's
// bearer token, and image addresses come from note content (pasted, or written by the
// assistant): the token goes only to the API's own origin, never to any other address. For the
// same reason only the web is read (never files, resources or inline data), no more than 5 MB,
// and decoded under an allocation limit. The profile photo is fetched the same way.

#include "app/core/api/http_client.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <stdexcept>

namespace image_viewer {

inline constexpr qsizetype kImageMaxBytes = 5 * 1024 * 1024;
// Megabytes a decoded image may take.
inline constexpr int kImageAllocationLimitMb = 64;

// A body past kImageMaxBytes; the rest was not read.
class ImageTooLarge final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An absolute http or https address with a host.
[[nodiscard]] bool isFetchableImageUrl(const QString &url);

// The caller's headers for `image`: unchanged on the API's origin; elsewhere without
// "Authorization" and "Cookie".
[[nodiscard]] api::HttpHeaders imageRequestHeaders(const QUrl &image,
                                                   const api::HttpHeaders &headers,
                                                   const QString &apiBaseUrl);

// GET of the image's bytes through the client, past its interceptors. Read chunk by chunk and
// cut off past kImageMaxBytes (ImageTooLarge). Throws std::invalid_argument, reading nothing,
// for an address that isFetchableImageUrl refuses, and api::HttpError when the request fails or
// is refused.
QCoro::Task<QByteArray> fetchImageBytes(std::shared_ptr<api::HttpClient> client, QString url,
                                        api::HttpHeaders headers);

// None for more than kImageMaxBytes, an unknown format or an image over the allocation limit.
// Turned upright by its EXIF orientation; with a longestSide above 0 a larger picture is scaled
// down to it while decoding.
[[nodiscard]] std::optional<QImage> decodeImage(const QByteArray &bytes, int longestSide = 0);

} // namespace image_viewer
