// varnoset-server [--host H] [--port N] [--data-dir DIR] [--tls-port N --tls-cert F --tls-key F]:
// the local Varnoset server.
#include "server/context/server_context.h"
#include "server/context/server_options.h"
#include "server/data_dir.h"
#include "server/http/http_server.h"
#include "server/http/idempotency.h"
#include "server/releases/release_watch.h"
#include "server/routes.h"
#include "server/search/search_indexer.h"
#include "server/stop_signals.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

int fail(const QString &message)
{
    std::fprintf(stderr, "varnoset-server: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    server::blockStopSignals();
    // A client that hangs up mid-reply must not end the server.
    std::signal(SIGPIPE, SIG_IGN);

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const server::ParsedOptions parsed =
        server::parseServerOptions(arguments, QProcessEnvironment::systemEnvironment());
    switch (parsed.outcome) {
    case server::ParsedOptions::Outcome::Help:
        std::fputs(qPrintable(server::usageText()), stdout);
        return 0;
    case server::ParsedOptions::Outcome::Error:
        return fail(parsed.error + QStringLiteral("\nRun varnoset-server --help for usage."));
    case server::ParsedOptions::Outcome::Run:
        break;
    }

    QString error;
    if (!server::prepareDataDir(parsed.options.dataDir, &error))
        return fail(error);
    std::unique_ptr<server::ServerContext> context;
    try {
        context = std::make_unique<server::ServerContext>(parsed.options);
        // Before the first request: replay keys past their day go, and an index another
        // version built is made again.
        server::purgeOldIdempotencyKeys(context->database, server::nowMilliseconds());
        server::searchIndexer().rebuildIfStale(context->database);
    } catch (const std::exception &e) {
        return fail(QString::fromLocal8Bit(e.what()));
    }
    server::HttpServer http(parsed.options, *context, server::registerRoutes, server::registerTlsRoutes);
    if (!http.bind(&error))
        return fail(error);

    server::StopSignalWatcher watcher([&http] { http.stop(); });
    // Whoever started us waits for this line to learn the port: flush it at once.
    std::printf("listening on %s\n", qPrintable(http.url()));
    if (!http.tlsUrl().isEmpty())
        std::printf("listening with TLS on %s\n", qPrintable(http.tlsUrl()));
    std::fflush(stdout);
    // Looks at the published releases while the server serves.
    server::ReleaseWatch releases(*context, parsed.options.releaseWatchSeconds);
    releases.start();
    const bool served = http.run();
    releases.stop();
    if (!served)
        return fail(QStringLiteral("serving on %1 failed").arg(http.url()));
    return 0;
}
