#include "server/http/http_server.h"

#include "server/context/server_context.h"
#include "server/http/json_reply.h"
#include "server/http/route_table.h"

#include <httplib.h>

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
// Every open event stream keeps a worker; these many stay for everything else.
constexpr std::size_t workersBesidesStreams = 16;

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

} // namespace

HttpServer::HttpServer(ServerOptions options, ServerContext &context,
                       RouteRegistration registerRoutes)
    : m_options(std::move(options))
    , m_context(context)
    , m_http(std::make_unique<httplib::Server>())
{
    m_http->new_task_queue = [] {
        return new httplib::ThreadPool(std::size_t(maximumEventStreams) + workersBesidesStreams);
    };

    // httplib's default also sets SO_REUSEPORT, which would let a second server share a taken
    // port; SO_REUSEADDR alone still allows a quick restart over TIME_WAIT.
    m_http->set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        // Accepted connections inherit it: small replies on a kept connection must not wait
        // for the peer's delayed acknowledgement.
        setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    });

    // Larger bodies answer 413 before any route sees them.
    m_http->set_payload_max_length(maximumBodyBytes);

    // httplib gives each open connection a worker thread: an idle keep-alive connection is let
    // go after a second, so it neither starves other clients for long nor holds up a stop.
    m_http->set_keep_alive_max_count(1000);
    m_http->set_keep_alive_timeout(1);

    // Runs for every reply of 400 and above, routes' own included: fill only empty bodies.
    m_http->set_error_handler(httplib::Server::HandlerWithResponse(
        [](const httplib::Request &, httplib::Response &response) {
            if (!response.body.empty())
                return httplib::Server::HandlerResponse::Unhandled;
            writeError(response, response.status, messageForStatus(response.status));
            return httplib::Server::HandlerResponse::Handled;
        }));

    m_http->set_exception_handler(
        [](const httplib::Request &request, httplib::Response &response, std::exception_ptr error) {
            std::fprintf(stderr, "varnoset-server: %s %s failed: %s\n", request.method.c_str(),
                         request.path.c_str(), describe(error).c_str());
            response = httplib::Response();
            writeError(response, 500, messageForStatus(500));
        });

    if (m_options.verbose) {
        m_http->set_logger([](const httplib::Request &request, const httplib::Response &response) {
            // One fprintf per line: stdio locks the stream, so lines from worker threads don't mix.
            std::fprintf(stderr, "%s %s -> %d\n", request.method.c_str(), request.path.c_str(),
                         response.status);
        });
    }

    RouteTable routes(*m_http, context);
    registerRoutes(routes, m_options);
}

HttpServer::~HttpServer() = default;

bool HttpServer::bind(QString *error)
{
    const std::string host = m_options.host.toStdString();
    errno = 0;
    if (m_options.port == 0) {
        const int port = m_http->bind_to_any_port(host);
        m_port = port > 0 ? port : 0;
    } else if (m_http->bind_to_port(host, m_options.port)) {
        m_port = m_options.port;
    }
    if (m_port > 0) {
        m_context.origin = url().toStdString();
        return true;
    }
    const QString reason = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno))
                                      : QStringLiteral("address not available");
    *error = QStringLiteral("cannot listen on %1:%2: %3")
                 .arg(m_options.host)
                 .arg(m_options.port)
                 .arg(reason);
    return false;
}

QString HttpServer::url() const
{
    const QString host = m_options.host.contains(u':') ? u'[' + m_options.host + u']'
                                                       : m_options.host;
    return QStringLiteral("http://%1:%2").arg(host).arg(m_port);
}

bool HttpServer::run()
{
    {
        const std::lock_guard lock(m_stateMutex);
        if (m_stopRequested)
            return true;
        m_serving = true;
    }
    const bool served = m_http->listen_after_bind();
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
