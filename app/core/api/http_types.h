#pragma once
// The values that travel through the HTTP client and its interceptors: the request (with its
// string-keyed flags), the reply, the transport error and the cancel handle.

#include "app/core/session/session_scope_source.h"
#include "app/models/exceptions.h"
#include "toolkit/json/json.h"
#include "toolkit/json/json_text.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace api {

using toolkit::json::Json;

// Keys of ApiRequest::extras read and written by the interceptors.
namespace flags {
inline const QString skipCoalesce = QStringLiteral("skipCoalesce");
inline const QString coalesceLeaderKey = QStringLiteral("_coalesceLeaderKey");
inline const QString isQueueReplay = QStringLiteral("isQueueReplay");
inline const QString neverOfflineQueue = QStringLiteral("neverOfflineQueue");
inline const QString skipRetry = QStringLiteral("skipRetry");
inline const QString retryCount = QStringLiteral("retryCount");
inline const QString authRefreshTransient = QStringLiteral("authRefreshTransient");
} // namespace flags

// Header list with case-insensitive names; keeps the caller's spelling and order.
class HttpHeaders final {
public:
    [[nodiscard]] std::optional<QString> value(const QString &name) const;
    [[nodiscard]] bool contains(const QString &name) const { return value(name).has_value(); }
    // Replaces every header of that name.
    void set(const QString &name, const QString &value);
    void remove(const QString &name);
    [[nodiscard]] const QList<QPair<QString, QString>> &entries() const { return m_entries; }
    [[nodiscard]] bool isEmpty() const { return m_entries.isEmpty(); }

private:
    QList<QPair<QString, QString>> m_entries;
};

// Fired at most once; callbacks registered afterwards run at once.
class CancelToken final {
public:
    void cancel(const QString &reason = QString());
    [[nodiscard]] bool isCancelled() const { return m_cancelled; }
    [[nodiscard]] const QString &reason() const { return m_reason; }
    // The id removes the callback again (a finished request must not be called back).
    int onCancel(std::function<void()> callback);
    void removeCallback(int id);

private:
    bool m_cancelled = false;
    QString m_reason;
    int m_nextId = 1;
    std::map<int, std::function<void()>> m_callbacks;
};

enum class ResponseType {
    json,   // body decoded as JSON when it parses, else kept as text
    bytes,  // body kept as raw bytes only
    stream, // body read chunk by chunk (server-sent events); a receive time-out only when asked
};

// One part of a multipart/form-data body.
struct FormPart final {
    QString name;
    QByteArray data;
    // Set for a file part: its file name and content type.
    QString fileName;
    QString contentType;
};

// The body as it goes out: bytes sent so far and the total (0 or less while unknown).
using SendProgress = std::function<void(qint64 sent, qint64 total)>;
// The reply's body as it comes in: bytes received so far and the total its length announced
// (0 or less while unknown).
using ReceiveProgress = std::function<void(qint64 received, qint64 total)>;

struct ApiRequest final {
    QString method = QStringLiteral("GET");
    // As the caller gave it, relative to baseUrl; may carry its own query.
    QString path;
    QList<QPair<QString, QString>> queryParameters;
    std::optional<Json> body;
    HttpHeaders headers;
    QVariantMap extras;
    QString baseUrl;
    std::optional<std::chrono::milliseconds> connectTimeout;
    std::optional<std::chrono::milliseconds> sendTimeout;
    std::optional<std::chrono::milliseconds> receiveTimeout;
    ResponseType responseType = ResponseType::json;
    std::shared_ptr<CancelToken> cancelToken;
    // A multipart/form-data body in place of the JSON one, its parts in this order.
    std::shared_ptr<const QList<FormPart>> form;
    SendProgress sendProgress;
    ReceiveProgress receiveProgress;
    // PEM certificates trusted beside the system's (the client's, for tests only).
    QByteArray extraTrustedCertificates;
    // Set: a successful reply's body is written to this file chunk by chunk, never held whole,
    // and the file replaced only once the body is complete; the response then has no body.
    QString downloadPath;
    // The session the request was made in, and the window's source that tells whether it still
    // is the current one; none on a client without a session.
    std::optional<session::SessionScope> scope;
    std::shared_ptr<const session::SessionScopeSource> session;

