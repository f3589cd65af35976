#include "app/core/api/api_error.h"

#include "toolkit/log/log.h"

namespace api {
namespace {

const QString unreadableMessage = QStringLiteral("The server response could not be read.");
const QString notThrough = QStringLiteral("That did not go through. Try again.");

QString bodyText(const Json &body)
{
    if (body.is_string())
        return QString::fromStdString(body.get<std::string>());
    return QString::fromStdString(toolkit::json::dump(body));
}

std::optional<QString> detailsOf(const std::optional<Json> &body)
{
    if (!body || body->is_null())
        return std::nullopt;
    return bodyText(*body);
}

} // namespace

ApiRequestError::ApiRequestError(Fields fields) : m_fields(std::move(fields))
{
    m_what = m_fields.message.toUtf8();
}

ApiRequestError ApiRequestError::unreadable(const QString &diagnostic)
{
    Fields fields;
    fields.message = unreadableMessage;
    fields.body = Json(diagnostic.toStdString());
    fields.isUnreadable = true;
    return ApiRequestError(std::move(fields));
}

ApiRequestError ApiRequestError::fromTransportError(const HttpError &error)
{
    Fields fields;
    if (error.isOfflineQueued()) {
        fields.message = QStringLiteral("OFFLINE_QUEUED");
        return ApiRequestError(std::move(fields));
    }
    const std::optional<ApiResponse> &reply = error.response();
    fields.statusCode = error.statusCode();
    fields.isServiceUnavailable = error.objectAs<models::CircuitOpenException>() != nullptr;
    if (reply && !reply->body().is_null())
        fields.body = reply->body();

    switch (error.kind()) {
    case HttpErrorKind::connectTimeout:
    case HttpErrorKind::sendTimeout:
    case HttpErrorKind::receiveTimeout:
        fields.message = QStringLiteral("Connection timed out. Try again.");
        fields.isNetworkError = true;
        break;
    case HttpErrorKind::connectionError:
        fields.message = QStringLiteral("Could not reach the server. Check your connection.");
        fields.isNetworkError = true;
        break;
    case HttpErrorKind::badResponse:
        fields.message = readErrorMessage(fields.body).value_or(notThrough);
        break;
    case HttpErrorKind::cancel:
        if (fields.isServiceUnavailable)
            fields.message = QStringLiteral("This feature is temporarily unavailable. It should "
                                            "recover in about 30 seconds.");
        else
            fields.message = error.message().isEmpty() ? QStringLiteral("Request was cancelled.")
                                                       : error.message();
        break;
    case HttpErrorKind::badCertificate:
    case HttpErrorKind::unknown:
        fields.message = QStringLiteral("An unexpected error occurred.");
        break;
    }

    if (fields.statusCode == 429 && reply) {
        bool ok = false;
        const qint64 seconds =
            reply->headers.value(QStringLiteral("retry-after")).value_or(QString()).trimmed().toLongLong(&ok);
        if (ok)
            fields.retryAfter = std::chrono::seconds(seconds);
        fields.isContention = reply->headers.value(QStringLiteral("x-ratelimit-scope"))
                                  .value_or(QString())
                                  .trimmed()
                                  .isEmpty();
    }
    fields.authRefreshTransient = error.request().flag(flags::authRefreshTransient);
    return ApiRequestError(std::move(fields));
}

std::optional<QString> readErrorMessage(const std::optional<Json> &body)
{
    if (!body)
        return std::nullopt;
    if (body->is_object()) {
        for (const char *key : {"message", "error", "detail"}) {
            const auto found = body->find(key);
            if (found != body->end() && found->is_string())
                return QString::fromStdString(found->get<std::string>());
        }
        return std::nullopt;
    }
    if (body->is_string())
        return QString::fromStdString(body->get<std::string>());
    return std::nullopt;
}

bool isOfflineQueuedError(const std::exception &error)
{
    const auto *record = dynamic_cast<const ApiRequestError *>(&error);
    return record && record->message() == QLatin1String("OFFLINE_QUEUED");
}

bool isOfflineQueuedError(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &thrown) {
        return isOfflineQueuedError(thrown);
    } catch (...) {
        return false;
    }
}

AppFailure::AppFailure(FailureKind kind, QString message, bool retryable,
                       std::optional<QString> details,
                       std::optional<std::chrono::seconds> retryAfter, bool isContention)
    : m_kind(kind), m_message(std::move(message)), m_retryable(retryable),
      m_details(std::move(details)), m_retryAfter(retryAfter), m_isContention(isContention)
{
}

AppFailure AppFailure::from(const std::exception_ptr &error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiRequestError &record) {
        return fromApiRequestError(record);
    } catch (const AppFailureError &failure) {
        return failure.failure();
    } catch (...) {
    }
    return AppFailure(FailureKind::unknown, notThrough, true);
}

AppFailure AppFailure::fromApiRequestError(const ApiRequestError &error)
{
    const std::optional<int> status = error.statusCode();
    if (!status) {
        if (error.message() == QLatin1String("OFFLINE_QUEUED"))
            return AppFailure(FailureKind::offlineSaved,
                              QStringLiteral("Saved offline. Will sync when connected."), true);
        // Cancelled, refused by the open circuit, unreadable, unexpected: not a lost connection.
        if (!error.isNetworkError())
            return AppFailure(FailureKind::unknown, error.message(), true);
        if (error.message().contains(QLatin1String("timed out")))
            return AppFailure(FailureKind::network,
                              QStringLiteral("The server took too long to answer. Try again."),
                              true);
        return AppFailure(FailureKind::network,
                          QStringLiteral("No internet connection. Check your network and try again."),
                          true);
    }
    switch (*status) {
    case 400:
    case 422:
        return AppFailure(FailureKind::validation, error.message(), false, detailsOf(error.body()));
    case 401:
        return AppFailure(FailureKind::auth,
                          QStringLiteral("Your session expired. Sign in again to continue."), false);
    case 403:
        return AppFailure(FailureKind::auth,
                          QStringLiteral("You don't have permission to perform this action."),
                          false);
    case 404:
        return AppFailure(FailureKind::notFound, error.message(), false);
    case 409:
        return AppFailure(FailureKind::conflict, error.message(), true, detailsOf(error.body()));
    case 429: {
        QString message = error.isContention()
                              ? QStringLiteral("The server is busy with another change to this data")
                              : QStringLiteral("Too many requests");
        message += QStringLiteral(", ");
        const auto after = error.retryAfter();
        if (!after || *after < std::chrono::seconds(1))
            message += QStringLiteral("try again in a moment.");
        else
            message += QStringLiteral("try again in ") + QString::number(after->count())
                       + QStringLiteral("s.");
        return AppFailure(FailureKind::rateLimited, message, true, std::nullopt, after,
                          error.isContention());
    }
    default:
        break;
    }
    if (*status >= 500 && *status <= 599)
        return AppFailure(FailureKind::server, error.message(), true);
    return AppFailure(FailureKind::unknown, error.message(), true);
}

void throwUnreadable(const QString &context, const QString &what)
{
    throw ApiRequestError::unreadable(context + QStringLiteral(": ") + what);
}

} // namespace api
