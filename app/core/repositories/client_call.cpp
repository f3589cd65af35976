/*
 * Connects the storage layer's list sources and entity cache to the api layer. A ServerRequest has
 * its query turned into URL parameters and then goes through sendRequest, which awaits the guarded
 * send and returns the body undecoded.
 */
#include "app/core/repositories/client_call.h"

#include "app/core/api/api_config.h"
#include "app/core/api/api_error.h"

namespace repositories {

QList<QPair<QString, QString>> queryParametersOf(const Json &query)
{
    QList<QPair<QString, QString>> parameters;
    if (!query.is_object())
        return parameters;
    for (auto it = query.begin(); it != query.end(); ++it) {
        if (it.value().is_null())
            continue;
        // Texts are taken as they are because dump() would put them in quotes, turning false into
        // "false" with the quotes in the URL.
        const QString value = it.value().is_string()
            ? toolkit::json::toQString(it.value().get_ref<const std::string &>())
            : toolkit::json::toQString(toolkit::json::dump(it.value()));
        parameters.append({toolkit::json::toQString(it.key()), value});
    }
    return parameters;
}

QCoro::Task<JsonText> sendRequest(std::shared_ptr<api::HttpClient> client, QString method,
                                  QString path, std::optional<Json> body,
                                  api::RequestOptions options)
{
    api::ApiRequest built = client->makeRequest(method, path, body, std::move(options));
    QCoro::Task<api::ApiResponse> sending = client->send(std::move(built));
    QCoro::Task<api::ApiResponse> guarded = api::guardApi(std::move(sending));
    const api::ApiResponse response = co_await std::move(guarded);
    co_return response.data;
}

namespace {

QCoro::Task<JsonText> send(std::shared_ptr<api::HttpClient> client, storage::ServerRequest request)
{
    api::RequestOptions options;
    options.queryParameters = queryParametersOf(request.query);
    return sendRequest(std::move(client), std::move(request.method), std::move(request.path),
                       std::move(request.body), std::move(options));
}

} // namespace

storage::ServerCall clientCall(std::shared_ptr<api::HttpClient> client)
{
    // The lambda is no coroutine: it copies the client into the request's own task. A caller may
    // therefore drop the ServerCall while the request runs, as call()(...) does.
    return [client = std::move(client)](storage::ServerRequest request) {
        return send(client, std::move(request));
    };
}

// A baseUrlReader set by the caller is kept, while scopeKeyOf is replaced in any case. The default
// reader asks for the URL each time it is run.
storage::EntityCache::Options entityCacheOptions(storage::EntityCache::Options options)
{
    if (!options.baseUrlReader)
        options.baseUrlReader = [] { return api::ApiConfig::baseUrl(); };
    options.scopeKeyOf = [](const QString &baseUrl) { return api::serverScopeKey(baseUrl); };
    return options;
}

} // namespace repositories
