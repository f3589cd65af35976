#pragma once
// Picture addresses as note content and attachments hold them: possibly relative to the API,
// possibly carrying a token parameter, which is never used for fetching and never stored.

#include "app/core/api/http_types.h"

#include <QString>

namespace image_viewer {

// Cut before the first "?token=" (else "&token="), dropping everything after it; an address
// that is not http or https is then put right behind apiBaseUrl, no separator added (an empty
// base leaves it relative, as content keeps it).
[[nodiscard]] QString stripTokenFromUrl(const QString &url, const QString &apiBaseUrl = {});

// {"Authorization": "Bearer <token>"} when url has the API's scheme, host and port and a
// token is given; otherwise no headers (through imageRequestHeaders).
[[nodiscard]] api::HttpHeaders authImageHeaders(const QString &url, const QString &accessToken,
                                                const QString &apiBaseUrl);

} // namespace image_viewer
