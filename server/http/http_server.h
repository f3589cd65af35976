#pragma once
// The HTTP side of varnoset-server: the listening socket, the routes, and the replies every
// route shares (JSON 404s, 500s for handlers that throw, the optional request log).

#include "server/context/server_options.h"

#include <QString>

#include <memory>
#include <mutex>

namespace httplib {
class Server;
} // namespace httplib

namespace server {

struct ServerContext;
class RouteTable;

// Each open event stream holds a worker thread for as long as it lasts, so their number is
// bounded overall; the server keeps more workers than that for other requests.
constexpr int maximumEventStreams = 32;

class HttpServer final {
public:
    // Lists every route and what writes set off.
    using RouteRegistration = void (*)(RouteTable &routes, const ServerOptions &options);

    // context outlives the server. The TLS listener, when the options ask for one, serves the
    // routes `registerTlsRoutes` lists.
    HttpServer(ServerOptions options, ServerContext &context, RouteRegistration registerRoutes,
               RouteRegistration registerTlsRoutes);
    ~HttpServer();

    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    // Binds the listening sockets (port 0 picks a free one): the plain one, and the one with TLS
    // for the releases when the options ask for it. On failure returns false and the reason, for
    // example when a port is taken or the certificate cannot be read.
    [[nodiscard]] bool bind(QString *error);

    // The bound port, and the address clients use: "http://H:N".
    [[nodiscard]] int port() const { return m_port; }
    [[nodiscard]] QString url() const;
    // "https://H:N" of the TLS listener; empty without one.
    [[nodiscard]] QString tlsUrl() const;

    // Serves on the calling thread until stop() (the TLS listener on a thread of its own);
    // returns false when serving failed.
    bool run();

    // Safe from any thread, also before run() has started or after it returned. Also ends open
    // event streams, whose workers the stop would otherwise wait for.
    void stop();

private:
    ServerOptions m_options;
    ServerContext &m_context;
    std::unique_ptr<httplib::Server> m_http;
    int m_port = 0;
    std::unique_ptr<httplib::Server> m_tls;
    int m_tlsPort = 0;

    std::mutex m_stateMutex;
    bool m_stopRequested = false;
    bool m_serving = false;
};

} // namespace server