    // Base URL + path + query parameters; the coalescing key of a GET.
    [[nodiscard]] QUrl uri() const;
    // The path without its query.
    [[nodiscard]] QString pathWithoutQuery() const;
    [[nodiscard]] bool flag(const QString &key) const { return extras.value(key).toBool(); }
    [[nodiscard]] QString upperMethod() const { return method.toUpper(); }
    [[nodiscard]] bool isWrite() const;
    // Made in a session that is no longer the window's: its reply is dropped, never re-sent.
    [[nodiscard]] bool sessionEnded() const;
    // "POST /tasks", for log lines.
    [[nodiscard]] QString describe() const;
};

class ResponseStream;

struct ApiResponse final {
    ApiRequest request;
    int statusCode = 0;
    QString statusMessage;
    HttpHeaders headers;
    // The body as received; its tree (JSON, a text when the body is not JSON, null when empty) is
    // parsed only when asked for. Shared between coalesced followers, never copied.
    toolkit::json::JsonText data;
    QByteArray rawBody;
    bool isRedirect = false;
    QList<QUrl> redirects;
    QVariantMap extras;
    // Set for ResponseType::stream; the body is then read from here.
    std::shared_ptr<ResponseStream> stream;

    [[nodiscard]] const Json &body() const { return data.tree(); }
};

// The HTTP client's error kinds.
enum class HttpErrorKind {
    connectTimeout,
    sendTimeout,
    receiveTimeout,
    badCertificate,
    badResponse, // a reply with a failing status
    cancel,
    connectionError,
    unknown,
};

[[nodiscard]] QString httpErrorKindName(HttpErrorKind kind);

// A value (an id read from a link, say) as one segment of a request's path: percent-encoded, so
// that no "/", "?" or "#" in it can name another route. An empty value, "." and ".." throw
// std::invalid_argument.
[[nodiscard]] QString pathSegment(const QString &value);

// What the client throws for a failed request.
class HttpError final : public std::exception {
public:
    HttpError(HttpErrorKind kind, ApiRequest request, QString message = QString(),
              std::optional<ApiResponse> response = std::nullopt,
              std::shared_ptr<const models::AppException> object = nullptr);

    [[nodiscard]] HttpErrorKind kind() const { return m_kind; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const ApiRequest &request() const { return m_request; }
    [[nodiscard]] ApiRequest &request() { return m_request; }
    [[nodiscard]] const std::optional<ApiResponse> &response() const { return m_response; }
    // The error object: a CircuitOpenException, the offline-queued marker, or none.
    [[nodiscard]] const std::shared_ptr<const models::AppException> &object() const
    {
        return m_object;
    }
    template<typename T>
    [[nodiscard]] const T *objectAs() const
    {
        return dynamic_cast<const T *>(m_object.get());
    }
    [[nodiscard]] std::optional<int> statusCode() const;
    [[nodiscard]] QString toString() const;
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }

    // A write that went into the offline queue instead of the network.
    [[nodiscard]] static HttpError offlineQueued(ApiRequest request);
    [[nodiscard]] bool isOfflineQueued() const;
    // A request, reply or re-send of an ended session, dropped: a cancel.
    [[nodiscard]] static HttpError sessionEnded(ApiRequest request);
    [[nodiscard]] bool isSessionEnded() const;

private:
    HttpErrorKind m_kind;
    ApiRequest m_request;
    QString m_message;
    std::optional<ApiResponse> m_response;
    std::shared_ptr<const models::AppException> m_object;
    QByteArray m_what;
};

// Status 200 to 299 is a success; anything else is a bad response.
[[nodiscard]] inline bool isSuccessStatus(int status)
{
    return status >= 200 && status < 300;
}

} // namespace api
