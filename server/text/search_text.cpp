/*
 * Splits UTF-8 text into folded search tokens and offers the helpers that stem, classify, count
 * and repair such text. searchTokens converts the text to UTF-16 for ICU, keeps the segments that
 * hold a letter or digit, and then takes one of three paths: plain lowercasing for ASCII, full
 * folding for other words, and bigrams for runs of Han, Kana or Hangul. Token offsets are mapped
 * back to bytes of the input through the table that widen builds. The word breaker and the
 * stemmers carry state between calls, so each thread has its own; the normalizers are shared.
 */
#include "server/text/search_text.h"

#include <libstemmer.h>
#include <unicode/brkiter.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <array>
#include <bitset>
#include <memory>
#include <stdexcept>

namespace server {

namespace {

// The text as UTF-16 with the byte offset of every unit (and of the end).
struct WideText final {
    icu::UnicodeString text;
    std::vector<int> byteAt;
};

// For "aé😀" the offsets are 0, 1, 3, 3, 7: the emoji takes two UTF-16 units that both point at its
// first byte, and the final entry lets a segment's end be looked up like its start.
WideText widen(std::string_view utf8)
{
    WideText wide;
    wide.byteAt.reserve(utf8.size() + 1);
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(utf8.data());
    const auto length = std::int32_t(utf8.size());
    std::int32_t at = 0;
    while (at < length) {
        const std::int32_t start = at;
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        // U8_NEXT gives a negative value for an ill-formed sequence but still moves forward, so
        // the loop ends. The replacement character takes one unit and keeps the offset of the
        // bytes it stands for.
        if (c < 0)
            c = 0xfffd;
        wide.text.append(c);
        wide.byteAt.push_back(start);
        if (U_IS_SUPPLEMENTARY(c))
            wide.byteAt.push_back(start);
    }
    wide.byteAt.push_back(length);
    return wide;
}

icu::BreakIterator &wordBreaker()
{
    // Making one costs far more than a search: each thread keeps its own.
    thread_local std::unique_ptr<icu::BreakIterator> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        // A throw leaves the thread's breaker uninitialised, so the next call on that thread tries
        // to make it again.
        if (U_FAILURE(status) || !made)
            throw std::runtime_error(std::string("word breaker: ") + u_errorName(status));
        return made;
    }();
    return *breaker;
}

// ICU owns the instances it returns here and keeps them, so callers may hold the reference in a
// static and must not delete it.
const icu::Normalizer2 &normalizer(const char *name, UNormalization2Mode mode)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *found = icu::Normalizer2::getInstance(nullptr, name, mode, status);
    if (U_FAILURE(status) || !found)
        throw std::runtime_error(std::string("normalizer: ") + u_errorName(status));
    return *found;
}

bool marksComeOff(UScriptCode script)
{
    return script == USCRIPT_LATIN || script == USCRIPT_GREEK || script == USCRIPT_CYRILLIC
        || script == USCRIPT_HEBREW || script == USCRIPT_ARABIC;
}

bool hasBigramScript(UChar32 c)
{
    return uscript_hasScript(c, USCRIPT_HAN) || uscript_hasScript(c, USCRIPT_HIRAGANA)
        || uscript_hasScript(c, USCRIPT_KATAKANA) || uscript_hasScript(c, USCRIPT_HANGUL);
}

// Asked of every character read, documents and queries alike: the Latin, Greek and Cyrillic
// ranges (a few of whose marks list Han among their scripts) come from a table ICU filled once.
bool isBigramScript(UChar32 c)
{
    constexpr UChar32 kTabled = 0x530;
    static const std::bitset<kTabled> tabled = [] {
        std::bitset<kTabled> made;
        for (UChar32 each = 0; each < kTabled; ++each)
            made[std::size_t(each)] = hasBigramScript(each);
        return made;
    }();
    // The lower bound matters as much as the upper one: a negative value would otherwise become a
    // huge index into the table.
    return c >= 0 && c < kTabled ? tabled[std::size_t(c)] : hasBigramScript(c);
}

