#pragma once
// What varnoset-server runs with: command line options over environment defaults.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace server {

struct ServerOptions final {
    QString host = QStringLiteral("127.0.0.1");
    int port = 8787; // 0 picks a free port
    QString dataDir;
    bool verbose = false;    // VARNOSET_SERVER_VERBOSE: one stderr line per request
    bool testRoutes = false; // see test_routes.h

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

} // namespace server
