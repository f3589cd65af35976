/*
 * Compares request paths as text, by whole segments, so that a route can be recognised whatever
 * query follows it.
 */
#include "app/core/api/path_match.h"

#include <QUrl>

namespace api {
namespace {

QString pathPart(const QString &requestPath)
{
    // "/chat?x=1" gives "/chat"; for a full URL the scheme and host are dropped as well.
    const QUrl url(requestPath);
    if (url.isValid())
        return url.path();
    const qsizetype mark = requestPath.indexOf(QLatin1Char('?'));
    return mark < 0 ? requestPath : requestPath.left(mark);
}

} // namespace

bool matchesPathPrefix(const QString &requestPath, const QStringList &prefixes)
{
    const QString path = pathPart(requestPath);
    // Prefixes are expected without a trailing slash: "/chat/" would not match "/chat/x", as
    // another slash is appended.
    for (const QString &prefix : prefixes)
        if (path == prefix || path.startsWith(prefix + QLatin1Char('/')))
            return true;
    return false;
}

QString firstPathSegment(const QString &requestPath)
{
    // Split as text: read as a URI, "//tasks" would name a host, not a segment.
    const qsizetype mark = requestPath.indexOf(QLatin1Char('?'));
    const QString path = mark < 0 ? requestPath : requestPath.left(mark);
    for (const QString &segment : path.split(QLatin1Char('/')))
        if (!segment.isEmpty())
            return segment;
    return QString();
}

} // namespace api