// NFKC with full case folding, then the marks of the scripts above taken off.
icu::UnicodeString fold(const icu::UnicodeString &word)
{
    // Marks can only be taken off once they are separate characters, hence the order: "É" folds to
    // "é", decomposes to "e" and an accent, and leaves "e".
    static const icu::Normalizer2 &caseFold = normalizer("nfkc_cf", UNORM2_COMPOSE);
    static const icu::Normalizer2 &decompose = normalizer("nfc", UNORM2_DECOMPOSE);
    static const icu::Normalizer2 &compose = normalizer("nfc", UNORM2_COMPOSE);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString folded = caseFold.normalize(word, status);
    const icu::UnicodeString parts = decompose.normalize(folded, status);
    if (U_FAILURE(status))
        return word;
    icu::UnicodeString bare;
    // A mark is judged by the last character before it that is not a mark. With none before it,
    // the script is still Common and the mark stays.
    UScriptCode base = USCRIPT_COMMON;
    for (std::int32_t i = 0; i < parts.length();) {
        const UChar32 c = parts.char32At(i);
        i += U16_LENGTH(c);
        if (u_charType(c) == U_NON_SPACING_MARK) {
            // Kana shows why the script is checked: "が" decomposes to "か" and a voicing mark, and
            // dropping that mark would make it a different letter.
            if (!marksComeOff(base))
                bare.append(c);
            continue;
        }
        base = uscript_getScript(c, &status);
        bare.append(c);
    }
    // Decomposing also split Hangul syllables into their letters, and composing joins them again.
    // Without this step the bigrams would be made of partial syllables.
    const icu::UnicodeString result = compose.normalize(bare, status);
    return U_FAILURE(status) ? folded : result;
}

std::string utf8Of(const icu::UnicodeString &text)
{
    std::string out;
    text.toUTF8String(out);
    return out;
}

bool isAscii(const icu::UnicodeString &text, std::int32_t from, std::int32_t to)
{
    for (std::int32_t i = from; i < to; ++i)
        if (text.charAt(i) >= 0x80)
            return false;
    return true;
}

} // namespace

