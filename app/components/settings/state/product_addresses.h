#pragma once
// The product's own addresses, in one table: its web pages (terms, privacy, security and the
// service providers, on the site), the support mailbox and the endpoint outside AI clients
// connect to. The site is the build's VARNOSET_SITE_URL, by default the server's origin; the
// mailbox is VARNOSET_SUPPORT_EMAIL, by default "support@" and the site's host; the endpoint is
// VARNOSET_MCP_URL, which no build sets by default.

#include <QString>
#include <QUrl>

#include <optional>

namespace settings {

enum class ProductPage { terms, privacy, security, serviceProviders };

// "/terms.html", "/privacy.html", "/security.html", "/service-providers.html".
[[nodiscard]] QString productPagePath(ProductPage page);
// The site's page at `path`.
[[nodiscard]] QUrl sitePageUrl(const QString &path);
[[nodiscard]] QUrl productPageUrl(ProductPage page);

[[nodiscard]] QString supportEmail();
// "mailto:" and the support mailbox.
[[nodiscard]] QString supportMailLink();
// None when the build names no endpoint.
[[nodiscard]] std::optional<QString> mcpEndpointUrl();

} // namespace settings
