#include "app/features/tags/state/tag_repository.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/repositories/write_call.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/sync_service_units.h"

namespace tags {

namespace {

using repositories::WriteCall;
using toolkit::json::Json;
using toolkit::json::JsonText;

const QString kTagKind = QStringLiteral("tag");

QCoro::Task<Tag> sendTagCreate(std::shared_ptr<api::HttpClient> client,
                               std::shared_ptr<storage::EntityCache> cache, WriteCall call)
{
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(cache);
    QCoro::Task<JsonText> sending = repositories::sendWrite(std::move(client), std::move(call));
    const JsonText reply = co_await std::move(sending);
    Tag tag = api::decodeReply<Tag>(reply, QStringLiteral("TagRepository.createTag"));
    QCoro::Task<> caching = repositories::cacheUpsert(cache, scope, kTagKind, tag.id, reply.tree());
    co_await std::move(caching);
    co_return tag;
}

QCoro::Task<> sendEntityTags(std::shared_ptr<api::HttpClient> client, QString path, QStringList tagIds)
{
    Json ids = Json::array();
    for (const QString &id : tagIds)
        ids.push_back(id.toStdString());
    QCoro::Task<JsonText> sending = repositories::sendWrite(
        std::move(client), WriteCall{QStringLiteral("PUT"), std::move(path), Json{{"tag_ids", ids}}});
    (void)co_await std::move(sending);
}

QCoro::Task<> writeTag(std::shared_ptr<storage::EntityCache> cache, Tag tag)
{
    if (!cache)
        co_return;
    const session::SessionScope scope = cache->currentScope();
    const QString id = tag.id;
    QCoro::Task<> writing = cache->upsertEntity(scope, kTagKind, id, models::toJson(tag));
    co_await std::move(writing);
}

} // namespace

const std::shared_ptr<storage::CacheFirstResource<models::EntityTagAssociation>> &
TagRepository::entityTagAssociations()
{
    if (!m_associations)
        m_associations = storage::makeListSource<models::EntityTagAssociation>(
            QStringLiteral("entity_tag_association"), cache(),
            repositories::onlineTestOf(connectivity()), call());
    return m_associations;
}

QCoro::Task<Tag> TagRepository::createTag(models::CreateTagRequest request) const
{
    WriteCall call{QStringLiteral("POST"), QStringLiteral("/tags"), models::toJson(request)};
    return sendTagCreate(client(), cache(), std::move(call));
}

QCoro::Task<> TagRepository::setEntityTags(models::TaggableEntityType kind, QString entityId,
                                           QStringList tagIds) const
{
    const QString path = QStringLiteral("/tags/") + models::enumNameText(kind)
                         + QLatin1Char('/') + entityId;
    return sendEntityTags(client(), path, std::move(tagIds));
}

QCoro::Task<> TagRepository::cacheTag(Tag tag) const
{
    return writeTag(cache(), std::move(tag));
}

const toolkit::state::ComputedUnit<std::shared_ptr<TagRepository>> tagRepositoryProvider{
    QStringLiteral("tagRepositoryProvider"), toolkit::state::Life::Dropped,
    [](toolkit::state::Ref ref) {
        return std::make_shared<TagRepository>(ref.watch(api::apiClientProvider),
                                               ref.watch(storage::entityCacheProvider),
                                               ref.watch(core::sync::connectivityServiceProvider));
    }};

} // namespace tags
