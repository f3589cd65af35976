#pragma once
// The one code that asks the server to search: the keyword search, the hybrid search and the
// mention lookup, each one GET through the shared client with the caller's cancel token.

#include "app/core/api/http_client.h"
#include "app/models/search.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <functional>
#include <memory>

namespace search {

using models::HybridSearchResponse;
using models::SearchResponse;
using models::SearchResult;

// "all" takes completed tasks in, "active" leaves them out.
inline constexpr const char *kStatusAll = "all";
inline constexpr const char *kStatusActive = "active";

class SearchRepository final {
public:
    explicit SearchRepository(std::shared_ptr<api::HttpClient> client) : m_client(std::move(client)) {}

    // A failed call throws ApiRequestError; a reply that does not read throws the reader's own
    // error. The query goes as typed, spaces and all.
    QCoro::Task<SearchResponse> search(QString query, std::shared_ptr<api::CancelToken> cancel,
                                       bool includeArchived, QString status) const;
    QCoro::Task<HybridSearchResponse> hybridSearch(QString query,
                                                   std::shared_ptr<api::CancelToken> cancel,
                                                   bool includeArchived, QString status) const;
    // At most 8 hits, in the server's order; an empty query asks for suggestions.
    QCoro::Task<QList<SearchResult>> searchMentions(QString query,
                                                    std::shared_ptr<api::CancelToken> cancel) const;

private:
    QCoro::Task<api::ApiResponse> get(QString path, QList<QPair<QString, QString>> query,
                                      std::shared_ptr<api::CancelToken> cancel) const;

    std::shared_ptr<api::HttpClient> m_client;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<SearchRepository>> searchRepositoryProvider;

// What the mention inputs look items up with: no cache, no wait and no state of its own, so
// each caller debounces, cancels and drops stale replies itself.
class MentionSearchService final {
public:
    explicit MentionSearchService(std::shared_ptr<SearchRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<QList<SearchResult>> search(QString query,
                                            std::shared_ptr<api::CancelToken> cancel) const
    {
        return m_repository->searchMentions(std::move(query), std::move(cancel));
    }

private:
    std::shared_ptr<SearchRepository> m_repository;
};

extern const toolkit::state::ComputedUnit<std::shared_ptr<MentionSearchService>> mentionSearchProvider;

// The mention search as an "@" input takes it: the service read from the container at each call.
using MentionSearchFunction =
    std::function<QCoro::Task<QList<SearchResult>>(QString query, std::shared_ptr<api::CancelToken> cancel)>;
[[nodiscard]] MentionSearchFunction mentionSearchOf(toolkit::state::Container &container);

} // namespace search
