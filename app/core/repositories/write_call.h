#pragma once
// One write of a repository over the shared client: the request with its extras, the reply
// body, a transport failure as ApiRequestError; and the entity cache edits after it, under the
// session the request went out in.

#include "app/core/api/http_client.h"
#include "app/core/storage/entity_cache.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace repositories {

using toolkit::json::Json;
using toolkit::json::JsonText;

struct WriteCall {
    QString method;
    QString path;
    std::optional<Json> body;
    // Fails the write instead of letting the offline queue take it.
    bool neverOfflineQueue = false;
    // URL parameters, kept apart from the path so that none is escaped into it.
    QList<QPair<QString, QString>> query = {};
};

QCoro::Task<JsonText> sendWrite(std::shared_ptr<api::HttpClient> client, WriteCall call);

// The scope a reply is cached under: take it before the request.
[[nodiscard]] std::optional<session::SessionScope>
scopeBefore(const std::shared_ptr<storage::EntityCache> &cache);

QCoro::Task<> cacheUpsert(std::shared_ptr<storage::EntityCache> cache,
                          std::optional<session::SessionScope> scope, QString kind, QString id,
                          Json record);
QCoro::Task<> cacheRemove(std::shared_ptr<storage::EntityCache> cache,
                          std::optional<session::SessionScope> scope, QString kind, QString id);

// A cache edit after a write the server made: its failure leaves the cache stale, never the write
// failed. Logged under `what` ("[TagRepository] Delete").
QCoro::Task<> followInCache(QCoro::Task<> writing, QString what);

} // namespace repositories
