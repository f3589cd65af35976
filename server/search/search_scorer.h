#pragma once
// The one ranking of search candidates: a pure comparison over what a candidate's probe and
// text say about it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// Which probe found a candidate first: the name starts with the query, every term is in the
// name or an alias, every term is anywhere, the folded query is inside the name.
enum class SearchTier { namePrefix = 1, nameOrAlias = 2, anywhere = 3, infix = 4 };

struct CandidateFacts final {
    int tier = 4;
    int field = 2;         // 0 name, 1 alias, 2 body
    int prefixOnly = 1;    // 0 when every term is a whole word of that field
    int firstPosition = 0; // word index of the first term's match in the name
    int sharePermille = 0; // how much of the name the terms cover
    int stateRank = 0;     // open, done, archived
    std::int64_t recency = 0; // higher is newer
    std::string entityId;
    // The alias that matched when the name did not.
    std::string matchedAlias;
};

// Facts from the query's folded words and the candidate's folded name and aliases (one alias a
// line).
[[nodiscard]] CandidateFacts candidateFacts(const std::vector<std::string> &queryWords,
                                            std::string_view foldedName, std::string_view aliases,
                                            SearchTier tier, std::string_view state,
                                            std::int64_t recency, std::string entityId);

// Tier, field, whole words before prefixes, earlier first match, larger share, open before done
// before archived, newer, then id.
[[nodiscard]] bool ranksBefore(const CandidateFacts &a, const CandidateFacts &b);

// A single figure for the debug output: higher is better.
[[nodiscard]] double debugScore(const CandidateFacts &facts);

[[nodiscard]] std::vector<std::string> splitWords(std::string_view folded);

} // namespace server
