/*
 * Builds the values a call carries through the HTTP client and answers questions about them. A
 * request turns into its final URL and tells whether it writes or belongs to an ended session. A
 * failure becomes an HttpError that keeps the request, the reply if there was one, and a typed
 * object by which special cases are recognised later. Cancelling a CancelToken runs its registered
 * callbacks synchronously, inside the call.
 */
#include "app/core/api/http_types.h"

#include "app/core/session/session_ended.h"

#include <QUrlQuery>

#include <stdexcept>

namespace api {

std::optional<QString> HttpHeaders::value(const QString &name) const
{
    for (const auto &[key, value] : m_entries)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

void HttpHeaders::set(const QString &name, const QString &value)
{
    // The old entries go first, so a replaced header moves to the end of the list and takes the
    // new spelling of its name.
    remove(name);
    m_entries.append({name, value});
}

void HttpHeaders::remove(const QString &name)
{
    m_entries.removeIf([&](const QPair<QString, QString> &entry) {
        return entry.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

void CancelToken::cancel(const QString &reason)
{
    if (m_cancelled)
        return;
    // Set before any callback runs: a callback that calls cancel() again returns at once, and one
    // registered from inside a callback runs immediately instead of being stored and never called.
    m_cancelled = true;
    m_reason = reason;
    // A callback may remove others; take them all first.
    auto callbacks = std::exchange(m_callbacks, {});
    // The map is ordered by id, so callbacks run in the order they were registered.
    for (auto &[id, callback] : callbacks)
        callback();
}

int CancelToken::onCancel(std::function<void()> callback)
{
    const int id = m_nextId++;
    // On a token already cancelled the callback runs before this returns, so the caller must be
    // ready for it by then. The id is never stored, and passing it to removeCallback later does
    // nothing.
    if (m_cancelled) {
        callback();
        return id;
    }
    m_callbacks.emplace(id, std::move(callback));
    return id;
}

void CancelToken::removeCallback(int id)
{
    m_callbacks.erase(id);
}

QUrl ApiRequest::uri() const
{
    QUrl relative(path);
    QUrl url;
    // A path with a scheme of its own is taken as a full URL, and baseUrl is ignored.
    if (relative.isValid() && !relative.scheme().isEmpty()) {
        url = relative;
    } else {
        QString base = baseUrl;
        // Exactly one slash joins the two: base "x/v1//" and path "tasks" give "x/v1/tasks". An
        // empty path leaves the base without its trailing slashes.
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        QString tail = path;
        if (!tail.isEmpty() && !tail.startsWith(QLatin1Char('/')))
            tail.prepend(QLatin1Char('/'));
        url = QUrl(base + tail);
    }
    if (!queryParameters.isEmpty()) {
        // Starts from the query already in the path, so the parameters are added behind it. Key
        // and value are encoded first, because a raw "&", "=" or "%" would be read as query
        // syntax: the value "a&b" goes in as "a%26b".
        QUrlQuery query(url);
        for (const auto &[key, value] : queryParameters)
            query.addQueryItem(QString::fromUtf8(QUrl::toPercentEncoding(key)),
                               QString::fromUtf8(QUrl::toPercentEncoding(value)));
        url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    }
    return url;
}

QString pathSegment(const QString &value)
{
    // URLs read "%2E" as ".", so a dot segment cannot be encoded away: no id is one.
    if (value.isEmpty() || value == QLatin1String(".") || value == QLatin1String(".."))
        throw std::invalid_argument("not an id: \"" + value.toStdString() + "\"");
    // Percent-encoded text is pure ASCII, so fromLatin1 loses nothing; "a/b" becomes "a%2Fb".
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

QString ApiRequest::pathWithoutQuery() const
{
    const qsizetype mark = path.indexOf(QLatin1Char('?'));
    return mark < 0 ? path : path.left(mark);
}

bool ApiRequest::isWrite() const
{
    const QString verb = upperMethod();
    return verb == QLatin1String("POST") || verb == QLatin1String("PUT")
           || verb == QLatin1String("DELETE") || verb == QLatin1String("PATCH");
}

bool ApiRequest::sessionEnded() const
{
    // A request without a session or without a scope never counts as ended.
    return session && scope && !session->isCurrent(*scope);
}

QString ApiRequest::describe() const
{
    return upperMethod() + QLatin1Char(' ') + pathWithoutQuery();
}

QString httpErrorKindName(HttpErrorKind kind)
{
    // There is no default case, so compilers that check enum switches can point out a new kind
    // left without a name.
    switch (kind) {
    case HttpErrorKind::connectTimeout: return QStringLiteral("connectionTimeout");
    case HttpErrorKind::sendTimeout: return QStringLiteral("sendTimeout");
    case HttpErrorKind::receiveTimeout: return QStringLiteral("receiveTimeout");
    case HttpErrorKind::badCertificate: return QStringLiteral("badCertificate");
    case HttpErrorKind::badResponse: return QStringLiteral("badResponse");
    case HttpErrorKind::cancel: return QStringLiteral("cancel");
    case HttpErrorKind::connectionError: return QStringLiteral("connectionError");
    case HttpErrorKind::unknown: break;
    }
    return QStringLiteral("unknown");
}

HttpError::HttpError(HttpErrorKind kind, ApiRequest request, QString message,
                     std::optional<ApiResponse> response,
                     std::shared_ptr<const models::AppException> object)
    : m_kind(kind), m_request(std::move(request)), m_message(std::move(message)),
      m_response(std::move(response)), m_object(std::move(object))
{
    // Built last, once every member toString() reads is set. what() is noexcept and returns a
    // pointer into these bytes, which therefore have to live as long as the error.
    m_what = toString().toUtf8();
}

std::optional<int> HttpError::statusCode() const
{
    if (!m_response)
        return std::nullopt;
    return m_response->statusCode;
}

QString HttpError::toString() const
{
    QString text = QStringLiteral("HttpError [") + httpErrorKindName(m_kind) + QStringLiteral("]: ")
                   + m_message;
    if (m_object)
        text += QStringLiteral("\nError: ") + m_object->toString();
    return text;
}

HttpError HttpError::offlineQueued(ApiRequest request)
{
    return HttpError(HttpErrorKind::connectionError, std::move(request),
                     QStringLiteral("OFFLINE_QUEUED: Operation queued for sync."), std::nullopt,
                     std::make_shared<models::OfflineQueuedException>());
}

bool HttpError::isOfflineQueued() const
{
    // Recognised by the type of the object, not by the message, so the wording can change without
    // breaking this test.
    return objectAs<models::OfflineQueuedException>() != nullptr;
}

HttpError HttpError::sessionEnded(ApiRequest request)
{
    // The description and message are taken while the request is still whole; it is moved into the
    // error below.
    auto ended = std::make_shared<session::SessionEnded>(request.describe());
    const QString message = ended->toString();
    return HttpError(HttpErrorKind::cancel, std::move(request), message, std::nullopt,
                     std::move(ended));
}

bool HttpError::isSessionEnded() const
{
    return objectAs<session::SessionEnded>() != nullptr;
}

} // namespace api
