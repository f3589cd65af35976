#include "server/http/http_server.h"

#include "server/context/server_context.h"
#include "server/http/json_reply.h"
#include "server/http/route_table.h"

#include <httplib.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <thread>

namespace server {

namespace {

// An attachment of 10 MiB with its multipart form around it; the attachment route holds the file
// itself to 10 MiB.
constexpr std::size_t maximumBodyBytes = 10 * 1024 * 1024 + 64 * 1024;
// Every open event stream and every running assistant reply keeps a worker; these many stay
// for everything else.
constexpr std::size_t workersBesidesStreams = 16;
// The TLS listener serves downloads only.
constexpr std::size_t tlsWorkers = 8;

std::string messageForStatus(int status)
{
    switch (status) {
    case 400: return "Bad request";
    case 404: return "Not found";
    case 405: return "Method not allowed";
    case 413: return "Request body too large";
    case 414: return "Request URI too long";
    case 500: return "Internal server error";
    default: return "Request failed";
    }
}

std::string describe(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return e.what();
    } catch (...) {
    }
    return "non-standard exception";
}

// What both listeners share: workers, socket options, limits and the replies of errors.
void configure(httplib::Server &http, std::size_t workers, bool verbose)
{
    http.new_task_queue = [workers] { return new httplib::ThreadPool(workers); };

    // httplib's default also sets SO_REUSEPORT, which would let a second server share a taken
    // port; SO_REUSEADDR alone still allows a quick restart over TIME_WAIT.
    http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        // Accepted connections inherit it: small replies on a kept connection must not wait
        // for the peer's delayed acknowledgement.
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    });

    // Larger bodies answer 413 before any route sees them.
    http.set_payload_max_length(maximumBodyBytes);

    // httplib gives each open connection a worker thread: an idle keep-alive connection is let
    // go after a second, so it neither starves other clients for long nor holds up a stop.
    http.set_keep_alive_max_count(1000);
    http.set_keep_alive_timeout(1);

    // Runs for every reply of 400 and above, routes' own included: fill only empty bodies.
    http.set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request &, httplib::Response &response) {
            if (!response.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            writeError(response, response.status, messageForStatus(response.status));
            return httplib::Server::HandlerResponse::Handled;
        }));

    http.set_exception_handler(
        [](const httplib::Request &request, httplib::Response &response, std::exception_ptr error) {
            std::fprintf(stderr, "varnoset-server: %s %s failed: %s\n", request.method.c_str(),
                         request.path.c_str(), describe(error).c_str());
            response = httplib::Response();
            writeError(response, 500, messageForStatus(500));
        });

    if (verbose) {
        http.set_logger([](const httplib::Request &request, const httplib::Response &response) {
            // One fprintf per line: stdio locks the stream, so lines from worker threads don't mix.
            std::fprintf(stderr, "%s %s -> %d\n", request.method.c_str(), request.path.c_str(),
                         response.status);
        });
    }
}

// Binds `http` to the host and port (0: any free one); the bound port, or 0.
int bindTo(httplib::Server &http, const std::string &host, int port)
{
    if (port == 0) {
        const int bound = http.bind_to_any_port(host);
        return bound > 0 ? bound : 0;
    }
    return http.bind_to_port(host, port) ? port : 0;
}

QString listenerUrl(const QString &scheme, const QString &host, int port)
{
    const QString shown = host.contains(u':') ? u'[' + host + u']' : host;
    return QStringLiteral("%1://%2:%3").arg(scheme, shown).arg(port);
}

} // namespace

HttpServer::HttpServer(ServerOptions options, ServerContext &context, RouteRegistration registerRoutes,
                       RouteRegistration registerTlsRoutes)
    : m_options(std::move(options))
    , m_context(context)
    , m_http(std::make_unique<httplib::Server>())
{
    configure(*m_http, std::size_t(maximumEventStreams) + std::size_t(maximumChatReplies) + workersBesidesStreams,
              m_options.verbose);
    RouteTable routes(*m_http, context);
    registerRoutes(routes, m_options);

    if (m_options.tlsPort) {
        m_tls = std::make_unique<httplib::SSLServer>(m_options.tlsCertificate.toLocal8Bit().constData(),
                                                     m_options.tlsKey.toLocal8Bit().constData());
        configure(*m_tls, tlsWorkers, m_options.verbose);
        RouteTable tlsRoutes(*m_tls, context);
        registerTlsRoutes(tlsRoutes, m_options);
    }
}

HttpServer::~HttpServer() = default;

bool HttpServer::bind(QString *error)
{
    const std::string host = m_options.host.toStdString();
    errno = 0;
    m_port = bindTo(*m_http, host, m_options.port);
    if (m_port == 0) {
        const QString reason = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                          : QStringLiteral("address not available");
        *error = QStringLiteral("cannot listen on %1:%2: %3").arg(m_options.host).arg(m_options.port).arg(reason);
        return false;
    }
    m_context.origin = url().toStdString();
    if (!m_tls)
        return true;
    if (!m_tls->is_valid()) {
        *error = QStringLiteral("cannot read the TLS certificate %1 or its key %2")
                     .arg(m_options.tlsCertificate, m_options.tlsKey);
        return false;
    }
    errno = 0;
    m_tlsPort = bindTo(*m_tls, host, *m_options.tlsPort);
    if (m_tlsPort == 0) {
        const QString reason = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                          : QStringLiteral("address not available");
        *error = QStringLiteral("cannot listen on %1:%2: %3").arg(m_options.host).arg(*m_options.tlsPort).arg(reason);
        return false;
    }
    m_context.tlsOrigin = tlsUrl().toStdString();
    return true;
}

QString HttpServer::url() const
{
    return listenerUrl(QStringLiteral("http"), m_options.host, m_port);
}

QString HttpServer::tlsUrl() const
{
    return m_tlsPort > 0 ? listenerUrl(QStringLiteral("https"), m_options.host, m_tlsPort) : QString();
}

bool HttpServer::run()
{
    {
        const std::lock_guard lock(m_stateMutex);
        if (m_stopRequested)
            return true;
        m_serving = true;
    }
    std::atomic<bool> tlsEnded = false;
    std::thread tls;
    if (m_tls && m_tlsPort > 0)
        tls = std::thread([this, &tlsEnded] {
            m_tls->listen_after_bind();
            tlsEnded = true;
        });
    const bool served = m_http->listen_after_bind();
    // The TLS listener ends with the plain one; a stop before its loop began is repeated.
    while (tls.joinable() && !tlsEnded) {
        m_tls->stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (tls.joinable())
        tls.join();
    const std::lock_guard lock(m_stateMutex);
    m_serving = false;
    return served;
}

void HttpServer::stop()
{
    m_context.changes.stop();
    bool serving = false;
    {
        const std::lock_guard lock(m_stateMutex);
        m_stopRequested = true;
        serving = m_serving;
    }
    if (!serving)
        return;
    // httplib ignores stop() until its loop has marked itself running, which run() cannot wait
    // for: give it a moment (bounded) to get there.
    for (int attempt = 0; attempt < 200 && !m_http->is_running(); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    m_http->stop();
}

} // namespace server
