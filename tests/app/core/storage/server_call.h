/*
 * Builds storage::ServerCall values that turn a ServerRequest into one HTTP exchange and give back
 * the raw reply body, throwing on a status outside 200 to 299. The token and the optional counter
 * are shared pointers read at call time, so a test can log in later or watch the number of calls
 * without building a new call.
 */
#pragma once
// A plain QNetworkAccessManager call for the list sources, against a real varnoset-server.

#include "app/core/storage/list_sources.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>

#include <memory>
#include <stdexcept>

namespace storage_test {

// A string goes in as its bare text, since dump() would wrap it in quotes; other values use their
// JSON text, so 5 becomes "5".
inline QString queryText(const storage::Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

inline storage::ServerCall httpCall(std::shared_ptr<QNetworkAccessManager> nam, QUrl base,
                                    std::shared_ptr<QString> token, std::shared_ptr<int> count = {})
{
    return [nam, base, token, count](storage::ServerRequest request) -> QCoro::Task<storage::JsonText> {
        // Counted before sending, so calls that fail count too.
        if (count)
            ++*count;
        QUrl url = base;
        url.setPath(request.path);
        QUrlQuery query;
        for (auto it = request.query.begin(); it != request.query.end(); ++it)
            query.addQueryItem(QString::fromStdString(it.key()), queryText(it.value()));
        url.setQuery(query);
        QNetworkRequest r(url);
        r.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!token->isEmpty())
            r.setRawHeader("Authorization", ("Bearer " + *token).toUtf8());
        const QByteArray body =
            request.body ? QByteArray::fromStdString(request.body->dump()) : QByteArray();
        QNetworkReply *reply = nam->sendCustomRequest(r, request.method.toUtf8(), body);
        co_await reply;
        // Without an HTTP answer, as on a refused connection, the attribute is unset and toInt()
        // gives 0, which the range check below turns into an exception.
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray bytes = reply->readAll();
        reply->deleteLater();
        if (status < 200 || status >= 300)
            throw std::runtime_error("HTTP " + std::to_string(status) + ": " + bytes.toStdString());
        co_return storage::JsonText(bytes);
    };
}

inline QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace storage_test
