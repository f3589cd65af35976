#pragma once
// The query plan over the search index: bounded probes newest-first, one per tier, and the one
// scorer over their candidates. User text only ever reaches the engine as quoted folded words.

#include "server/search/search_scorer.h"
#include "toolkit/json/json.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace server {

using toolkit::json::Json;

class Database;

// Candidates one probe may give.
inline constexpr int kProbeSize = 256;

struct SearchScope final {
    std::string userId;
    bool includeDone = true;
    bool includeArchived = false;
    std::int64_t limit = 20;
};

struct SearchHit final {
    std::int64_t item = 0;
    CandidateFacts facts;
    // {"id", "entity_type", "name", "subtitle"?, the kind's fields, "archived"}
    Json result;
};

struct RankedList final {
    std::vector<SearchHit> hits; // best first, at most the limit
    std::int64_t candidates = 0;
};

// The keyword list.
[[nodiscard]] RankedList keywordSearch(Database &database, const SearchScope &scope,
                                       std::string_view query);

// The stand-in for the meaning side: stems and near spellings of the query's words, ranked by
// where they matched. Throws on failure.
[[nodiscard]] RankedList meaningSearch(Database &database, const SearchScope &scope,
                                       std::string_view query);

// The newest open items of every kind.
[[nodiscard]] std::vector<SearchHit> recentItems(Database &database, const std::string &userId,
                                                 std::int64_t limit);

// The replies of "/search", "/search/mentions" (an empty query: the newest open items) and
// "/search/hybrid" (both lists fused by reciprocal rank; "degraded" when the meaning side failed
// or ran over its 3 ms).
[[nodiscard]] Json keywordReply(Database &database, const SearchScope &scope, const std::string &query);
[[nodiscard]] Json mentionReply(Database &database, const SearchScope &scope, const std::string &query);
[[nodiscard]] Json hybridReply(Database &database, const SearchScope &scope, const std::string &query,
                               bool debug);

// Levenshtein distance, or max + 1 once it is over max.
[[nodiscard]] int boundedEditDistance(std::u32string_view a, std::u32string_view b, int max);

} // namespace server
