#pragma once
// What varnoset-server runs with: command line options over environment defaults.

#include "server/auth/passwords.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

namespace server {

struct ServerOptions final {
    QString host = QStringLiteral("127.0.0.1");
    int port = 8787; // 0 picks a free port
    QString dataDir;
    bool verbose = false;    // VARNOSET_SERVER_VERBOSE: one stderr line per request
    bool testRoutes = false; // see test_routes.h
    bool calendarStandIn = true; // VARNOSET_SERVER_CALENDAR_STAND_IN=0: no calendar provider
    bool googleStandIn = false; // VARNOSET_SERVER_GOOGLE_STAND_IN=1, tests only: see google_auth_routes.h
    bool minimumHashCost = false; // VARNOSET_SERVER_PASSWORD_HASH=minimum, tests only: see passwords.h
    int accessTtlSeconds = 15 * 60;   // VARNOSET_SERVER_ACCESS_TTL_SECONDS
    int authRateLimit = 10;           // VARNOSET_SERVER_AUTH_RATE_LIMIT: attempts per window,
    int authRateWindowSeconds = 300;  // VARNOSET_SERVER_AUTH_RATE_WINDOW_SECONDS, per e-mail and per address
    int ssePingSeconds = 15;          // VARNOSET_SERVER_SSE_PING_SECONDS: keep-alive comment on event streams
    int maximumPageSize = 10000;      // VARNOSET_SERVER_MAX_PAGE_SIZE: rows in one page of a list
    int calendarRefreshSeconds = 60;  // VARNOSET_SERVER_CALENDAR_REFRESH_SECONDS: the calendar mirrors' refresh
    bool assistantStandIn = true; // VARNOSET_SERVER_ASSISTANT_STAND_IN=0: no assistant replies (503)
    int chatTokenMs = 20;         // VARNOSET_SERVER_CHAT_TOKEN_MS: between the words of a reply (0 or more)
    int approvalSeconds = 120;    // VARNOSET_SERVER_APPROVAL_SECONDS: how long a reply waits for an approval
    int chatMaxRounds = 3;        // VARNOSET_SERVER_CHAT_MAX_ROUNDS: tool calls before a reply pauses
    int releaseWatchSeconds = 5;      // VARNOSET_SERVER_RELEASE_WATCH_SECONDS: how often published releases are looked at
    // The second listener, with TLS, that serves the releases: --tls-port (0 picks a free one;
    // none: no such listener), --tls-cert and --tls-key (PEM files).
    std::optional<int> tlsPort;
    QString tlsCertificate;
    QString tlsKey;

    bool operator==(const ServerOptions &) const = default;
};

struct ParsedOptions final {
    enum class Outcome { Run, Help, Error };
    Outcome outcome = Outcome::Run;
    ServerOptions options;
    QString error; // set when outcome is Error
};

// arguments start with the program name, as argv does.
[[nodiscard]] ParsedOptions parseServerOptions(const QStringList &arguments,
                                               const QProcessEnvironment &environment);

[[nodiscard]] QString usageText();

[[nodiscard]] inline HashCost hashCostOf(const ServerOptions &options)
{
    return options.minimumHashCost ? HashCost::minimum : HashCost::interactive;
}

} // namespace server
