// How the search index reads text: the folding and segmentation pairs that must meet, and the
// text that gives no token.
#include "server/search/search_engine.h"
#include "server/text/search_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace server_tests::search_text {
namespace {

using server::SearchToken;
using server::TextUse;

// Checks without a server how text becomes index tokens, for stored text and for queries, together
// with the stems and edit distances that loosen a match. texts reduces the tokens to their
// strings, so most tests can compare plain lists.
std::vector<std::string> texts(std::string_view text, TextUse use)
{
    std::vector<std::string> out;
    for (const SearchToken &token : server::searchTokens(text, use))
        out.push_back(token.text);
    return out;
}

TEST(SearchText, AQueryMeetsTheStoredTextItStandsFor)
{
    struct Case {
        const char *stored;
        const char *query;
    };
    const Case cases[] = {
        {"STRASSE", "straße"},     {"İstanbul", "istanbul"}, {"ΣΊΣΥΦΟΣ", "σίσυφος"},
        {"café", "cafe"},          {"ёлка", "елка"},          {"会議室", "議室"},
        {"会議室", "会議室"},      {"e-mail", "mail"},        {"🍕 party", "party"},
        {"ประชุมทีม", "ทีม"},        {"ｶﾀｶﾅ", "カタカナ"},       {"שָׁלוֹם", "שלום"},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> stored = texts(c.stored, TextUse::document);
        const std::vector<std::string> query = texts(c.query, TextUse::query);
        // An empty query would pass the loop below without a single check.
        ASSERT_FALSE(query.empty()) << c.query;
        // Looks for each query word among the stored tokens and does not compare the lists,
        // because a document may give more tokens than a query for the same text.
        for (const std::string &word : query)
            EXPECT_NE(std::find(stored.begin(), stored.end(), word), stored.end())
                << c.stored << " by " << c.query << ": no " << word;
    }
}

TEST(SearchText, PunctuationSpacesAndEmojiGiveNoToken)
{
    // The last text is made of characters that the search engine's query language uses as
    // operators.
    for (const char *text : {"", "   ", "...!?", "🍕🎉", "— – ·", "\"*^:-()"})
        EXPECT_EQ(texts(text, TextUse::document), std::vector<std::string>()) << text;
    // Broken UTF-8 is read as a replacement character, which is no word either.
    EXPECT_EQ(texts("\xed\xa0\x80", TextUse::query), std::vector<std::string>());
    EXPECT_EQ(server::validUtf8("a\xed\xa0\x80z"), "a\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbdz");
}

TEST(SearchText, HanRunsGiveBigramsBesideTheirWords)
{
    const std::vector<SearchToken> tokens = server::searchTokens("会議室", TextUse::document);
    ASSERT_GE(tokens.size(), 2u);
    EXPECT_FALSE(tokens.front().colocated);
    // A query for three characters gives only the two overlapping pairs.
    EXPECT_EQ(texts("会議室", TextUse::query), (std::vector<std::string>{"会議", "議室"}));
    EXPECT_EQ(server::foldedWords("Budget-2025 Review!"), "budget 2025 review");
}

TEST(SearchText, StemsAndEditDistance)
{
    EXPECT_EQ(server::stemmedToken("budgeting"), "budget");
    EXPECT_EQ(server::stemmedToken("книги"), "книг");
    EXPECT_EQ(server::stemmedToken("会議"), "会議");
    // Two swapped letters count as two edits, not one.
    EXPECT_EQ(server::boundedEditDistance(U"budget", U"budgte", 2), 2);
    EXPECT_EQ(server::boundedEditDistance(U"budget", U"budgets", 1), 1);
    // The words are further apart than the bound of 1, and the result is then the bound plus one.
    EXPECT_EQ(server::boundedEditDistance(U"budget", U"review", 1), 2);
}

} // namespace
} // namespace server_tests::search_text
