/*
 * Sends tag requests over HTTP and carries the outcome of successful writes into the entity cache.
 * The class methods build the path and body, then pass the client and cache to free coroutines
 * that own their arguments, so a running request does not lean on the repository object. Creates,
 * updates, deletes and merges follow one order: take the session scope, send, decode any reply
 * that is used, then touch the cache. An exception while sending or decoding therefore leaves the
 * cache as it was.
 */
#include "app/features/tags/state/tag_repository.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/api/http_types.h"
#include "app/core/repositories/client_call.h"
#include "app/core/repositories/write_call.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/sync_service_units.h"

namespace tags {

namespace {

using repositories::WriteCall;
using toolkit::json::Json;
using toolkit::json::JsonText;

// Names under which rows are kept in the entity cache. entityTagAssociations() spells out the
// second one itself, so the two must be changed together or pruning would miss the rows that list
// reads.
const QString kTagKind = QStringLiteral("tag");
const QString kAssociationKind = QStringLiteral("entity_tag_association");

using repositories::followInCache;

// Starts from an explicit array so that an empty list is sent as [] and not as null, which is how
// a request can say "no tags".
Json idArray(const QStringList &ids)
{
    Json array = Json::array();
    for (const QString &id : ids)
        array.push_back(id.toStdString());
    return array;
}

QCoro::Task<Tag> sendTagUpdate(std::shared_ptr<api::HttpClient> client,
                               std::shared_ptr<storage::EntityCache> cache, QString id, WriteCall call)
{
    // Taken before the request is sent and used for the cache write after it, so the row is filed
    // under the scope the write began in, even if the session changes during the wait.
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(cache);
    QCoro::Task<JsonText> sending = repositories::sendWrite(std::move(client), std::move(call));
    const JsonText reply = co_await std::move(sending);
    // Decoding comes before caching: a reply that is no valid tag throws here and never reaches
    // the cache.
    Tag tag = api::decodeReply<Tag>(reply);
    // Stores the reply's own JSON rather than the decoded tag written out again, so the row keeps
    // what the server sent.
    QCoro::Task<> caching = followInCache(
        repositories::cacheUpsert(cache, scope, kTagKind, id, reply.tree()), QStringLiteral("[TagRepository] Update"));
    co_await std::move(caching);
    co_return tag;
}

// Filters the cached item-to-tag rows by tag id and writes the rest back as one whole entry. With
// rows for t1, t2, t1 and the set t1, one row is left.
QCoro::Task<> pruneAssociations(std::shared_ptr<storage::EntityCache> cache, QSet<QString> tagIds)
{
    if (!cache)
        co_return;
    // In memory only: a file not read yet is left alone.
    const std::optional<storage::CachedEntry> entry = cache->readEntrySync(kAssociationKind);
    if (!entry)
        co_return;
    QList<Json> kept;
    for (const Json &row : entry->rows)
        if (!tagIds.contains(QString::fromStdString(row.value("tag_id", std::string()))))
            kept.append(row);
    // Equal sizes mean no row matched, so the write is spared.
    if (kept.size() == entry->rows.size())
        co_return;
    QCoro::Task<> writing = cache->writeEntry(cache->currentScope(), kAssociationKind, std::move(kept));
    co_await std::move(writing);
}

// Both cache steps wait for the server's yes; a refused delete throws at the send and keeps the
// tag and its associations cached. The tag row goes first, then the rows that tie items to it.
QCoro::Task<> sendTagDelete(std::shared_ptr<api::HttpClient> client,
                            std::shared_ptr<storage::EntityCache> cache, QString id)
{
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(cache);
    QCoro::Task<JsonText> sending = repositories::sendWrite(
        std::move(client), WriteCall{QStringLiteral("DELETE"), QStringLiteral("/tags/") + api::pathSegment(id), std::nullopt});
    (void)co_await std::move(sending);
    QCoro::Task<> removing = followInCache(repositories::cacheRemove(cache, scope, kTagKind, id),
                                           QStringLiteral("[TagRepository] Delete"));
    co_await std::move(removing);
    QCoro::Task<> pruning = followInCache(pruneAssociations(cache, {id}), QStringLiteral("[TagRepository] Delete"));
    co_await std::move(pruning);
}

// Brings the cache to the merged state in three steps: the target's row is replaced, the source
// rows are removed, and the associations of the sources are dropped. Those association rows are
// removed, not rewritten to name the target.
QCoro::Task<models::MergeTagsResponse> sendTagMerge(std::shared_ptr<api::HttpClient> client,
                                                    std::shared_ptr<storage::EntityCache> cache,
                                                    QString targetId, QStringList sourceIds)
{
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(cache);
    WriteCall call{QStringLiteral("POST"), QStringLiteral("/tags/") + api::pathSegment(targetId) + QStringLiteral("/merge"),
                   Json{{"source_tag_ids", idArray(sourceIds)}}, true};
    QCoro::Task<JsonText> sending = repositories::sendWrite(std::move(client), std::move(call));
    const JsonText reply = co_await std::move(sending);
    models::MergeTagsResponse merged =
        api::decodeReply<models::MergeTagsResponse>(reply, QStringLiteral("TagRepository.mergeTags"));
    const Json tree = reply.tree();
    // The reply wraps the merged tag in a "tag" member, so only that part is stored, not the whole
    // reply as after an update.
    QCoro::Task<> caching = followInCache(
        repositories::cacheUpsert(cache, scope, kTagKind, targetId, tree.value("tag", Json::object())),
        QStringLiteral("[TagRepository] Merge"));
    co_await std::move(caching);
    for (const QString &source : sourceIds) {
        // A target listed among its own sources must survive, or the row just written would be
        // removed again.
        if (source == targetId)
            continue;
        QCoro::Task<> removing = followInCache(repositories::cacheRemove(cache, scope, kTagKind, source),
                                               QStringLiteral("[TagRepository] Merge"));
        co_await std::move(removing);
    }
    // The same exception for associations: with target t1 and sources t1, t2 only the rows of t2
    // are pruned.
    QSet<QString> gone(sourceIds.begin(), sourceIds.end());
    gone.remove(targetId);
    QCoro::Task<> pruning = followInCache(pruneAssociations(cache, gone), QStringLiteral("[TagRepository] Merge"));
    co_await std::move(pruning);
    co_return merged;
}

// Goes to the server on each call; neither reads nor fills the entity cache.
QCoro::Task<models::TagContents> fetchTagContents(std::shared_ptr<api::HttpClient> client, QString id)
{
    QCoro::Task<JsonText> reading = repositories::sendRequest(
        std::move(client), QStringLiteral("GET"), QStringLiteral("/search/tag-contents/") + api::pathSegment(id),
        std::nullopt, {});
    const JsonText reply = co_await std::move(reading);
    co_return api::decodeReply<models::TagContents>(reply,
                                                    QStringLiteral("TagRepository.getTagContents"));
}

QCoro::Task<Tag> sendTagCreate(std::shared_ptr<api::HttpClient> client,
                               std::shared_ptr<storage::EntityCache> cache, WriteCall call)
{
    const std::optional<session::SessionScope> scope = repositories::scopeBefore(cache);
    QCoro::Task<JsonText> sending = repositories::sendWrite(std::move(client), std::move(call));
    const JsonText reply = co_await std::move(sending);
    Tag tag = api::decodeReply<Tag>(reply, QStringLiteral("TagRepository.createTag"));
    // The cache key is the id in the reply, so the row matches the tag the server really made.
    QCoro::Task<> caching = followInCache(
        repositories::cacheUpsert(cache, scope, kTagKind, tag.id, reply.tree()), QStringLiteral("[TagRepository] Create"));
    co_await std::move(caching);
    co_return tag;
}

// Sends the full set of tags, not a difference. The entity cache is not touched;
// assignTagsToEntity keeps the shown tags up to date itself.
QCoro::Task<> sendEntityTags(std::shared_ptr<api::HttpClient> client, QString path, QStringList tagIds)
{
    QCoro::Task<JsonText> sending = repositories::sendWrite(
        std::move(client), WriteCall{QStringLiteral("PUT"), std::move(path), Json{{"tag_ids", idArray(tagIds)}}});
    (void)co_await std::move(sending);
}

// For a tag with no server reply behind it, such as a create queued offline: the row is made from
// the tag itself, under the scope current when the write runs. Without a cache it does nothing.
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
    // Built on first use and then reused, so callers share one source. The returned reference
    // points at the member and is valid only as long as the repository.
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
    // For a task with id t1 the path is /tags/task/t1.
    const QString path = QStringLiteral("/tags/") + models::enumNameText(kind)
                         + QLatin1Char('/') + api::pathSegment(entityId);
    return sendEntityTags(client(), path, std::move(tagIds));
}

QCoro::Task<Tag> TagRepository::updateTag(QString id, models::UpdateTagRequest request) const
{
    // The path must be built first, because the id is moved away in the next statement.
    WriteCall call{QStringLiteral("PUT"), QStringLiteral("/tags/") + api::pathSegment(id), models::toJson(request)};
    return sendTagUpdate(client(), cache(), std::move(id), std::move(call));
}

QCoro::Task<> TagRepository::deleteTag(QString id) const
{
    return sendTagDelete(client(), cache(), std::move(id));
}

QCoro::Task<models::MergeTagsResponse> TagRepository::mergeTags(QString targetId,
                                                               QStringList sourceIds) const
{
    return sendTagMerge(client(), cache(), std::move(targetId), std::move(sourceIds));
}

QCoro::Task<> TagRepository::reorderTags(QStringList tagIds) const
{
    // The client and body are passed as parameters, not captured: a coroutine keeps its parameters
    // in its own frame, whereas captures live in the lambda object, a temporary that is gone once
    // this statement returns.
    return [](std::shared_ptr<api::HttpClient> client, Json body) -> QCoro::Task<> {
        QCoro::Task<JsonText> sending = repositories::sendWrite(
            std::move(client), WriteCall{QStringLiteral("POST"), QStringLiteral("/tags/reorder"), std::move(body)});
        (void)co_await std::move(sending);
    }(client(), Json{{"tag_ids", idArray(tagIds)}});
}

QCoro::Task<models::TagContents> TagRepository::getTagContents(QString id) const
{
    return fetchTagContents(client(), std::move(id));
}

// Lets callers drop cached associations without any request to the server.
QCoro::Task<> TagRepository::pruneCachedAssociations(QSet<QString> tagIds) const
{
    return pruneAssociations(cache(), std::move(tagIds));
}

QCoro::Task<> TagRepository::cacheTag(Tag tag) const
{
    return writeTag(cache(), std::move(tag));
}

// Made from watched units; a newly built repository has no association source until it is first
// asked for one.
const toolkit::state::ComputedUnit<std::shared_ptr<TagRepository>> tagRepositoryProvider{
    QStringLiteral("tagRepositoryProvider"), toolkit::state::Life::Dropped,
    [](toolkit::state::Ref ref) {
        return std::make_shared<TagRepository>(ref.watch(api::apiClientProvider),
                                               ref.watch(storage::entityCacheProvider),
                                               ref.watch(core::sync::connectivityServiceProvider));
    }};

} // namespace tags
