#pragma once

#include <QString>
#include <QStringList>

namespace api {

// The path part of a request path (the text before "?" when it does not parse as a URI)
// equals a prefix or continues it with "/": "/chat" matches "/chat/x" but not "/chatter".
[[nodiscard]] bool matchesPathPrefix(const QString &requestPath, const QStringList &prefixes);

// First non-empty segment of the path without its query; "" when it has none.
[[nodiscard]] QString firstPathSegment(const QString &requestPath);

} // namespace api
