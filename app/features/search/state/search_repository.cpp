/*
 * Sends the search requests and decodes their replies. Each public method assembles its
 * parameters, passes them with the caller's cancel token through the common get, and turns the
 * reply's data into a typed result. The units below build the repository on the API client and the
 * mention service on the repository, and mentionSearchOf wraps that service as a plain function.
 */
#include "app/features/search/state/search_repository.h"

#include "app/core/api/api_client_units.h"
#include "app/core/api/api_error.h"

namespace search {

namespace {

using toolkit::state::Life;
using toolkit::state::Ref;

QPair<QString, QString> param(const char *key, QString value)
{
    return {QString::fromLatin1(key), std::move(value)};
}

QList<QPair<QString, QString>> withArchived(QList<QPair<QString, QString>> query, bool includeArchived)
{
    // Off: the key is left out, not sent as false.
    if (includeArchived)
        query.append(param("include_archived", QStringLiteral("true")));
    return query;
}

} // namespace

// The one place where options are filled in and the client call is wrapped by guardApi, so a new
// request should go through here too. Arguments are taken by value because the coroutine's frame
// must own them across a suspension.
QCoro::Task<api::ApiResponse> SearchRepository::get(QString path,
                                                    QList<QPair<QString, QString>> query,
                                                    std::shared_ptr<api::CancelToken> cancel) const
{
    api::RequestOptions options;
    options.queryParameters = std::move(query);
    options.cancelToken = std::move(cancel);
    QCoro::Task<api::ApiResponse> call = api::guardApi(m_client->get(std::move(path), std::move(options)));
    co_return co_await std::move(call);
}

// The status is sent as given, even when empty, unlike the archived flag. For "tea" with archived
// items the query holds q=tea, limit=20, the status and include_archived=true.
QCoro::Task<SearchResponse> SearchRepository::search(QString query,
                                                     std::shared_ptr<api::CancelToken> cancel,
                                                     bool includeArchived, QString status) const
{
    QCoro::Task<api::ApiResponse> call =
        get(QStringLiteral("/search"),
            withArchived({param("q", std::move(query)), param("limit", QStringLiteral("20")),
                          param("status", std::move(status))},
                         includeArchived),
            std::move(cancel));
    const api::ApiResponse reply = co_await std::move(call);
    co_return api::decodeReply<SearchResponse>(reply.data);
}

// Differs from search in its path, its fixed strategy and debug parameters and its reply type; the
// limit and the archived rule are the same.
QCoro::Task<HybridSearchResponse> SearchRepository::hybridSearch(
    QString query, std::shared_ptr<api::CancelToken> cancel, bool includeArchived,
    QString status) const
{
    QCoro::Task<api::ApiResponse> call =
        get(QStringLiteral("/search/hybrid"),
            withArchived({param("q", std::move(query)), param("strategy", QStringLiteral("balanced")),
                          param("limit", QStringLiteral("20")), param("debug", QStringLiteral("false")),
                          param("status", std::move(status))},
                         includeArchived),
            std::move(cancel));
    const api::ApiResponse reply = co_await std::move(call);
    co_return api::decodeReply<HybridSearchResponse>(reply.data);
}

// Takes no status or archived option and asks for at most 8 results. Just the result list is
// returned; the rest of the decoded reply is discarded.
QCoro::Task<QList<SearchResult>> SearchRepository::searchMentions(
    QString query, std::shared_ptr<api::CancelToken> cancel) const
{
    QCoro::Task<api::ApiResponse> call =
        get(QStringLiteral("/search/mentions"),
            {param("q", std::move(query)), param("limit", QStringLiteral("8"))}, std::move(cancel));
    const api::ApiResponse reply = co_await std::move(call);
    co_return api::decodeReply<SearchResponse>(reply.data).results;
}

// Watches the client, so a replaced client leads to a new repository. The shared pointer lets a
// holder keep its instance after the unit has dropped it.
const toolkit::state::ComputedUnit<std::shared_ptr<SearchRepository>> searchRepositoryProvider(
    QStringLiteral("searchRepositoryProvider"), Life::Dropped,
    [](Ref ref) { return std::make_shared<SearchRepository>(ref.watch(api::apiClientProvider)); });

const toolkit::state::ComputedUnit<std::shared_ptr<MentionSearchService>> mentionSearchProvider(
    QStringLiteral("mentionSearchProvider"), Life::Dropped, [](Ref ref) {
        return std::make_shared<MentionSearchService>(ref.watch(searchRepositoryProvider));
    });

MentionSearchFunction mentionSearchOf(toolkit::state::Container &container)
{
    // Holds the container's address and looks the service up on each call, so a rebuilt service is
    // picked up. The container must therefore outlive the returned function.
    return [units = &container](QString query, std::shared_ptr<api::CancelToken> cancel) {
        return units->read(mentionSearchProvider)->search(std::move(query), std::move(cancel));
    };
}

} // namespace search
