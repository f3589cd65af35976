#pragma once
// The HTTP client over QNetworkAccessManager: base options, per-phase time-outs of our own
// (Qt has only a whole-transfer time-out), the interceptor chain, cancellation and streamed
// replies. Lives on the UI thread; every call returns a task that throws HttpError on failure.

#include "app/core/api/http_types.h"
#include "app/core/api/interceptor.h"

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

namespace api {

struct BaseOptions final {
    QString baseUrl;
    HttpHeaders headers;
    // None: that phase never times out.
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    // The window's session: every request is stamped with its scope when made, and a request
    // or reply whose scope has ended by the time it would go out or land is dropped.
    std::shared_ptr<const session::SessionScopeSource> session;
    // Certificates (PEM) trusted beside the system's, for tests only: a test server's own.
    QByteArray extraTrustedCertificates;
};

// Per-call additions to the base options.
struct RequestOptions final {
    QList<QPair<QString, QString>> queryParameters;
    HttpHeaders headers;
    QVariantMap extras;
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    // Turns a receive time-out off for this call. A stream has one only when `receiveTimeout`
    // is set here: the longest silence between two of its chunks.
    bool noReceiveTimeout = false;
    ResponseType responseType = ResponseType::json;
    std::shared_ptr<CancelToken> cancelToken;
    // See ApiRequest.
    std::shared_ptr<const QList<FormPart>> form;
    SendProgress sendProgress;
    ReceiveProgress receiveProgress;
    QString downloadPath;
};

// The body of a ResponseType::stream reply, read chunk by chunk.
class ResponseStream final {
public:
    ~ResponseStream();
    // The next chunk, or none at the end. Throws HttpError when the connection fails or is
    // cancelled (through the request's cancel token or cancel()).
    QCoro::Task<std::optional<QByteArray>> next();
    void cancel(const QString &reason = QString());

    ResponseStream(const ResponseStream &) = delete;
    ResponseStream &operator=(const ResponseStream &) = delete;

    struct State;
    explicit ResponseStream(std::shared_ptr<State> state);

private:
    std::shared_ptr<State> m_state;
};

class HttpClient {
public:
    // An empty interceptor list gives a bare client. Throws std::invalid_argument for a
    // non-empty base URL without a host.
    explicit HttpClient(BaseOptions options,
                        std::vector<std::shared_ptr<Interceptor>> interceptors = {});
    virtual ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    [[nodiscard]] const BaseOptions &options() const { return m_options; }
    [[nodiscard]] const std::vector<std::shared_ptr<Interceptor>> &interceptors() const
    {
        return m_interceptors;
    }

    QCoro::Task<ApiResponse> get(QString path, RequestOptions options = {});
    QCoro::Task<ApiResponse> post(QString path, std::optional<Json> body = std::nullopt,
                                  RequestOptions options = {});
    QCoro::Task<ApiResponse> put(QString path, std::optional<Json> body = std::nullopt,
                                 RequestOptions options = {});
    QCoro::Task<ApiResponse> patch(QString path, std::optional<Json> body = std::nullopt,
                                   RequestOptions options = {});
    QCoro::Task<ApiResponse> del(QString path, std::optional<Json> body = std::nullopt,
                                 RequestOptions options = {});

    // The request as the verbs build it: base URL, base headers under the call's, time-outs,
    // the session scope.
    [[nodiscard]] ApiRequest makeRequest(QString method, QString path, std::optional<Json> body,
                                         RequestOptions options) const;
    // Through the interceptor chain. Work of an ended session ends as HttpError::sessionEnded:
    // not sent when it ended before the request went out, dropped when it ended before the
    // reply (or the error steps' answer) came back.
    QCoro::Task<ApiResponse> send(ApiRequest request);
    // Straight to the network, bypassing every interceptor (re-sends use this). A failing
    // status throws a badResponse HttpError carrying the reply.
    QCoro::Task<ApiResponse> fetch(ApiRequest request);

private:
    BaseOptions m_options;
    std::vector<std::shared_ptr<Interceptor>> m_interceptors;
    // Shared with running requests, so that a client dropped mid-request does not pull the
    // network out from under them.
    std::shared_ptr<QNetworkAccessManager> m_network;
};

// A QNetworkAccessManager that puts our User-Agent on every request that has none, so plain
// connections made anywhere in the process identify themselves like the shared client.
[[nodiscard]] std::unique_ptr<QNetworkAccessManager> createNetworkAccessManager();

// Requests of this thread waiting for their reply (a stream until its headers arrive). Tests
// that move a fake clock hold it still while one is, or its time-outs would fire.
[[nodiscard]] int requestsInFlight();

} // namespace api
