#include "server/search/search_engine.h"

#include "server/search/search_indexer.h"
#include "server/search/search_text.h"
#include "server/store/database.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <map>
#include <set>

namespace server {

namespace {

// A folded word as an FTS5 string: always quoted, so no operator of the query syntax can form.
std::string ftsString(std::string_view word)
{
    std::string out = "\"";
    for (const char c : word) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + "\"";
}

std::string prefixTerm(std::string_view word)
{
    return ftsString(word) + "*";
}

std::string joined(const std::vector<std::string> &parts, std::string_view glue)
{
    std::string out;
    for (const std::string &part : parts) {
        if (!out.empty())
            out += glue;
        out += part;
    }
    return out;
}

std::vector<std::string> statesOf(const SearchScope &scope)
{
    std::vector<std::string> states{std::string(kOpenState)};
    if (scope.includeDone)
        states.emplace_back(kDoneState);
    if (scope.includeArchived)
        states.emplace_back(kArchivedState);
    return states;
}

// Owner and states as terms of the same MATCH, so the probe's limit counts only rows the
// caller may see.
std::string scopeFilter(const SearchScope &scope)
{
    std::vector<std::string> states;
    for (const std::string &state : statesOf(scope))
        states.push_back(ftsString(stateToken(state)));
    return "flags : " + ftsString(ownerToken(scope.userId)) + " AND flags : (" + joined(states, " OR ")
         + ")";
}

std::vector<std::string> queryWords(std::string_view query)
{
    std::vector<std::string> words;
    for (const SearchToken &token : searchTokens(query, TextUse::query))
        if (std::find(words.begin(), words.end(), token.text) == words.end())
            words.push_back(token.text);
    return words;
}

void probe(Database &database, const std::string &match, std::vector<std::int64_t> &out)
{
    Statement rows(database, "SELECT rowid FROM search_words WHERE search_words MATCH ? "
                             "ORDER BY rowid DESC LIMIT ?");
    rows.bind(1, match).bind(2, kProbeSize);
    while (rows.step())
        out.push_back(rows.int64(0));
}

void probeInfix(Database &database, const SearchScope &scope, const std::string &folded,
                std::vector<std::int64_t> &out)
{
    std::string states;
    for (const std::string &state : statesOf(scope))
        states += std::string(states.empty() ? "" : ", ") + "'" + state + "'";
    Statement rows(database,
                   "SELECT t.rowid FROM search_trigrams t JOIN search_items i ON i.item = t.rowid "
                   "WHERE search_trigrams MATCH ? AND i.user_id = ? AND i.state IN ("
                       + states + ") ORDER BY t.rowid DESC LIMIT ?");
    rows.bind(1, ftsString(folded)).bind(2, scope.userId).bind(3, kProbeSize);
    while (rows.step())
        out.push_back(rows.int64(0));
}

struct Candidate final {
    std::int64_t item;
    SearchTier tier;
};

// Adds the probe's rows not found by an earlier tier.
void addCandidates(const std::vector<std::int64_t> &items, SearchTier tier,
                   std::set<std::int64_t> &seen, std::vector<Candidate> &out)
{
    for (const std::int64_t item : items)
        if (seen.insert(item).second)
            out.push_back({item, tier});
}

Json resultOf(const Statement &row, bool archived)
{
    Json result{{"id", row.text(1)}, {"entity_type", row.text(0)}, {"name", row.text(2)}};
    if (!row.isNull(4))
        result["subtitle"] = row.text(4);
    if (const auto details = toolkit::json::tryParse(std::string_view(row.text(7)));
        details && details->is_object())
        for (auto &[key, value] : details->items())
            result[key] = value;
    result["archived"] = archived;
    return result;
}

constexpr const char *kHitColumns =
    "kind, entity_id, name, aliases, subtitle, state, updated_at, details, folded_name, item";

// Reads, scores and ranks the candidates; keeps the limit.
RankedList rank(Database &database, const SearchScope &scope, const std::vector<std::string> &words,
                const std::vector<Candidate> &candidates)
{
    RankedList list;
    list.candidates = std::int64_t(candidates.size());
    if (candidates.empty())
        return list;
    std::map<std::int64_t, SearchTier> tiers;
    Json items = Json::array();
    for (const Candidate &candidate : candidates) {
        tiers.emplace(candidate.item, candidate.tier);
        items.push_back(candidate.item);
    }
    Statement rows(database, std::string("SELECT ") + kHitColumns
                                 + " FROM search_items WHERE item IN (SELECT value FROM json_each(?))");
    rows.bind(1, toolkit::json::dump(items));
    while (rows.step()) {
        SearchHit hit;
        hit.item = rows.int64(9);
        const std::string state = rows.text(5);
        hit.facts = candidateFacts(words, rows.text(8), rows.text(3), tiers.at(hit.item), state,
                                   hit.item, rows.text(1));
        hit.result = resultOf(rows, state == kArchivedState);
        if (!hit.facts.matchedAlias.empty())
            hit.result["matched_alias"] = hit.facts.matchedAlias;
        list.hits.push_back(std::move(hit));
    }
    std::sort(list.hits.begin(), list.hits.end(),
              [](const SearchHit &a, const SearchHit &b) { return ranksBefore(a.facts, b.facts); });
    if (std::int64_t(list.hits.size()) > scope.limit)
        list.hits.resize(std::size_t(scope.limit));
    return list;
}

std::u32string wide(const std::string &utf8)
{
    std::u32string out;
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    for (std::int32_t i = 0; i < text.length();) {
        const UChar32 c = text.char32At(i);
        i += U16_LENGTH(c);
        out.push_back(char32_t(c));
    }
    return out;
}

std::string narrow(const std::u32string &text)
{
    icu::UnicodeString out;
    for (const char32_t c : text)
        out.append(UChar32(c));
    std::string utf8;
    out.toUTF8String(utf8);
    return utf8;
}

} // namespace

int boundedEditDistance(std::u32string_view a, std::u32string_view b, int max)
{
    const int n = int(a.size());
    const int m = int(b.size());
    if (std::abs(n - m) > max)
        return max + 1;
    std::vector<int> previous(std::size_t(m) + 1), current(std::size_t(m) + 1);
    for (int j = 0; j <= m; ++j)
        previous[std::size_t(j)] = j;
    for (int i = 1; i <= n; ++i) {
        current[0] = i;
        int best = current[0];
        for (int j = 1; j <= m; ++j) {
            const int cost = a[std::size_t(i - 1)] == b[std::size_t(j - 1)] ? 0 : 1;
            current[std::size_t(j)] = std::min({previous[std::size_t(j)] + 1,
                                                current[std::size_t(j - 1)] + 1,
                                                previous[std::size_t(j - 1)] + cost});
            best = std::min(best, current[std::size_t(j)]);
        }
        if (best > max)
            return max + 1;
        std::swap(previous, current);
    }
    return previous[std::size_t(m)];
}

RankedList keywordSearch(Database &database, const SearchScope &scope, std::string_view query)
{
    const std::vector<std::string> words = queryWords(query);
    if (words.empty())
        return {};
    const std::string filter = scopeFilter(scope);
    std::vector<std::string> all;
    for (const std::string &word : words)
        all.push_back(prefixTerm(word));
    const std::string every = "(" + joined(all, " AND ") + ")";

    std::vector<Candidate> candidates;
    std::set<std::int64_t> seen;
    // A tier ranks above every later one, so once the earlier tiers fill the limit the later
    // probes cannot change the answer.
    const auto enough = [&] { return std::int64_t(candidates.size()) >= scope.limit; };
    std::vector<std::int64_t> found;
    std::string first = filter + " AND name : ^" + all.front();
    for (std::size_t i = 1; i < all.size(); ++i)
        first += " AND name : " + all[i];
    probe(database, first, found);
    addCandidates(found, SearchTier::namePrefix, seen, candidates);
    if (!enough()) {
        found.clear();
        probe(database, filter + " AND {name aliases} : " + every, found);
        addCandidates(found, SearchTier::nameOrAlias, seen, candidates);
    }
    if (!enough()) {
        found.clear();
        probe(database, filter + " AND {name aliases body} : " + every, found);
        addCandidates(found, SearchTier::anywhere, seen, candidates);
    }
    const std::string folded = foldedWords(query);
    if (!enough() && codePointCount(folded) >= 3) {
        found.clear();
        probeInfix(database, scope, folded, found);
        addCandidates(found, SearchTier::infix, seen, candidates);
    }
    return rank(database, scope, words, candidates);
}

RankedList meaningSearch(Database &database, const SearchScope &scope, std::string_view query)
{
    const std::vector<std::string> words = queryWords(query);
    if (words.empty())
        return {};
    const std::shared_ptr<const SearchTerms> terms =
        searchIndexer().terms(database, scope.userId);
    std::vector<std::string> groups;
    for (const std::string &word : words) {
        std::vector<std::string> alternatives{prefixTerm(word)};
        if (isBigramWord(word)) {
            groups.push_back("(" + alternatives.front() + ")");
            continue;
        }
        const std::string stem = stemmedToken(word);
        if (stem != word && codePointCount(stem) >= 2)
            alternatives.push_back(prefixTerm(stem));
        const std::u32string letters = wide(word);
        const int points = int(letters.size());
        const int max = points >= 8 ? 2 : points >= 4 ? 1 : 0;
        for (int length = points - max; max > 0 && length <= points + max; ++length) {
            if (length < 1 || std::size_t(length) >= terms->byLength.size())
                continue;
            for (const std::u32string &term : terms->byLength[std::size_t(length)])
                if (term != letters && boundedEditDistance(letters, term, max) <= max)
                    alternatives.push_back(ftsString(narrow(term)));
        }
        groups.push_back("(" + joined(alternatives, " OR ") + ")");
    }
    const std::string every = "(" + joined(groups, " AND ") + ")";
    const std::string filter = scopeFilter(scope);
    std::vector<Candidate> candidates;
    std::set<std::int64_t> seen;
    std::vector<std::int64_t> found;
    probe(database, filter + " AND {name aliases} : " + every, found);
    addCandidates(found, SearchTier::nameOrAlias, seen, candidates);
    if (std::int64_t(candidates.size()) < scope.limit) {
        found.clear();
        probe(database, filter + " AND {name aliases body} : " + every, found);
        addCandidates(found, SearchTier::anywhere, seen, candidates);
    }
    // Ranked as the keyword list is, by the stems: the words themselves may not be in it.
    std::vector<std::string> stems;
    for (const std::string &word : words)
        stems.push_back(isBigramWord(word) ? word : stemmedToken(word));
    return rank(database, scope, stems, candidates);
}

std::vector<SearchHit> recentItems(Database &database, const std::string &userId,
                                   std::int64_t limit)
{
    Statement rows(database, std::string("SELECT ") + kHitColumns
                                 + " FROM search_items WHERE user_id = ? AND state = 'open' "
                                   "ORDER BY item DESC LIMIT ?");
    rows.bind(1, userId).bind(2, limit);
    std::vector<SearchHit> hits;
    while (rows.step()) {
        SearchHit hit;
        hit.item = rows.int64(9);
        hit.result = resultOf(rows, false);
        hits.push_back(std::move(hit));
    }
    return hits;
}

} // namespace server
