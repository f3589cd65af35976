#pragma once
// Where the server is, and the per-server key that everything stored per server uses.

#include <QString>

namespace toolkit::prefs {
class PreferenceStore;
}

namespace api {

// "Varnoset/1.0 (Qt; linux)".
[[nodiscard]] QString userAgent();

// The process-wide API base URL, read each time a client is built.
class ApiConfig final {
public:
    // The server used when no preference names one: VARNOSET_API_URL from the environment,
    // else the local development server.
    [[nodiscard]] static QString defaultBaseUrl();
    // A build that defines VARNOSET_SERVER_URL locks the server; the preference is ignored.
    [[nodiscard]] static QString baseUrl();
    // Start-up: adopts the preference "server_url" when it is set and not empty.
    static void initialize(const toolkit::prefs::PreferenceStore &preferences);
    // Tests and the settings screen.
    static void setBaseUrl(const QString &url);
    static void resetToDefault();
};

[[nodiscard]] QString normalizeBaseUrl(const QString &url);

// Whether the URL in force (a build-locked one included) is another server than the built-in
// default (compared normalised, so a trailing slash or an upper-case host is the same server).
[[nodiscard]] bool isCustomServer();
// True when the build defines VARNOSET_SERVER_URL: the server cannot be changed.
[[nodiscard]] bool isServerUrlLocked();
// The host of the URL in force with its port when it names one other than the scheme's own
// ("tasks.example.org:8443"), or the URL itself when it has no host.
[[nodiscard]] QString serverHostLabel();
// First 32 lower-case hex digits of SHA-256 over the normalised URL's UTF-8 bytes.
[[nodiscard]] QString serverScopeKey(const QString &baseUrl);

} // namespace api
