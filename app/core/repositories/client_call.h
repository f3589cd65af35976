#pragma once
// The list sources' server call over the shared HTTP client, and the entity cache keyed by the
// api layer's server scope key. Storage cannot see the api layer, so the glue lives here.

#include "app/core/api/http_client.h"
#include "app/core/storage/entity_cache.h"
#include "app/core/storage/list_sources.h"

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace repositories {

using toolkit::json::Json;
using toolkit::json::JsonText;

// Sends one request through the client's interceptors and gives the reply body as it came, or
// throws the client's error as the repositories see it.
QCoro::Task<JsonText> sendRequest(std::shared_ptr<api::HttpClient> client, QString method, QString path,
                              std::optional<Json> body, api::RequestOptions options);

// A query object as URL parameters: texts as they stand, other values as JSON text
// (true -> "true", 10000 -> "10000"); null members are left out.
[[nodiscard]] QList<QPair<QString, QString>> queryParametersOf(const Json &query);

// Sends each request through the client's chain and gives the reply body; a transport failure
// is thrown as ApiRequestError.
[[nodiscard]] storage::ServerCall clientCall(std::shared_ptr<api::HttpClient> client);

// Cache options that follow the configured base URL and use the api layer's scope key, so the
// cache folder and the stored session of one server always agree.
[[nodiscard]] storage::EntityCache::Options entityCacheOptions(
    storage::EntityCache::Options options = {});

} // namespace repositories
