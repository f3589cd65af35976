/*
 * Sends the writes of single sections and brings the cached section records in line with each
 * answer. Every write follows one order: note the session scope, send, wait for the server, and
 * only then touch the cache, so a failed request changes nothing locally. Create and update store
 * the reply itself, whereas a reorder rewrites the sort order in records already cached. The class
 * only holds the client and the cache; the work runs in free coroutines that own copies of both.
 */
#include "app/core/repositories/section_repository.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/repositories/write_call.h"
#include "app/core/storage/list_units.h"

namespace repositories {

namespace {

using models::Section;

const QString kSectionKind = QStringLiteral("section");

QString sectionPath(const QString &id)
{
    return QStringLiteral("/sections/") + id;
}

QCoro::Task<Section> sendSectionCreate(std::shared_ptr<api::HttpClient> client,
                                std::shared_ptr<storage::EntityCache> cache, WriteCall call)
{
    // Taken before the send, so that a session change during the wait does not file the reply
    // under the new session.
    const std::optional<session::SessionScope> scope = scopeBefore(cache);
    QCoro::Task<JsonText> sending = sendWrite(std::move(client), std::move(call));
    const JsonText reply = co_await std::move(sending);
    const Section section =
        api::decodeReply<Section>(reply, QStringLiteral("SectionRepository.createSection"));
    QCoro::Task<> caching = cacheUpsert(cache, scope, kSectionKind, section.id, reply.tree());
    co_await std::move(caching);
    co_return section;
}

QCoro::Task<Section> sendSectionUpdate(std::shared_ptr<api::HttpClient> client,
                                std::shared_ptr<storage::EntityCache> cache, WriteCall call)
{
    const std::optional<session::SessionScope> scope = scopeBefore(cache);
    QCoro::Task<JsonText> sending = sendWrite(std::move(client), std::move(call));
    const JsonText reply = co_await std::move(sending);
    const Section section = api::decodeReply<Section>(reply);
    // The cache holds the sections that are not archived. An update that sets archivedAt therefore
    // removes the record, and one that clears it puts the record back.
    QCoro::Task<> caching = section.archivedAt
        ? cacheRemove(cache, scope, kSectionKind, section.id)
        : cacheUpsert(cache, scope, kSectionKind, section.id, reply.tree());
    co_await std::move(caching);
    co_return section;
}

QCoro::Task<> sendSectionDelete(std::shared_ptr<api::HttpClient> client,
                         std::shared_ptr<storage::EntityCache> cache, QString id)
{
    const std::optional<session::SessionScope> scope = scopeBefore(cache);
    QCoro::Task<JsonText> sending =
        sendWrite(std::move(client), WriteCall{QStringLiteral("DELETE"), sectionPath(id), {}});
    (void)co_await std::move(sending);
    // Uses the id that was asked for, since the reply to a delete is not read.
    QCoro::Task<> removing = cacheRemove(cache, scope, kSectionKind, id);
    co_await std::move(removing);
}

QCoro::Task<> sendSectionReorder(std::shared_ptr<api::HttpClient> client,
                          std::shared_ptr<storage::EntityCache> cache, QString projectId,
                          QStringList sectionIds)
{
    const std::optional<session::SessionScope> scope = scopeBefore(cache);
    // The order of the ids is the whole message; an empty list is sent as [].
    Json ids = Json::array();
    for (const QString &id : sectionIds)
        ids.push_back(id.toStdString());
    Json body = Json::object();
    body["project_id"] = projectId.toStdString();
    body["section_ids"] = std::move(ids);
    QCoro::Task<JsonText> sending = sendWrite(
        std::move(client),
        WriteCall{QStringLiteral("POST"), QStringLiteral("/sections/reorder"), body});
    (void)co_await std::move(sending);
    // The server has taken the new order by now; without a cache nothing is left to do.
    if (!cache)
        co_return;
    // The position in the list becomes the sort order in steps of 1000: ids c, a, b get 0, 1000
    // and 2000. An id named twice ends with its later position.
    for (qsizetype position = 0; position < sectionIds.size(); ++position) {
        const QString id = sectionIds[position];
        QCoro::Task<std::optional<Json>> reading = cache->readEntity(kSectionKind, id);
        std::optional<Json> cached = co_await std::move(reading);
        // A section that is not cached is passed over, because a record holding nothing but a sort
        // order could not be read as a section.
        if (!cached || !cached->is_object())
            continue;
        (*cached)["sort_order"] = std::int64_t(position) * 1000;
        // The whole cached record goes back with one field changed, so its name and other fields
        // survive. The records are written one after another, so a failure midway leaves the
        // earlier ones already renumbered.
        QCoro::Task<> writing = cacheUpsert(cache, scope, kSectionKind, id, std::move(*cached));
        co_await std::move(writing);
    }
}

} // namespace

QCoro::Task<Section> SectionRepository::createSection(models::CreateSectionRequest request) const
{
    WriteCall call{QStringLiteral("POST"), QStringLiteral("/sections"), models::toJson(request)};
    return sendSectionCreate(m_client, m_cache, std::move(call));
}

QCoro::Task<Section> SectionRepository::updateSection(QString id,
                                                      models::UpdateSectionRequest request) const
{
    WriteCall call{QStringLiteral("PUT"), sectionPath(id), models::toJson(request)};
    return sendSectionUpdate(m_client, m_cache, std::move(call));
}

QCoro::Task<> SectionRepository::deleteSection(QString id) const
{
    return sendSectionDelete(m_client, m_cache, std::move(id));
}

QCoro::Task<> SectionRepository::reorderSections(QString projectId, QStringList sectionIds) const
{
    return sendSectionReorder(m_client, m_cache, std::move(projectId), std::move(sectionIds));
}

const toolkit::state::ComputedUnit<std::shared_ptr<SectionRepository>> sectionRepositoryProvider{
    QStringLiteral("repositories.sectionRepositoryProvider"), toolkit::state::Life::Dropped,
    [](toolkit::state::Ref ref) {
        // Watches client and cache, so a change of either yields a new repository.
        return std::make_shared<SectionRepository>(ref.watch(api::apiClientProvider),
                                                   ref.watch(storage::entityCacheProvider));
    }};

} // namespace repositories
