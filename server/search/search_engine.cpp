#include "server/search/search_engine.h"

#include "server/search/search_indexer.h"
#include "server/search/search_text.h"
#include "server/store/database.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <exception>
#include <map>
#include <set>
#include <unordered_map>

namespace server {

namespace {

// A folded word as an FTS5 string: always quoted, so no operator of the query syntax can form.
// Past this the meaning side's list is dropped and the reply says so. A sanitized build does the
// same work several times slower.
#ifdef VARNOSET_SANITIZED
constexpr auto kMeaningBudget = std::chrono::milliseconds(30);
#else
constexpr auto kMeaningBudget = std::chrono::milliseconds(3);
#endif
// Reciprocal rank fusion's constant.
constexpr double kFusionK = 60.0;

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

// The prefix index covers the first three characters; a longer prefix would make FTS5 merge
// every matching word's list before the first row, so it is spelled out as those words.
constexpr int kIndexedPrefix = 3;
constexpr std::size_t kMostSpelledOut = 24;

bool spelledOut(Database &database, const std::string &word, std::vector<std::string> &words)
{
    return codePointCount(word) > kIndexedPrefix
        && searchIndexer().wordsStartingWith(database, word, kMostSpelledOut, words) && !words.empty();
}

// A word the user typed, matched as a prefix.
std::string termFor(Database &database, const std::string &word)
{
    std::vector<std::string> words;
    if (!spelledOut(database, word, words))
        return prefixTerm(word);
    std::string out = "(";
    for (const std::string &each : words)
        out += (out.size() > 1 ? " OR " : "") + ftsString(each);
    return out + ")";
}

// The same at the start of the name.
std::string initialTermFor(Database &database, const std::string &word)
{
    std::vector<std::string> words;
    if (!spelledOut(database, word, words))
        return "name : ^" + prefixTerm(word);
    std::string out = "(";
    for (const std::string &each : words)
        out += (out.size() > 1 ? " OR " : "") + std::string("name : ^") + ftsString(each);
    return out + ")";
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
    return "flags : " + ftsString(scopeToken(scope.userId, scope.includeDone, scope.includeArchived));
}

std::vector<std::string> queryWords(std::string_view query)
{
    std::vector<std::string> words;
    for (const SearchToken &token : searchTokens(query, TextUse::query))
        if (std::find(words.begin(), words.end(), token.text) == words.end())
            words.push_back(token.text);
    return words;
}

// The table of every field, or the one of names and aliases only: its lists are a fraction of
// the size for words that bodies hold too.
enum class Fields { all, names };

void probe(Database &database, Fields fields, const std::string &match, std::vector<std::int64_t> &out)
{
    // The newest rows have the lowest numbers: FTS5 reads ascending lists lazily.
    static const std::string table[] = {"search_words", "search_names"};
    const std::string &name = table[fields == Fields::all ? 0 : 1];
    Statement rows(database, "SELECT rowid FROM " + name + " WHERE " + name + " MATCH ? "
                             "ORDER BY rowid LIMIT ?");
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
                       + states + ") ORDER BY t.rowid LIMIT ?");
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

// A kept candidate's row, for its reply.
struct CandidateRow final {
    std::int64_t item = 0;
    std::string kind;
    std::string entityId;
    std::string name;
    std::optional<std::string> subtitle;
    std::string state;
    std::string details;
};

Json resultOf(const CandidateRow &row)
{
    Json result{{"id", row.entityId}, {"entity_type", row.kind}, {"name", row.name}};
    if (row.subtitle)
        result["subtitle"] = *row.subtitle;
    if (row.details.size() > 2)
        if (const auto details = toolkit::json::tryParse(std::string_view(row.details));
            details && details->is_object())
            for (auto &[key, value] : details->items())
                result[key] = value;
    result["archived"] = row.state == kArchivedState;
    return result;
}

constexpr const char *kReplyColumns = "item, kind, entity_id, name, subtitle, state, details";

CandidateRow candidateRow(const Statement &row)
{
    return CandidateRow{row.int64(0), row.text(1), row.text(2), row.text(3), row.optionalText(4),
                        row.text(5), row.text(6)};
}

// Reads and scores the candidates by what the scorer needs, keeps the limit, and reads the
// kept ones' replies.
RankedList rank(Database &database, const SearchScope &scope, const std::vector<std::string> &words,
                const std::vector<Candidate> &candidates)
{
    RankedList list;
    list.candidates = std::int64_t(candidates.size());
    if (candidates.empty())
        return list;
    std::vector<CandidateFacts> scored;
    scored.reserve(candidates.size());
    {
        // One statement over every candidate: a lookup each, without a statement's reset and
        // binding for each. The scorer's order is total, so the rows may come in any order.
        std::unordered_map<std::int64_t, SearchTier> tiers;
        tiers.reserve(candidates.size());
        std::string items = "[";
        for (const Candidate &candidate : candidates) {
            tiers.emplace(candidate.item, candidate.tier);
            if (items.size() > 1)
                items += ',';
            items += std::to_string(candidate.item);
        }
        items += ']';
        Statement rows(database, "SELECT i.item, i.folded_name, i.aliases, i.state, i.entity_id "
                                 "FROM json_each(?) AS j JOIN search_items AS i ON i.item = j.value");
        rows.bind(1, items);
        while (rows.step()) {
            const std::int64_t item = rows.int64(0);
            scored.push_back(candidateFacts(words, rows.text(1), rows.text(2), tiers.at(item),
                                            rows.text(3), -item, rows.text(4)));
        }
    }
    const std::size_t kept = std::min(scored.size(), std::size_t(std::max<std::int64_t>(scope.limit, 0)));
    std::partial_sort(scored.begin(), scored.begin() + std::ptrdiff_t(kept), scored.end(), ranksBefore);
    Statement reply(database, std::string("SELECT ") + kReplyColumns + " FROM search_items WHERE item = ?");
    for (std::size_t i = 0; i < kept; ++i) {
        reply.reset();
        reply.bind(1, -scored[i].recency);
        if (!reply.step())
            continue;
        SearchHit hit;
        hit.item = -scored[i].recency;
        hit.facts = std::move(scored[i]);
        hit.result = resultOf(candidateRow(reply));
        if (!hit.facts.matchedAlias.empty())
            hit.result["matched_alias"] = hit.facts.matchedAlias;
        list.hits.push_back(std::move(hit));
    }
    return list;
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
    // Two rows on the stack: this runs for every term of a user's list of similar length.
    constexpr std::size_t kLongest = 64;
    const int n = int(a.size());
    const int m = int(b.size());
    if (std::abs(n - m) > max || a.size() > kLongest || b.size() > kLongest)
        return max + 1;
    std::array<int, kLongest + 1> previous{};
    std::array<int, kLongest + 1> current{};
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
        all.push_back(termFor(database, word));
    const std::string every = "(" + joined(all, " AND ") + ")";

    std::vector<Candidate> candidates;
    std::set<std::int64_t> seen;
    // A tier ranks above every later one, so once the earlier tiers fill the limit the later
    // probes cannot change the answer.
    const auto enough = [&] { return std::int64_t(candidates.size()) >= scope.limit; };
    std::vector<std::int64_t> found;
    std::string first = filter + " AND " + initialTermFor(database, words.front());
    for (std::size_t i = 1; i < all.size(); ++i)
        first += " AND name : " + all[i];
    probe(database, Fields::names, first, found);
    addCandidates(found, SearchTier::namePrefix, seen, candidates);
    if (!enough()) {
        found.clear();
        probe(database, Fields::names, filter + " AND {name aliases} : " + every, found);
        addCandidates(found, SearchTier::nameOrAlias, seen, candidates);
    }
    if (!enough()) {
        found.clear();
        probe(database, Fields::all, filter + " AND {name aliases body} : " + every, found);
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
    bool anyOther = false; // a stem or a spelling the keyword list does not try
    for (const std::string &word : words) {
        std::vector<std::string> alternatives{termFor(database, word)};
        if (isBigramWord(word)) {
            groups.push_back("(" + alternatives.front() + ")");
            continue;
        }
        const std::string stem = stemmedToken(word);
        if (stem != word && codePointCount(stem) >= 2)
            alternatives.push_back(termFor(database, stem));
        const std::u32string letters = codePoints(word);
        const int points = int(letters.size());
        const int max = points >= 8 ? 2 : points >= 4 ? 1 : 0;
        for (int length = points - max; max > 0 && length <= points + max; ++length) {
            if (length < 1 || std::size_t(length) >= terms->byLength.size())
                continue;
            for (const std::u32string &term : terms->byLength[std::size_t(length)])
                if (term != letters && boundedEditDistance(letters, term, max) <= max)
                    alternatives.push_back(ftsString(narrow(term)));
        }
        // The same words twice (a stem spelled out as the word's own words) add nothing.
        std::vector<std::string> distinct;
        for (std::string &alternative : alternatives)
            if (std::find(distinct.begin(), distinct.end(), alternative) == distinct.end())
                distinct.push_back(std::move(alternative));
        alternatives = std::move(distinct);
        anyOther = anyOther || alternatives.size() > 1;
        groups.push_back("(" + joined(alternatives, " OR ") + ")");
    }
    // Nothing but the words themselves: the keyword list has found all there is.
    if (!anyOther)
        return {};
    const std::string every = "(" + joined(groups, " AND ") + ")";
    const std::string filter = scopeFilter(scope);
    // One probe: the scorer tells a name from a body by the stems.
    std::vector<Candidate> candidates;
    std::set<std::int64_t> seen;
    std::vector<std::int64_t> found;
    probe(database, Fields::all, filter + " AND {name aliases body} : " + every, found);
    addCandidates(found, SearchTier::anywhere, seen, candidates);
    // Ranked as the keyword list is, by the stems: the words themselves may not be in it.
    std::vector<std::string> stems;
    for (const std::string &word : words)
        stems.push_back(isBigramWord(word) ? word : stemmedToken(word));
    return rank(database, scope, stems, candidates);
}

std::vector<SearchHit> recentItems(Database &database, const std::string &userId,
                                   std::int64_t limit)
{
    Statement rows(database, std::string("SELECT ") + kReplyColumns
                                 + " FROM search_items WHERE user_id = ? AND state = 'open' "
                                   "ORDER BY item LIMIT ?");
    rows.bind(1, userId).bind(2, limit);
    std::vector<SearchHit> hits;
    while (rows.step()) {
        SearchHit hit;
        const CandidateRow row = candidateRow(rows);
        hit.item = row.item;
        hit.result = resultOf(row);
        hits.push_back(std::move(hit));
    }
    return hits;
}

namespace {

Json resultList(std::vector<SearchHit> &hits)
{
    Json results = Json::array();
    for (SearchHit &hit : hits)
        results.push_back(std::move(hit.result));
    return results;
}

} // namespace

Json keywordReply(Database &database, const SearchScope &scope, const std::string &query)
{
    RankedList list = keywordSearch(database, scope, query);
    return Json{{"results", resultList(list.hits)}, {"query", query}, {"degraded", false}};
}

Json mentionReply(Database &database, const SearchScope &scope, const std::string &query)
{
    if (query.empty()) {
        std::vector<SearchHit> recent = recentItems(database, scope.userId, scope.limit);
        return Json{{"results", resultList(recent)}, {"query", query}};
    }
    RankedList list = keywordSearch(database, scope, query);
    return Json{{"results", resultList(list.hits)}, {"query", query}};
}

Json hybridReply(Database &database, const SearchScope &scope, const std::string &query, bool debug)
{
    // The meaning side's list goes deeper, so that an item the keyword list ranks low but both
    // find can still rise into the limit.
    SearchScope wide = scope;
    wide.limit = 2 * scope.limit;
    const RankedList keyword = keywordSearch(database, scope, query);
    RankedList meaning;
    bool degraded = false;
    // The user's term list is built on its first use after a start: built here, outside the
    // budget, it does not mark that first search as missing results.
    (void)searchIndexer().terms(database, scope.userId);
    const auto started = std::chrono::steady_clock::now();
    try {
        meaning = meaningSearch(database, wide, query);
    } catch (const std::exception &) {
        degraded = true;
    }
    if (std::chrono::steady_clock::now() - started > kMeaningBudget)
        degraded = true;
    if (degraded)
        meaning = {};

    struct Fused final {
        const SearchHit *hit = nullptr;
        int keywordRank = 0; // 1-based; 0 when absent
        int meaningRank = 0;
        double score = 0;
    };
    std::map<std::int64_t, Fused> fused;
    for (std::size_t i = 0; i < keyword.hits.size(); ++i) {
        Fused &entry = fused[keyword.hits[i].item];
        entry.hit = &keyword.hits[i];
        entry.keywordRank = int(i) + 1;
        entry.score += 1.0 / (kFusionK + double(i + 1));
    }
    for (std::size_t i = 0; i < meaning.hits.size(); ++i) {
        Fused &entry = fused[meaning.hits[i].item];
        if (!entry.hit)
            entry.hit = &meaning.hits[i];
        entry.meaningRank = int(i) + 1;
        entry.score += 1.0 / (kFusionK + double(i + 1));
    }
    std::vector<Fused> order;
    for (auto &[item, entry] : fused)
        order.push_back(entry);
    std::sort(order.begin(), order.end(), [](const Fused &a, const Fused &b) {
        if (a.score != b.score)
            return a.score > b.score;
        // Equal fused scores: the keyword list's order, then the scorer's.
        const int left = a.keywordRank ? a.keywordRank : 1 << 20;
        const int right = b.keywordRank ? b.keywordRank : 1 << 20;
        if (left != right)
            return left < right;
        return ranksBefore(a.hit->facts, b.hit->facts);
    });
    if (std::int64_t(order.size()) > scope.limit)
        order.resize(std::size_t(scope.limit));
    Json results = Json::array();
    for (const Fused &entry : order) {
        Json result;
        for (auto &[key, value] : entry.hit->result.items()) {
            if (key == "matched_alias")
                continue;
            result[key == "name" ? std::string("title") : key] = value;
        }
        if (debug)
            result["debug"] = Json{{"keyword_rank", entry.keywordRank},
                                   {"semantic_rank", entry.meaningRank},
                                   {"tier", entry.hit->facts.tier},
                                   {"score", debugScore(entry.hit->facts)},
                                   {"fused_score", entry.score}};
        results.push_back(std::move(result));
    }
    return Json{{"results", std::move(results)},
                {"query", query},
                {"strategy", "balanced"},
                {"total_keyword_matches", keyword.candidates},
                {"total_semantic_matches", meaning.candidates},
                {"degraded", degraded}};
}

} // namespace server
