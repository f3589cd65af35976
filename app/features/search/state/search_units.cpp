/*
 * Turns the typed query and the search options into results the UI can watch. Changing the query
 * or either switch starts a new `searchResults` computation, which waits out the typing pause,
 * checks that it still stands, and then asks the repository by keyword or by hybrid search. A
 * hybrid reply is reshaped into the keyword form, so everything downstream handles one response
 * type. `filteredResults` narrows that response by kind locally, so changing the kind sends no new
 * request.
 */
#include "app/features/search/state/search_units.h"

#include "app/core/api/retry_interceptor.h"

namespace search {

namespace {

namespace ts = toolkit::state;
using ts::Life;
using ts::Ref;

// The three options are watched before the first suspension, so a change to any of them during the
// wait already replaces this computation.
QCoro::Task<SearchResponse> searchResults(Ref ref)
{
    const QString query = ref.watch(searchQueryProvider);
    const bool includeCompleted = ref.watch(includeCompletedTasksProvider);
    const bool includeArchived = ref.watch(includeArchivedProvider);
    const QString trimmed = query.trimmed();
    // A query of nothing but spaces ends here with an empty response, with no wait and no request.
    if (trimmed.isEmpty())
        co_return SearchResponse{};
    const auto guard = ref.lifetime();
    co_await api::sleepFor(kSearchWait);
    // The guard is tested first: once the computation is disposed of, `ref` must not be read
    // again. The untrimmed text is compared, so even an added space counts as a newer query.
    if (!guard || ref.read(searchQueryProvider) != query)
        throw SearchQueryChanged();

    const std::shared_ptr<SearchRepository> repository = ref.watch(searchRepositoryProvider);
    // Disposing of this computation (a newer query, nobody watching) aborts its request.
    auto cancel = std::make_shared<api::CancelToken>();
    ref.onDispose([cancel] { cancel->cancel(); });
    const QString status = QString::fromLatin1(includeCompleted ? kStatusAll : kStatusActive);
    // The trimmed length picks the search, but the query is sent as typed: "  ab " counts as 2 and
    // goes to the keyword search, while "abc" counts as 3 and goes to the hybrid one.
    if (trimmed.size() < kHybridMinimumLength) {
        QCoro::Task<SearchResponse> searching =
            repository->search(query, cancel, includeArchived, status);
        co_return co_await std::move(searching);
    }
    QCoro::Task<HybridSearchResponse> searching =
        repository->hybridSearch(query, cancel, includeArchived, status);
    const HybridSearchResponse hybrid = co_await std::move(searching);
    co_return toSearchResponse(hybrid);
}

ts::AsyncValue<QList<SearchResult>> filteredResults(Ref ref)
{
    using Filtered = ts::AsyncValue<QList<SearchResult>>;
    const ts::AsyncValue<SearchResponse> results = ref.watch(searchResultsProvider);
    const std::optional<QString> kind = ref.watch(searchFilterProvider);
    // An error is passed on before the data check, because a failed value is not data either and
    // would otherwise show as loading for good.
    if (results.hasError())
        return Filtered::error(*results.error());
    if (!results.isData())
        return Filtered::loading();
    const QList<SearchResult> &all = results.valueOrNull()->results;
    if (!kind)
        return Filtered::data(all);
    QList<SearchResult> matching;
    for (const SearchResult &result : all)
        if (result.entityType == *kind)
            matching.append(result);
    return Filtered::data(std::move(matching));
}

} // namespace

const ts::NotifierUnit<SearchQueryNotifier> searchQueryProvider(QStringLiteral("searchQueryProvider"),
                                                                Life::Dropped);
const ts::NotifierUnit<SearchFilterNotifier> searchFilterProvider(
    QStringLiteral("searchFilterProvider"), Life::Dropped);
const ts::NotifierUnit<SearchSwitchNotifier> includeCompletedTasksProvider(
    QStringLiteral("includeCompletedTasksProvider"), Life::Dropped);
const ts::NotifierUnit<SearchSwitchNotifier> includeArchivedProvider(
    QStringLiteral("includeArchivedProvider"), Life::Dropped);

// A failed search is shown as it is, never tried again by itself.
const ts::AsyncUnit<SearchResponse> searchResultsProvider(QStringLiteral("searchResultsProvider"),
                                                          Life::Dropped, searchResults,
                                                          ts::neverRetry);
const ts::ComputedUnit<ts::AsyncValue<QList<SearchResult>>> filteredSearchResultsProvider(
    QStringLiteral("filteredSearchResultsProvider"), Life::Dropped, filteredResults);

// An `exception_ptr` does not reveal its type, so the error is rethrown and caught here. A null
// pointer must be turned away first, since rethrowing one is undefined behaviour.
bool isQueryChanged(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const SearchQueryChanged &) {
        return true;
    } catch (...) {
        return false;
    }
}

// The focus callback runs last, so whatever it sets off already finds the options reset. An empty
// function is skipped, because calling it would throw `std::bad_function_call`.
void clearSearch(ts::Container &container, const std::function<void()> &focusField)
{
    container.notifier(searchQueryProvider).set(QString());
    container.notifier(searchFilterProvider).clear();
    container.notifier(includeCompletedTasksProvider).setFalse();
    container.notifier(includeArchivedProvider).setFalse();
    if (focusField)
        focusField();
}

// Copies field by field and keeps the order of the hits. A field added to `SearchResult` stays at
// its default for hybrid hits until it is copied here too.
SearchResponse toSearchResponse(const HybridSearchResponse &hybrid)
{
    SearchResponse response;
    response.query = hybrid.query;
    response.degraded = hybrid.degraded;
    response.results.reserve(hybrid.results.size());
    for (const models::HybridSearchResult &hit : hybrid.results) {
        SearchResult result;
        result.id = hit.id;
        result.entityType = hit.entityType;
        result.name = hit.title;
        result.subtitle = hit.subtitle;
        result.dueDate = hit.dueDate;
        result.hasDueTime = hit.hasDueTime;
        result.priority = hit.priority;
        result.completedAt = hit.completedAt;
        result.archived = hit.archived;
        response.results.append(std::move(result));
    }
    return response;
}

} // namespace search
