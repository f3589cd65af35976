/*
 * Compares origins; an https URL with no port matches one with 443 written.
 */
#include "app/core/api/same_origin.h"

namespace api {

namespace {

int portOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

} // namespace

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    // An empty host in b needs no check: it cannot equal a's non-empty one.
    if (!a.isValid() || !b.isValid() || a.host().isEmpty())
        return false;
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && portOf(a) == portOf(b);
}

} // namespace api
