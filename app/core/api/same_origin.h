#pragma once
// Origins: what a bearer token or a cookie belongs to.

#include <QUrl>

namespace api {

// Same scheme, host and port (the scheme's default port when none is written).
[[nodiscard]] bool isSameOrigin(const QUrl &a, const QUrl &b);

} // namespace api
