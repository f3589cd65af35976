/*
 * Sends the writes for areas to the server and brings the entity cache in line with the replies.
 * The public methods pass their data to free coroutines that take the client and the cache as
 * shared pointers by value, so a running request does not need the repository object to stay
 * alive. Writes that return an area store the reply, a delete removes the entry, and a reorder
 * leaves the cache alone. The cache is changed only after the server's reply has been awaited, so
 * a write that throws leaves it as it was.
 */
#include "app/core/repositories/area_repository.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/repositories/write_call.h"
#include "app/core/storage/list_units.h"

namespace repositories {

namespace {

using models::Area;

// Upserts and removals must use the same kind, or a deleted area would stay in the cache.
const QString kAreaKind = QStringLiteral("area");

QString areaPath(const QString &id)
{
    return QStringLiteral("/areas/") + id;
}

QCoro::Task<Area> sendForArea(std::shared_ptr<api::HttpClient> client,
                              std::shared_ptr<storage::EntityCache> cache, WriteCall call,
                              std::optional<QString> operation)
{
    // Taken before the first co_await, since the session may change while the request is under
    // way; the cache is then given the scope the write began in.
    const std::optional<session::SessionScope> scope = scopeBefore(cache);
    QCoro::Task<JsonText> sending = sendWrite(std::move(client), std::move(call));
    const JsonText reply = co_await std::move(sending);
    // The create reply goes through the shared decoder; the update's through the reader alone.
    const Area area =
        operation ? api::decodeReply<Area>(reply, *operation) : api::decodeReply<Area>(reply);
    // The reply tree is stored rather than the decoded Area, so members the model does not read
    // are kept. The key comes from the reply, because a create has no id beforehand.
    QCoro::Task<> caching = cacheUpsert(cache, scope, kAreaKind, area.id, reply.tree());
    co_await std::move(caching);
    co_return area;
}

QCoro::Task<> sendAreaDelete(std::shared_ptr<api::HttpClient> client,
                         std::shared_ptr<storage::EntityCache> cache, QString id)
{
    const std::optional<session::SessionScope> scope = scopeBefore(cache);
    QCoro::Task<JsonText> sending =
        sendWrite(std::move(client), WriteCall{QStringLiteral("DELETE"), areaPath(id), {}});
    (void)co_await std::move(sending);
    QCoro::Task<> removing = cacheRemove(cache, scope, kAreaKind, id);
    co_await std::move(removing);
}

QCoro::Task<> sendAreaReorder(std::shared_ptr<api::HttpClient> client, QStringList areaIds)
{
    // Made an array explicitly: a default Json is null, and an empty list would otherwise go out
    // as null instead of []. The order of the ids is the message, as in {"area_ids": ["b", "a"]}.
    Json ids = Json::array();
    for (const QString &id : areaIds)
        ids.push_back(id.toStdString());
    Json body = Json::object();
    body["area_ids"] = std::move(ids);
    QCoro::Task<JsonText> sending = sendWrite(
        std::move(client), WriteCall{QStringLiteral("POST"), QStringLiteral("/areas/reorder"), body});
    (void)co_await std::move(sending);
}

} // namespace

QCoro::Task<Area> AreaRepository::createArea(models::CreateAreaRequest request) const
{
    WriteCall call{QStringLiteral("POST"), QStringLiteral("/areas"), models::toJson(request)};
    return sendForArea(m_client, m_cache, std::move(call),
                       QStringLiteral("AreaRepository.createArea"));
}

QCoro::Task<Area> AreaRepository::updateArea(QString id, models::UpdateAreaRequest request) const
{
    WriteCall call{QStringLiteral("PUT"), areaPath(id), models::toJson(request)};
    return sendForArea(m_client, m_cache, std::move(call), std::nullopt);
}

QCoro::Task<> AreaRepository::deleteArea(QString id) const
{
    return sendAreaDelete(m_client, m_cache, std::move(id));
}

QCoro::Task<> AreaRepository::reorderAreas(QStringList areaIds) const
{
    return sendAreaReorder(m_client, std::move(areaIds));
}

QCoro::Task<Area> AreaRepository::ensureJournalArea() const
{
    WriteCall call{QStringLiteral("POST"), QStringLiteral("/areas/journal"), std::nullopt};
    return sendForArea(m_client, m_cache, std::move(call), std::nullopt);
}

const toolkit::state::ComputedUnit<std::shared_ptr<AreaRepository>> areaRepositoryProvider{
    QStringLiteral("repositories.areaRepositoryProvider"), toolkit::state::Life::Dropped,
    [](toolkit::state::Ref ref) {
        return std::make_shared<AreaRepository>(ref.watch(api::apiClientProvider),
                                                ref.watch(storage::entityCacheProvider));
    }};

} // namespace repositories
