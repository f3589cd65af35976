/*
 * Works out how well a candidate's name, aliases or body fit the folded query words, and orders
 * candidates by the result. candidateFacts tries the name first, then the aliases, and falls back
 * to a fixed result; matchField compares the words for both. ranksBefore then compares two sets of
 * facts, while debugScore condenses one set into a number that the ordering does not use. Nothing
 * here keeps state between calls.
 */
#include "server/search/search_scorer.h"

#include "server/search/search_indexer.h"
#include "server/text/search_text.h"

#include <algorithm>
#include <tuple>

namespace server {

namespace {

// The order of the values matters: matchField keeps the greater match.
enum class Match { none, prefix, whole };

Match matchOf(std::string_view queryWord, std::string_view word, bool bigram)
{
    if (word == queryWord)
        return Match::whole;
    if (word.starts_with(queryWord))
        return Match::prefix;
    // Han, Kana and Hangul query words are bigrams, found anywhere inside a word.
    if (bigram && word.find(queryWord) != std::string_view::npos)
        return Match::prefix;
    return Match::none;
}

struct FieldMatch final {
    bool all = false;
    bool whole = true;
    int first = 0;
    int coveredPoints = 0;
};

// Over the words of folded text (single spaces between), read in place: this runs for every
// candidate of every search.
FieldMatch matchField(const std::vector<std::string> &queryWords, std::string_view folded)
{
    FieldMatch result;
    // An empty query matches no field, rather than every one.
    result.all = !queryWords.empty();
    for (std::size_t q = 0; q < queryWords.size(); ++q) {
        const std::string_view queryWord = queryWords[q];
        const bool bigram = isBigramWord(queryWord);
        Match best = Match::none;
        int at = -1;
        int index = 0;
        for (std::size_t from = 0; from < folded.size() && best != Match::whole;) {
            const std::size_t space = std::min(folded.find(' ', from), folded.size());
            if (space > from) {
                const Match match = matchOf(queryWord, folded.substr(from, space - from), bigram);
                // A whole word further on replaces an earlier prefix: for "plan" in "planning the
                // plan", position 0 gives way to 2.
                if (match > best) {
                    best = match;
                    at = index;
                }
                ++index;
            }
            from = space + 1;
        }
        if (best == Match::none) {
            // The other members are left half filled here, so callers may read them only when all
            // is true.
            result.all = false;
            return result;
        }
        result.whole = result.whole && best == Match::whole;
        if (q == 0)
            result.first = at;
        result.coveredPoints += codePointCount(queryWord);
    }
    return result;
}

int stateRankOf(std::string_view state)
{
    if (state == kOpenState)
        return 0;
    if (state == kDoneState)
        return 1;
    return 2;
}

} // namespace

std::vector<std::string> splitWords(std::string_view folded)
{
    std::vector<std::string> words;
    std::size_t from = 0;
    while (from < folded.size()) {
        const std::size_t space = std::min(folded.find(' ', from), folded.size());
        if (space > from)
            words.emplace_back(folded.substr(from, space - from));
        from = space + 1;
    }
    return words;
}

CandidateFacts candidateFacts(const std::vector<std::string> &queryWords,
                              std::string_view foldedName, std::string_view aliases,
                              SearchTier tier, std::string_view state, std::int64_t recency,
                              std::string entityId)
{
    CandidateFacts facts;
    facts.tier = int(tier);
    facts.stateRank = stateRankOf(state);
    facts.recency = recency;
    facts.entityId = std::move(entityId);
    const FieldMatch name = matchField(queryWords, foldedName);
    const int namePoints = std::max(1, codePointCount(foldedName));
    if (name.all) {
        facts.field = 0;
        facts.prefixOnly = name.whole ? 0 : 1;
        facts.firstPosition = name.first;
        // For "buy mi" on the name "buy milk", 3 + 2 of 8 code points give 625. Repeated query
        // words count each time, hence the cap at 1000.
        facts.sharePermille = std::min(1000, name.coveredPoints * 1000 / namePoints);
        return facts;
    }
    std::size_t from = 0;
    while (from < aliases.size()) {
        const std::size_t end = std::min(aliases.find('\n', from), aliases.size());
        const std::string_view alias = aliases.substr(from, end - from);
        from = end + 1;
        // The first alias that matches wins, even if a later one would match better. sharePermille
        // stays 0 for an alias.
        const FieldMatch match = matchField(queryWords, foldedWords(alias));
        if (!match.all)
            continue;
        facts.field = 1;
        facts.prefixOnly = match.whole ? 0 : 1;
        facts.firstPosition = match.first;
        facts.matchedAlias = std::string(alias);
        return facts;
    }
    // The body, or an infix of the name.
    facts.field = tier == SearchTier::infix ? 0 : 2;
    return facts;
}

bool ranksBefore(const CandidateFacts &a, const CandidateFacts &b)
{
    const auto key = [](const CandidateFacts &f) {
        // The smaller tuple ranks first, so the two values where more is better are negated.
        return std::make_tuple(f.tier, f.field, f.prefixOnly, f.firstPosition, -f.sharePermille,
                               f.stateRank, -f.recency);
    };
    const auto left = key(a);
    const auto right = key(b);
    if (left != right)
        return left < right;
    return a.entityId < b.entityId;
}

double debugScore(const CandidateFacts &facts)
{
    return 100.0 * (5 - facts.tier) + 10.0 * (3 - facts.field) + 5.0 * (1 - facts.prefixOnly)
         + facts.sharePermille / 1000.0 - 0.01 * facts.firstPosition - 0.1 * facts.stateRank;
}

} // namespace server