std::vector<SearchToken> searchTokens(std::string_view utf8, TextUse use)
{
    std::vector<SearchToken> tokens;
    if (utf8.empty())
        return tokens;
    const WideText wide = widen(utf8);
    icu::BreakIterator &breaker = wordBreaker();
    // The breaker reads this text while it walks, so wide must stay alive and unchanged until the
    // last boundary has been taken.
    breaker.setText(wide.text);

    struct Segment final {
        std::int32_t start;
        std::int32_t end;
        bool bigrams;
    };
    std::vector<Segment> segments;
    std::int32_t start = breaker.first();
    for (std::int32_t end = breaker.next(); end != icu::BreakIterator::DONE;
         start = end, end = breaker.next()) {
        bool wordLike = false;
        bool bigrams = false;
        for (std::int32_t i = start; i < end;) {
            const UChar32 c = wide.text.char32At(i);
            i += U16_LENGTH(c);
            wordLike = wordLike || u_isalnum(c);
            bigrams = bigrams || isBigramScript(c);
        }
        // Segments without a letter or digit are dropped here, which leaves a gap between the
        // offsets of their neighbours. The run search below relies on that gap.
        if (wordLike)
            segments.push_back({start, end, bigrams});
    }

    const auto byteAt = [&](std::int32_t unit) { return wide.byteAt[std::size_t(unit)]; };
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const Segment &segment = segments[s];
        const int byteStart = byteAt(segment.start);
        const int byteEnd = byteAt(segment.end);
        // For ASCII, folding comes down to lowercasing and every unit is one byte, so the word is
        // cut straight from the input without calling ICU's normalizers.
        if (!segment.bigrams && isAscii(wide.text, segment.start, segment.end)) {
            std::string word(utf8.substr(std::size_t(byteStart), std::size_t(byteEnd - byteStart)));
            for (char &c : word)
                if (c >= 'A' && c <= 'Z')
                    c = char(c - 'A' + 'a');
            tokens.push_back({std::move(word), byteStart, byteEnd, false});
            continue;
        }
        if (!segment.bigrams || use == TextUse::words) {
            const icu::UnicodeString folded = fold(wide.text.tempSubStringBetween(segment.start, segment.end));
            if (!folded.isEmpty())
                tokens.push_back({utf8Of(folded), byteStart, byteEnd, false});
            continue;
        }
        // A run of Han, Kana or Hangul words next to each other: its bigrams cross the
        // dictionary's word boundaries, so a query finds any two characters in a row.
        std::size_t last = s;
        // Words belong to one run only when they touch. A space or punctuation mark between them
        // ends the run, so no bigram spans it.
        while (last + 1 < segments.size() && segments[last + 1].bigrams
               && segments[last + 1].start == segments[last].end)
            ++last;
        std::vector<icu::UnicodeString> words;
        std::vector<UChar32> points;
        // Folding can change the number of characters, so the word each folded point came from is
        // recorded here instead of being worked out from the offsets.
        std::vector<std::size_t> wordOfPoint;
        for (std::size_t w = s; w <= last; ++w) {
            words.push_back(fold(wide.text.tempSubStringBetween(segments[w].start, segments[w].end)));
            for (std::int32_t i = 0; i < words.back().length();) {
                const UChar32 c = words.back().char32At(i);
                i += U16_LENGTH(c);
                points.push_back(c);
                wordOfPoint.push_back(w - s);
            }
        }
        // The last point has no successor and gives a single character; only the query for a
        // one-character run asks for that.
        const auto pairAt = [&](std::size_t i) {
            icu::UnicodeString pair;
            pair.append(points[i]);
            if (i + 1 < points.size())
                pair.append(points[i + 1]);
            return utf8Of(pair);
        };
        // The query "東京都" gives "東京" and "京都", both with the byte range 0 to 9 of the whole run,
        // because a bigram may cross word boundaries.
        if (use == TextUse::query) {
            const int runStart = byteAt(segment.start);
            const int runEnd = byteAt(segments[last].end);
            if (points.size() == 1)
                tokens.push_back({pairAt(0), runStart, runEnd, false});
            for (std::size_t i = 0; i + 1 < points.size(); ++i)
                tokens.push_back({pairAt(i), runStart, runEnd, false});
        } else {
            // A bigram belongs to the word its first character is in. If "東京都" is segmented as
            // "東京" and "都", the tokens are "東京", then "京都" colocated with it, then "都". The bigram
            // "東京" equals its word and is not added twice.
            for (std::size_t w = 0; w < words.size(); ++w) {
                const std::string word = utf8Of(words[w]);
                const int wordStart = byteAt(segments[s + w].start);
                const int wordEnd = byteAt(segments[s + w].end);
                tokens.push_back({word, wordStart, wordEnd, false});
                for (std::size_t i = 0; i + 1 < points.size(); ++i) {
                    if (wordOfPoint[i] != w)
                        continue;
                    std::string pair = pairAt(i);
                    if (pair != word)
                        tokens.push_back({std::move(pair), wordStart, wordEnd, true});
                }
            }
        }
        // The loop's own increment then moves to the first segment after the run, so no word in it
        // is read twice.
        s = last;
    }
    return tokens;
}

std::string foldedWords(std::string_view utf8)
{
    // "Café, BAR" becomes "cafe bar": punctuation gives no token, so it leaves no extra space
    // either.
    std::string joined;
    for (const SearchToken &token : searchTokens(utf8, TextUse::words)) {
        if (!joined.empty())
            joined += ' ';
        joined += token.text;
    }
    return joined;
}

