#pragma once
// The one error record that repositories throw for a failed call, the failure kinds that
// screens show, and the JSON readers that turn replies into records.

#include "app/core/api/http_types.h"
#include "app/models/record_text.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace api {

class ApiRequestError final : public std::exception {
public:
    struct Fields {
        QString message;
        std::optional<int> statusCode;
        std::optional<Json> body;
        std::optional<std::chrono::seconds> retryAfter;
        bool isUnreadable = false;
        bool isNetworkError = false;
        bool isServiceUnavailable = false;
        bool isContention = false;
        bool authRefreshTransient = false;
    };
    explicit ApiRequestError(Fields fields);

    [[nodiscard]] static ApiRequestError fromTransportError(const HttpError &error);
    // body = the diagnostic; "The server response could not be read.".
    [[nodiscard]] static ApiRequestError unreadable(const QString &diagnostic);

    [[nodiscard]] const QString &message() const { return m_fields.message; }
    [[nodiscard]] std::optional<int> statusCode() const { return m_fields.statusCode; }
    [[nodiscard]] const std::optional<Json> &body() const { return m_fields.body; }
    [[nodiscard]] std::optional<std::chrono::seconds> retryAfter() const
    {
        return m_fields.retryAfter;
    }
    [[nodiscard]] bool isUnreadable() const { return m_fields.isUnreadable; }
    [[nodiscard]] bool isNetworkError() const { return m_fields.isNetworkError; }
    [[nodiscard]] bool isServiceUnavailable() const { return m_fields.isServiceUnavailable; }
    [[nodiscard]] bool isContention() const { return m_fields.isContention; }
    [[nodiscard]] bool authRefreshTransient() const { return m_fields.authRefreshTransient; }
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }

private:
    Fields m_fields;
    QByteArray m_what;
};

// Runs a client call and throws ApiRequestError in place of its HttpError.
template<typename T>
QCoro::Task<T> guardApi(QCoro::Task<T> call)
{
    try {
        co_return co_await std::move(call);
    } catch (const HttpError &error) {
        throw ApiRequestError::fromTransportError(error);
    }
}

// "message", "error", "detail" of a map (first that is a text), a text body itself, else none.
[[nodiscard]] std::optional<QString> readErrorMessage(const std::optional<Json> &body);

[[nodiscard]] bool isOfflineQueuedError(const std::exception_ptr &error);
[[nodiscard]] bool isOfflineQueuedError(const std::exception &error);

enum class FailureKind {
    offlineSaved,
    network,
    auth,
    validation,
    notFound,
    conflict,
    rateLimited,
    server,
    unknown,
};

// What a screen shows for a failure.
class AppFailure {
public:
    AppFailure(FailureKind kind, QString message, bool retryable,
               std::optional<QString> details = std::nullopt,
               std::optional<std::chrono::seconds> retryAfter = std::nullopt,
               bool isContention = false);
    virtual ~AppFailure() = default;

    [[nodiscard]] static AppFailure from(const std::exception_ptr &error);
    [[nodiscard]] static AppFailure fromApiRequestError(const ApiRequestError &error);

    [[nodiscard]] FailureKind kind() const { return m_kind; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] bool retryable() const { return m_retryable; }
    // Validation and conflict failures: the body as text.
    [[nodiscard]] const std::optional<QString> &details() const { return m_details; }
    // Rate-limited failures.
    [[nodiscard]] std::optional<std::chrono::seconds> retryAfter() const { return m_retryAfter; }
    [[nodiscard]] bool isContention() const { return m_isContention; }

private:
    FailureKind m_kind;
    QString m_message;
    bool m_retryable;
    std::optional<QString> m_details;
    std::optional<std::chrono::seconds> m_retryAfter;
    bool m_isContention;
};

// Thrown as an exception when a caller rethrows a failure it already classified.
class AppFailureError final : public std::exception {
public:
    explicit AppFailureError(AppFailure failure)
        : m_failure(std::move(failure)), m_what(m_failure.message().toUtf8())
    {
    }
    [[nodiscard]] const AppFailure &failure() const { return m_failure; }
    [[nodiscard]] const char *what() const noexcept override { return m_what.constData(); }

private:
    AppFailure m_failure;
    QByteArray m_what;
};

// Readers report a wrong type with nlohmann's type_error or std::invalid_argument /
// std::out_of_range / std::range_error; those become the unreadable record, anything else
// propagates.
template<typename R>
using RecordReader = std::function<R(const Json &object)>;

[[noreturn]] void throwUnreadable(const QString &context, const QString &what);

template<typename R>
[[nodiscard]] R decodeJsonObject(const Json &value, const RecordReader<R> &reader,
                                 const QString &context)
{
    try {
        (void)value.get_ref<const Json::object_t &>(); // throws type_error for a non-map
        return reader(value);
    } catch (const nlohmann::json::type_error &error) {
        throwUnreadable(context, QString::fromUtf8(error.what()));
    } catch (const nlohmann::json::out_of_range &error) {
        throwUnreadable(context, QString::fromUtf8(error.what()));
    } catch (const std::invalid_argument &error) {
        throwUnreadable(context, QString::fromUtf8(error.what()));
    } catch (const std::out_of_range &error) {
        throwUnreadable(context, QString::fromUtf8(error.what()));
    } catch (const std::range_error &error) {
        throwUnreadable(context, QString::fromUtf8(error.what()));
    }
}

template<typename R>
[[nodiscard]] QList<R> decodeJsonList(const QString &context, const Json &value,
                                      const RecordReader<R> &reader)
{
    if (!value.is_array())
        throwUnreadable(context, QStringLiteral("expected a list, got ")
                                     + QString::fromUtf8(value.type_name()));
    QList<R> records;
    records.reserve(qsizetype(value.size()));
    for (std::size_t i = 0; i < value.size(); ++i)
        records.append(decodeJsonObject<R>(value[i], reader,
                                           context + QLatin1Char('[') + QString::number(i)
                                               + QLatin1Char(']')));
    return records;
}

// A record from a reply body through the records' one entry: read from its text where the text
// reader vouches for it, else from its tree with decodeJsonObject's errors under `context`.
template<models::Record R>
[[nodiscard]] R decodeReply(const toolkit::json::JsonText &body, const QString &context)
{
    return models::decodeBody<R>(body, [&context](const Json &tree) {
        return decodeJsonObject<R>(
            tree, [](const Json &object) { return models::fromJson<R>(object); }, context);
    });
}

// The same with the record reader's own errors.
template<models::Record R>
[[nodiscard]] R decodeReply(const toolkit::json::JsonText &body)
{
    return models::decodeBody<R>(body, [](const Json &tree) { return models::fromJson<R>(tree); });
}

// Records from a reply body that is a list, with decodeJsonList's errors under `context` where
// the tree decides.
template<models::Record R>
[[nodiscard]] QList<R> decodeReplyList(const toolkit::json::JsonText &body, const QString &context)
{
    return models::decodeListBody<R>(body, {}, [&context](const Json &tree) {
        return decodeJsonList<R>(context, tree,
                                 [](const Json &object) { return models::fromJson<R>(object); });
    });
}

} // namespace api
