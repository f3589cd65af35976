/*
 * Turns a stored picture address into one without its token and, separately, builds the bearer
 * header for requesting a picture from the API.
 */
#include "app/components/image_viewer/state/image_url.h"

#include "app/components/image_viewer/state/image_fetch.h"

#include <QUrl>

namespace image_viewer {

QString stripTokenFromUrl(const QString &url, const QString &apiBaseUrl)
{
    QString kept = url;
    // The cut runs to the end of the text, so "/a.png?w=2&token=x&v=3" becomes "/a.png?w=2":
    // parameters before the token stay, those after it go too.
    for (const QLatin1String marker : {QLatin1String("?token="), QLatin1String("&token=")}) {
        const qsizetype at = kept.indexOf(marker);
        if (at >= 0)
            kept.truncate(at);
    }
    if (kept.startsWith(QLatin1String("http://")) || kept.startsWith(QLatin1String("https://")))
        return kept;
    return apiBaseUrl + kept;
}

api::HttpHeaders authImageHeaders(const QString &url, const QString &accessToken,
                                  const QString &apiBaseUrl)
{
    if (accessToken.isEmpty() || !QUrl(url).isValid() || !QUrl(apiBaseUrl).isValid())
        return {};
    api::HttpHeaders bearer;
    bearer.set(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + accessToken);
    return imageRequestHeaders(QUrl(url), bearer, apiBaseUrl);
}

} // namespace image_viewer
