/*
 * Sends the link and graph requests and turns each reply into records. Most methods await one of
 * two local helpers, getJson for reads and writeJson for writes, and hand the parsed tree to a
 * reader; the graph edge calls skip the helpers and keep the reply as text until it is decoded.
 * createLink and postRelationshipFeedback catch the reader's RecordReadError and rethrow it
 * through throwUnreadable under the method's name, while the item reads let the reader's error
 * pass as it is.
 */
#include "app/features/links/state/link_repository.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"
#include "app/core/repositories/client_call.h"
#include "app/core/storage/list_units.h"
#include "app/core/sync/sync_service_units.h"

namespace links {

namespace {

using Query = QList<QPair<QString, QString>>;

using toolkit::json::JsonText;

// Client, path and query are taken by value because the coroutine can be suspended after the
// caller's own arguments are gone; its frame keeps these copies.
QCoro::Task<Json> getJson(std::shared_ptr<api::HttpClient> client, QString path, Query query)
{
    api::RequestOptions options;
    options.queryParameters = std::move(query);
    QCoro::Task<toolkit::json::JsonText> sending =
        repositories::sendRequest(std::move(client), QStringLiteral("GET"), std::move(path), std::nullopt,
                                  std::move(options));
    const toolkit::json::JsonText reply = co_await std::move(sending);
    co_return reply.tree();
}

QCoro::Task<Json> writeJson(std::shared_ptr<api::HttpClient> client, QString method, QString path,
                            std::optional<Json> body)
{
    QCoro::Task<toolkit::json::JsonText> sending =
        repositories::sendRequest(std::move(client), std::move(method), std::move(path), std::move(body), {});
    const toolkit::json::JsonText reply = co_await std::move(sending);
    // An empty reply body is not parsed but becomes a default Json. deleteLink ignores the result,
    // while the other two writes pass it to their readers, which decide whether it is acceptable.
    co_return reply.isEmpty() ? Json() : reply.tree();
}

// The prefix must end in a slash, as none is added: "/links/entity/" with "note" and "42" gives
// "/links/entity/note/42". Type and id are escaped separately, so the slash between them is the
// only one added here.
QString itemPath(const char *prefix, const QString &type, const QString &id)
{
    return QLatin1String(prefix) + api::pathSegment(type) + QLatin1Char('/') + api::pathSegment(id);
}

// The same pair as in itemPath, but for the two suggestion calls, which take it as query
// parameters; the values are passed on without pathSegment.
Query itemQuery(const QString &type, const QString &id)
{
    return {{QStringLiteral("entity_type"), type}, {QStringLiteral("entity_id"), id}};
}

} // namespace

QCoro::Task<models::EntityLink> LinkRepository::createLink(models::CreateLinkRequest request) const
{
    // Sent outside the try below, so an error of the request itself reaches the caller unchanged
    // and only an unreadable reply is reworded.
    QCoro::Task<Json> writing = writeJson(client(), QStringLiteral("POST"), QStringLiteral("/links"), models::toJson(request));
    const Json reply = co_await std::move(writing);
    const QString context = QStringLiteral("LinkRepository.createLink");
    try {
        co_return api::decodeJsonObject<models::EntityLink>(
            reply, [](const Json &object) { return models::fromJson<models::EntityLink>(object); }, context);
    } catch (const models::RecordReadError &error) {
        api::throwUnreadable(context, error.message());
    }
}

QCoro::Task<> LinkRepository::deleteLink(QString linkId) const
{
    QCoro::Task<Json> writing =
        writeJson(client(), QStringLiteral("DELETE"), QStringLiteral("/links/") + api::pathSegment(linkId), std::nullopt);
    (void)co_await std::move(writing);
}

// The verdict travels under its enum name, so renaming an enumerator's text changes what the
// server receives.
QCoro::Task<> LinkRepository::postRelationshipFeedback(QString linkId, models::RelationshipVerdict verdict) const
{
    QCoro::Task<Json> writing = writeJson(
        client(), QStringLiteral("POST"),
        QStringLiteral("/graph/relationships/") + api::pathSegment(linkId) + QStringLiteral("/feedback"),
        Json{{"verdict", std::string(models::enumName(verdict))}});
    const Json reply = co_await std::move(writing);
    try {
        // This runs after the server has answered. A throw from here means the reply could not be
        // read, not that the verdict was refused, so a caller should not take it as proof that
        // nothing was stored.
        checkRelationshipFeedbackResult(reply);
    } catch (const models::RecordReadError &error) {
        api::throwUnreadable(QStringLiteral("LinkRepository.postRelationshipFeedback"), error.message());
    }
}

// Tests whether a value is given, not what it holds: an empty string still adds its key. Type
// "note" and id "7" without a scope give context_type=note and context_id=7; three absent values
// give an empty query, which asks for the whole workspace.
Query graphEdgesQuery(const std::optional<QString> &contextType, const std::optional<QString> &contextId,
                      const std::optional<QString> &scope)
{
    Query query;
    if (contextType)
        query.append({QStringLiteral("context_type"), *contextType});
    if (contextId)
        query.append({QStringLiteral("context_id"), *contextId});
    if (scope)
        query.append({QStringLiteral("scope"), *scope});
    return query;
}

QCoro::Task<EntityLinksPage> LinkRepository::getEntityLinks(QString type, QString id) const
{
    QCoro::Task<Json> reading = getJson(client(), itemPath("/links/entity/", type, id), {});
    const Json reply = co_await std::move(reading);
    co_return linksPageFromJson(reply);
}

QCoro::Task<QList<models::Backlink>> LinkRepository::getBacklinks(QString type, QString id) const
{
    // The limit goes to the server as text, and this method does not trim the list again.
    QCoro::Task<Json> reading =
        getJson(client(), itemPath("/links/backlinks/", type, id), {{QStringLiteral("limit"), QStringLiteral("20")}});
    const Json reply = co_await std::move(reading);
    co_return backlinksFromJson(reply);
}

QCoro::Task<QList<models::LinkedEntity>> LinkRepository::getSuggestions(QString type, QString id) const
{
    QCoro::Task<Json> reading = getJson(client(), QStringLiteral("/graph/suggestions"), itemQuery(type, id));
    const Json reply = co_await std::move(reading);
    co_return linkedEntitiesFromJson(reply);
}

// The count has its own endpoint, separate from the list that getSuggestions reads, so the two
// answers can differ if suggestions change between the calls.
QCoro::Task<qint64> LinkRepository::getSuggestionsCount(QString type, QString id) const
{
    QCoro::Task<Json> reading = getJson(client(), QStringLiteral("/links/suggestions/count"), itemQuery(type, id));
    const Json reply = co_await std::move(reading);
    co_return suggestionsCountFromJson(reply);
}

// Not a coroutine: the query is built at once and the task of sendRequest is handed back, so a
// failed request is thrown where that task is awaited.
QCoro::Task<JsonText> LinkRepository::getGraphEdges(std::optional<QString> contextType,
                                                    std::optional<QString> contextId,
                                                    std::optional<models::GraphEdgeScope> scope) const
{
    api::RequestOptions options;
    options.queryParameters =
        graphEdgesQuery(contextType, contextId,
                        scope ? std::optional(models::enumNameText(*scope)) : std::nullopt);
    return repositories::sendRequest(client(), QStringLiteral("GET"), QStringLiteral("/graph/edges"), std::nullopt,
                                     std::move(options));
}

QCoro::Task<models::WorkspaceGraph> LinkRepository::fetchGraph(models::GraphQuery query) const
{
    // Only the nearby density sends a scope. With any other density the key is left out and the
    // query carries just the context, if there is one.
    const bool nearby = query.density == models::GraphDensity::nearby;
    QCoro::Task<JsonText> asking = getGraphEdges(query.contextType, query.contextId,
                                                 nearby ? std::optional(models::GraphEdgeScope::nearby) : std::nullopt);
    const JsonText reply = co_await std::move(asking);
    co_return api::decodeReply<models::WorkspaceGraph>(reply);
}

// The client, cache and connectivity service are watched, which ties the repository to them. A
// newly made repository also starts without the cached graph source of the one before, since that
// source is kept per repository.
const toolkit::state::ComputedUnit<std::shared_ptr<LinkRepository>> linkRepositoryProvider{
    QStringLiteral("linkRepositoryProvider"), toolkit::state::Life::Dropped, [](toolkit::state::Ref ref) {
        return std::make_shared<LinkRepository>(ref.watch(api::apiClientProvider), ref.watch(storage::entityCacheProvider),
                                                ref.watch(core::sync::connectivityServiceProvider));
    }};

} // namespace links
