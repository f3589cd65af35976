#pragma once
// How the search index reads text, for documents and queries alike: ICU word boundaries (with
// dictionary segmentation for scripts written without spaces), NFKC with full case folding,
// marks taken off Latin, Greek, Cyrillic, Hebrew and Arabic letters, and overlapping bigrams for
// Han, Kana and Hangul runs. Punctuation, spaces and emoji give no token.

#include <string>
#include <string_view>
#include <vector>

namespace server {

struct SearchToken final {
    std::string text;
    // Byte offsets into the text read.
    int start = 0;
    int end = 0;
    // At the same position as the token before it (a bigram beside its word).
    bool colocated = false;
};

enum class TextUse {
    // Stored text: words, and for Han, Kana and Hangul also their bigrams at the word's position.
    document,
    // A query: the same words, but Han, Kana and Hangul runs as bigrams only, so a query is
    // found inside a longer word.
    query,
    // Words only, no bigrams: the folded name the trigram index and the scorer read.
    words,
};

[[nodiscard]] std::vector<SearchToken> searchTokens(std::string_view utf8, TextUse use);

// The words of the text, folded, joined by single spaces.
[[nodiscard]] std::string foldedWords(std::string_view utf8);

// The token's Snowball stem for its script (English for Latin, Russian, Greek, Arabic); other
// scripts come back unchanged.
[[nodiscard]] std::string stemmedToken(const std::string &token);

// Whether a folded word is of Han, Kana or Hangul (a query's bigram).
[[nodiscard]] bool isBigramWord(std::string_view word);

// The code points of UTF-8 text (a broken sequence as U+FFFD).
[[nodiscard]] std::u32string codePoints(std::string_view utf8);

// Number of code points.
[[nodiscard]] int codePointCount(std::string_view utf8);

// The text with every invalid UTF-8 sequence (a lone surrogate among them) replaced by U+FFFD,
// so that it can be written into a JSON reply.
[[nodiscard]] std::string validUtf8(std::string_view text);

} // namespace server
