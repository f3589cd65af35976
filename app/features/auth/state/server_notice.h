#pragma once
// The sign-in screens' notice for a server other than the built-in one, its reset, and the
// addresses of the site's legal pages that the registration screen links to.

#include "toolkit/state/state.h"

#include <QString>
#include <QUrl>

namespace auth {

struct ServerNotice final {
    bool shown = false;   // isCustomServer()
    QString host;         // serverHostLabel()
    bool canReset = false; // the build locks no server URL

    friend bool operator==(const ServerNotice &, const ServerNotice &) = default;
};

// Read from the API configuration; resetToDefaultServer builds it again.
extern const toolkit::state::ComputedUnit<ServerNotice> serverNoticeProvider;

// Back to the built-in server: the configuration, the stored "server_url" and the shared client
// (built again for the default server); the notices hide at once. Throws std::logic_error when
// the build locks the server URL.
void resetToDefaultServer(toolkit::state::Container &container);

// Hands the server address to the out-of-process session store; this platform has none.
void shareServerUrl(const QString &url);

inline const QString kTermsPath = QStringLiteral("/terms.html");
inline const QString kPrivacyPath = QStringLiteral("/privacy.html");

// The site's page at `path`: the build's VARNOSET_SITE_URL, by default the server's origin.
[[nodiscard]] QUrl sitePageUrl(const QString &path);

} // namespace auth