// Expects a token that is already folded, since the Snowball algorithms work on lowercase text.
// The script is taken from the first character alone, so "running" becomes "run", while a token
// that starts with a digit has no language here and comes back as it was.
std::string stemmedToken(const std::string &token)
{
    if (token.empty())
        return token;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(token.data());
    std::int32_t at = 0;
    UChar32 first = 0;
    U8_NEXT(bytes, at, std::int32_t(token.size()), first);
    UErrorCode status = U_ZERO_ERROR;
    const UScriptCode script = first < 0 ? USCRIPT_COMMON : uscript_getScript(first, &status);
    static constexpr std::array<std::pair<UScriptCode, const char *>, 4> languages = {{
        {USCRIPT_LATIN, "english"},
        {USCRIPT_CYRILLIC, "russian"},
        {USCRIPT_GREEK, "greek"},
        {USCRIPT_ARABIC, "arabic"},
    }};
    // A stemmer keeps its work area inside: one per thread and language.
    struct Stemmers final {
        // Slots follow the order of the languages table and are filled on first use. A language
        // added there needs another slot here.
        std::array<sb_stemmer *, 4> made{};
        ~Stemmers()
        {
            for (sb_stemmer *stemmer : made)
                if (stemmer)
                    sb_stemmer_delete(stemmer);
        }
    };
    thread_local Stemmers stemmers;
    for (std::size_t i = 0; i < languages.size(); ++i) {
        if (languages[i].first != script)
            continue;
        sb_stemmer *&stemmer = stemmers.made[i];
        if (!stemmer)
            stemmer = sb_stemmer_new(languages[i].second, "UTF_8");
        if (!stemmer)
            return token;
        const sb_symbol *stem = sb_stemmer_stem(
            stemmer, reinterpret_cast<const sb_symbol *>(token.data()), int(token.size()));
        if (!stem)
            return token;
        // The stem lies in the stemmer's own buffer, which the next call overwrites, so it is
        // copied out before returning.
        return std::string(reinterpret_cast<const char *>(stem),
                           std::size_t(sb_stemmer_length(stemmer)));
    }
    return token;
}

bool isBigramWord(std::string_view word)
{
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(word.data());
    std::int32_t at = 0;
    UChar32 first = 0;
    if (word.empty())
        return false;
    U8_NEXT(bytes, at, std::int32_t(word.size()), first);
    // Only the first character is looked at, which is enough for a bigram from a query. An
    // ill-formed start is negative and gives false.
    return first > 0 && isBigramScript(first);
}

std::u32string codePoints(std::string_view utf8)
{
    std::u32string out;
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(utf8.data());
    const auto length = std::int32_t(utf8.size());
    for (std::int32_t at = 0; at < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        out.push_back(char32_t(c < 0 ? 0xfffd : c));
    }
    return out;
}

// Counts the bytes that are not continuation bytes: "é" is C3 A9 and counts once. The result
// equals the length of codePoints only for well-formed text.
int codePointCount(std::string_view utf8)
{
    int count = 0;
    for (const char c : utf8)
        count += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    return count;
}

std::string validUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(text.data());
    const auto length = std::int32_t(text.size());
    std::int32_t at = 0;
    while (at < length) {
        UChar32 c = 0;
        U8_NEXT(bytes, at, length, c);
        if (c < 0)
            c = 0xfffd;
        char buffer[4];
        std::int32_t written = 0;
        UBool failed = false;
        // By now the value is a valid code point, which needs at most four bytes, so the append
        // fits the buffer. A single bad byte grows to the three bytes of U+FFFD, so the result can
        // be longer than the input.
        U8_APPEND(reinterpret_cast<std::uint8_t *>(buffer), written, 4, c, failed);
        out.append(buffer, std::size_t(written));
    }
    return out;
}

} // namespace server
