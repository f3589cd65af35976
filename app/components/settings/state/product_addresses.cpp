/*
 * Builds the outward addresses from build settings, with fallbacks for the site and the mailbox.
 * Page URLs and the fallback mailbox both start from the site's origin, so without settings they
 * follow the server; the endpoint has no fallback.
 */
#include "app/components/settings/state/product_addresses.h"

#include "app/core/api/api_config.h"

namespace settings {

namespace {

QString siteOrigin()
{
#ifdef VARNOSET_SITE_URL
    QString origin = QStringLiteral(VARNOSET_SITE_URL);
#else
    // The server's origin: an API path under it is not where the site's pages are.
    const QUrl server(api::normalizeBaseUrl(api::ApiConfig::baseUrl()));
    // Scheme, host and port survive. An address without a host is kept whole, since there is no
    // origin to cut it down to.
    QString origin = server.host().isEmpty()
                         ? server.toString()
                         : server.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment
                                           | QUrl::RemoveUserInfo)
                               .toString();
#endif
    // Page paths begin with a slash, so one left here would be doubled.
    while (origin.endsWith(QLatin1Char('/')))
        origin.chop(1);
    return origin;
}

} // namespace

QString productPagePath(ProductPage page)
{
    switch (page) {
    case ProductPage::terms:
        return QStringLiteral("/terms.html");
    case ProductPage::privacy:
        return QStringLiteral("/privacy.html");
    case ProductPage::security:
        return QStringLiteral("/security.html");
    case ProductPage::serviceProviders:
        break;
    }
    return QStringLiteral("/service-providers.html");
}

QUrl sitePageUrl(const QString &path)
{
    // Strict mode gives an invalid URL for malformed input instead of repairing it.
    return QUrl(siteOrigin() + path, QUrl::StrictMode);
}

QUrl productPageUrl(ProductPage page)
{
    return sitePageUrl(productPagePath(page));
}

QString supportEmail()
{
#ifdef VARNOSET_SUPPORT_EMAIL
    return QStringLiteral(VARNOSET_SUPPORT_EMAIL);
#else
    // Only the host is taken, so a port never ends up in the mailbox.
    const QString host = QUrl(siteOrigin()).host();
    return QStringLiteral("support@") + (host.isEmpty() ? QStringLiteral("localhost") : host);
#endif
}

QString supportMailLink()
{
    return QStringLiteral("mailto:") + supportEmail();
}

std::optional<QString> mcpEndpointUrl()
{
#ifdef VARNOSET_MCP_URL
    const QString url = QStringLiteral(VARNOSET_MCP_URL);
    // A setting defined as empty counts as no endpoint.
    if (!url.isEmpty())
        return url;
#endif
    return std::nullopt;
}

} // namespace settings
