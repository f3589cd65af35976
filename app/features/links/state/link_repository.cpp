#include "app/features/links/state/link_repository.h"

#include "app/core/api/api_client_units.h"
#include "app/core/repositories/client_call.h"

namespace links {

namespace {

using Query = QList<QPair<QString, QString>>;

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

QString itemPath(const char *prefix, const QString &type, const QString &id)
{
    return QLatin1String(prefix) + api::pathSegment(type) + QLatin1Char('/') + api::pathSegment(id);
}

Query itemQuery(const QString &type, const QString &id)
{
    return {{QStringLiteral("entity_type"), type}, {QStringLiteral("entity_id"), id}};
}

} // namespace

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

Query graphQueryOf(const models::GraphScope &scope)
{
    std::optional<QString> type;
    std::optional<QString> id;
    if (const std::optional<QString> &key = scope.focusEntityKey()) {
        const qsizetype colon = key->indexOf(QLatin1Char(':'));
        type = key->left(colon);
        id = key->mid(colon + 1);
    }
    const bool nearby = scope.density() == models::GraphDensity::nearby;
    return graphEdgesQuery(type, id, nearby ? std::optional(QStringLiteral("nearby")) : std::nullopt);
}

QCoro::Task<EntityLinksPage> LinkRepository::getEntityLinks(QString type, QString id) const
{
    QCoro::Task<Json> reading = getJson(m_client, itemPath("/links/entity/", type, id), {});
    const Json reply = co_await std::move(reading);
    co_return linksPageFromJson(reply);
}

QCoro::Task<QList<models::Backlink>> LinkRepository::getBacklinks(QString type, QString id) const
{
    QCoro::Task<Json> reading =
        getJson(m_client, itemPath("/links/backlinks/", type, id), {{QStringLiteral("limit"), QStringLiteral("20")}});
    const Json reply = co_await std::move(reading);
    co_return backlinksFromJson(reply);
}

QCoro::Task<QList<models::LinkedEntity>> LinkRepository::getSuggestions(QString type, QString id) const
{
    QCoro::Task<Json> reading = getJson(m_client, QStringLiteral("/graph/suggestions"), itemQuery(type, id));
    const Json reply = co_await std::move(reading);
    co_return linkedEntitiesFromJson(reply);
}

QCoro::Task<qint64> LinkRepository::getSuggestionsCount(QString type, QString id) const
{
    QCoro::Task<Json> reading = getJson(m_client, QStringLiteral("/links/suggestions/count"), itemQuery(type, id));
    const Json reply = co_await std::move(reading);
    co_return suggestionsCountFromJson(reply);
}

const toolkit::state::ComputedUnit<std::shared_ptr<LinkRepository>> linkRepositoryProvider{
    QStringLiteral("linkRepositoryProvider"), toolkit::state::Life::Dropped,
    [](toolkit::state::Ref ref) { return std::make_shared<LinkRepository>(ref.watch(api::apiClientProvider)); }};

} // namespace links
