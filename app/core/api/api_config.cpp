#include "app/core/api/api_config.h"

#include "toolkit/prefs/preference_store.h"

#include <QCryptographicHash>
#include <QUrl>

#include <optional>

namespace api {
namespace {

std::optional<QString> &overridden()
{
    static std::optional<QString> url;
    return url;
}

} // namespace

QString userAgent()
{
    return QStringLiteral("Varnoset/1.0 (Qt; linux)");
}

QString ApiConfig::defaultBaseUrl()
{
    const QString fromEnvironment = qEnvironmentVariable("VARNOSET_API_URL").trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QStringLiteral("http://127.0.0.1:8787");
}

QString ApiConfig::baseUrl()
{
#ifdef VARNOSET_SERVER_URL
    return QStringLiteral(VARNOSET_SERVER_URL);
#else
    if (overridden())
        return *overridden();
    return defaultBaseUrl();
#endif
}

void ApiConfig::initialize(const toolkit::prefs::PreferenceStore &preferences)
{
    std::optional<QString> url;
    try {
        url = preferences.getString(QStringLiteral("server_url"));
    } catch (const std::exception &) {
        // A value of another type is treated as unset.
    }
    if (url && !url->isEmpty())
        overridden() = *url;
}

void ApiConfig::setBaseUrl(const QString &url)
{
    overridden() = url;
}

void ApiConfig::resetToDefault()
{
    overridden().reset();
}

QString normalizeBaseUrl(const QString &url)
{
    QString trimmed = url.trimmed();
    while (trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QUrl parsed(trimmed, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.scheme().isEmpty() || parsed.host().isEmpty())
        return trimmed;
    const QString scheme = parsed.scheme().toLower();
    QString host = parsed.host().toLower();
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    const int port = parsed.port();
    const bool defaultPort = (scheme == QLatin1String("https") && port == 443)
                             || (scheme == QLatin1String("http") && port == 80);
    QString path = parsed.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    QString result = scheme + QStringLiteral("://") + host;
    if (port >= 0 && !defaultPort)
        result += QLatin1Char(':') + QString::number(port);
    return result + path;
}

bool isCustomServer()
{
    // The URL in force, the build's locked one included, against the built-in default.
    return normalizeBaseUrl(ApiConfig::baseUrl()) != normalizeBaseUrl(ApiConfig::defaultBaseUrl());
}

bool isServerUrlLocked()
{
#ifdef VARNOSET_SERVER_URL
    return true;
#else
    return false;
#endif
}

QString serverHostLabel()
{
    const QString url = ApiConfig::baseUrl();
    // Normalised first, so a port that is the scheme's own is not shown.
    const QUrl parsed(normalizeBaseUrl(url));
    QString host = parsed.host();
    if (host.isEmpty())
        return url;
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    // Two servers on one host differ by their port only.
    return parsed.port() >= 0 ? host + QLatin1Char(':') + QString::number(parsed.port()) : host;
}

QString serverScopeKey(const QString &baseUrl)
{
    const QByteArray digest = QCryptographicHash::hash(normalizeBaseUrl(baseUrl).toUtf8(),
                                                       QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toHex().left(32));
}

} // namespace api
