#pragma once
// The search options and results: the quick-find dialog writes the query, the kind filter and
// the two switches; the results wait until typing pauses, cancel the request of a superseded
// query, and pick the keyword or the hybrid search by the query's length.

#include "app/features/search/state/search_repository.h"
#include "toolkit/state/state.h"

#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

namespace search {

inline constexpr std::chrono::milliseconds kSearchWait{300};
// Trimmed queries of fewer UTF-16 units go to the keyword search.
inline constexpr int kHybridMinimumLength = 3;

class SearchQueryNotifier final : public toolkit::state::Notifier<QString> {
public:
    void set(QString query) { setState(std::move(query)); }

protected:
    QString build() override { return {}; }
};

// A kind ("task", "note" ...) or none for every kind.
class SearchFilterNotifier final : public toolkit::state::Notifier<std::optional<QString>> {
public:
    void set(std::optional<QString> kind) { setState(std::move(kind)); }
    void clear() { setState(std::nullopt); }

protected:
    std::optional<QString> build() override { return std::nullopt; }
};

class SearchSwitchNotifier final : public toolkit::state::Notifier<bool> {
public:
    void flip() { setState(!state()); }
    void setFalse() { setState(false); }

protected:
    bool build() override { return false; }
};

extern const toolkit::state::NotifierUnit<SearchQueryNotifier> searchQueryProvider;
extern const toolkit::state::NotifierUnit<SearchFilterNotifier> searchFilterProvider;
extern const toolkit::state::NotifierUnit<SearchSwitchNotifier> includeCompletedTasksProvider;
extern const toolkit::state::NotifierUnit<SearchSwitchNotifier> includeArchivedProvider;

// The results of the current query; a superseded computation ends with SearchQueryChanged,
// which nobody sees, since a newer computation has replaced it.
extern const toolkit::state::AsyncUnit<SearchResponse> searchResultsProvider;
// The results of the kind filter, in the server's order; pending or failed as the results are.
extern const toolkit::state::ComputedUnit<toolkit::state::AsyncValue<QList<SearchResult>>>
    filteredSearchResultsProvider;

// The stop of a superseded computation: internal, never a failure to log or to show.
class SearchQueryChanged final : public std::exception {
public:
    [[nodiscard]] const char *what() const noexcept override { return "Query changed"; }
};
[[nodiscard]] bool isQueryChanged(const std::exception_ptr &error);

// The query empty, no filter, both switches off; then `focusField` (the quick-find field).
void clearSearch(toolkit::state::Container &container, const std::function<void()> &focusField = {});

// A hybrid reply as the keyword reply's records: the title as the name, no matched alias.
[[nodiscard]] SearchResponse toSearchResponse(const HybridSearchResponse &hybrid);

} // namespace search
