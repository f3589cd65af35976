#pragma once
// Fetching the image a viewer shows. The caller's headers usually carry the signed-in user's
// bearer token, and image addresses come from note content (pasted, or written by the
// assistant): the token goes only to the API's own origin, never to any other address.

#include "app/core/api/http_client.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <memory>

namespace image_viewer {

// Same scheme, host and port (the scheme's default port when none is written).
[[nodiscard]] bool isSameOrigin(const QUrl &a, const QUrl &b);

// The caller's headers for `image`: unchanged on the API's origin; elsewhere without
// "Authorization" and "Cookie".
[[nodiscard]] api::HttpHeaders imageRequestHeaders(const QUrl &image,
                                                   const api::HttpHeaders &headers,
                                                   const QString &apiBaseUrl);

// GET of the image's bytes through the client, past its interceptors: the chain would put the
// session's token on any address. Throws api::HttpError when the request fails or is refused.
QCoro::Task<QByteArray> fetchImageBytes(std::shared_ptr<api::HttpClient> client, QString url,
                                        api::HttpHeaders headers);

} // namespace image_viewer
