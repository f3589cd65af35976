/*
 * Splits a typed title into tokens in one pass and gives each run of letters the known word it
 * spells. The word list is packed into integer keys and sorted at compile time, so a lookup at run
 * time is one packing and one binary search without string compares. `scan` drops the previous
 * tokens, walks the text from left to right and calls `lookupWord` for letter runs; the query
 * methods then rely on the tokens lying in ascending order of offset. The scan keeps a view of the
 * text, not a copy, so the characters must stay alive for as long as `text()` is used.
 */
#include "app/features/quick_add/core/word_scan.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quick_add {

namespace {

// Up to 12 lower-case letters packed 5 bits each; 0 for anything longer or not a letter.
constexpr std::uint64_t packLetters(const char *word)
{
    // Letters count from 1, not 0, so words of different lengths cannot share a key: "a" is 1 and
    // "aa" is 33. "at" gives 1 * 32 + 20 = 52.
    std::uint64_t key = 0;
    int n = 0;
    for (; word[n]; ++n)
        key = (key << 5) | std::uint64_t(word[n] - 'a' + 1);
    // Twelve letters take 60 of the 64 bits. A longer entry in the list would get key 0, which
    // `lookupWord` turns away before it searches, so it could not be found.
    return n <= 12 ? key : 0;
}

std::uint64_t packLetters(QStringView letters)
{
    // Tested before packing, so the shifts below cannot push letters out of the key. An empty run
    // passes this test but also ends as 0.
    if (letters.size() > 12)
        return 0;
    std::uint64_t key = 0;
    for (const QChar c : letters) {
        // The list is packed without folding, so case is folded on this side: "Fri" and "FRI" get
        // the key of "fri".
        const char16_t l = lowerAscii(c.unicode());
        if (l < 'a' || l > 'z')
            return 0;
        key = (key << 5) | std::uint64_t(l - 'a' + 1);
    }
    return key;
}

struct Entry {
    const char *text;
    Word word;
};

// The order here is free, because the table is sorted by key afterwards. Spellings must be
// lower-case a to z and unique, since a search returns one entry per key. A short form may share
// the value of the full word ("sep", "sept") or have its own ("tmr").
constexpr Entry kWords[] = {
    {"january", Word::january}, {"jan", Word::january}, {"february", Word::february},
    {"feb", Word::february}, {"march", Word::march}, {"mar", Word::march},
    {"april", Word::april}, {"apr", Word::april}, {"may", Word::may}, {"june", Word::june},
    {"jun", Word::june}, {"july", Word::july}, {"jul", Word::july}, {"august", Word::august},
    {"aug", Word::august}, {"september", Word::september}, {"sep", Word::september},
    {"sept", Word::september}, {"october", Word::october}, {"oct", Word::october},
    {"november", Word::november}, {"nov", Word::november}, {"december", Word::december},
    {"dec", Word::december},
    {"monday", Word::monday}, {"mon", Word::monday}, {"tuesday", Word::tuesday},
    {"tue", Word::tuesday}, {"tues", Word::tuesday}, {"wednesday", Word::wednesday},
    {"wed", Word::wednesday}, {"weds", Word::wednesday}, {"thursday", Word::thursday},
    {"thu", Word::thursday}, {"thur", Word::thursday}, {"thurs", Word::thursday},
    {"friday", Word::friday}, {"fri", Word::friday}, {"saturday", Word::saturday},
    {"sat", Word::saturday}, {"sunday", Word::sunday}, {"sun", Word::sunday},
    {"mondays", Word::mondays}, {"tuesdays", Word::tuesdays}, {"wednesdays", Word::wednesdays},
    {"thursdays", Word::thursdays}, {"fridays", Word::fridays}, {"saturdays", Word::saturdays},
    {"sundays", Word::sundays},
    {"a", Word::a}, {"an", Word::an}, {"one", Word::one}, {"two", Word::two},
    {"three", Word::three}, {"four", Word::four}, {"five", Word::five}, {"six", Word::six},
    {"seven", Word::seven}, {"eight", Word::eight}, {"nine", Word::nine}, {"ten", Word::ten},
    {"eleven", Word::eleven}, {"twelve", Word::twelve},
    {"first", Word::first}, {"second", Word::second}, {"third", Word::third},
    {"fourth", Word::fourth}, {"fifth", Word::fifth}, {"other", Word::other},
    {"st", Word::st}, {"nd", Word::nd}, {"rd", Word::rd}, {"th", Word::th},
    {"today", Word::today}, {"tonight", Word::tonight}, {"tomorrow", Word::tomorrow},
    {"tmr", Word::tmr}, {"tmrw", Word::tmrw}, {"tod", Word::tod}, {"tom", Word::tom},
    {"yesterday", Word::yesterday},
    {"this", Word::this_}, {"next", Word::next}, {"last", Word::last}, {"coming", Word::coming},
    {"previous", Word::previous},
    {"at", Word::at}, {"on", Word::on}, {"of", Word::of}, {"the", Word::the}, {"in", Word::in},
    {"from", Word::from}, {"to", Word::to}, {"through", Word::through}, {"thru", Word::thru},
    {"until", Word::until}, {"till", Word::till}, {"til", Word::til}, {"and", Word::and_},
    {"or", Word::or_}, {"by", Word::by}, {"due", Word::due}, {"for", Word::for_},
    {"starting", Word::starting}, {"beginning", Word::beginning}, {"ending", Word::ending},
    {"ends", Word::ends}, {"after", Word::after}, {"before", Word::before},
    {"prior", Word::prior}, {"ahead", Word::ahead}, {"every", Word::every},
    {"each", Word::each}, {"ev", Word::ev},
    {"am", Word::am}, {"pm", Word::pm}, {"noon", Word::noon}, {"midnight", Word::midnight},
    {"morning", Word::morning}, {"afternoon", Word::afternoon}, {"evening", Word::evening},
    {"night", Word::night}, {"mornings", Word::mornings}, {"afternoons", Word::afternoons},
    {"evenings", Word::evenings}, {"nights", Word::nights},
    {"minute", Word::minute}, {"minutes", Word::minutes}, {"min", Word::min},
    {"mins", Word::mins}, {"hour", Word::hour}, {"hours", Word::hours}, {"hr", Word::hr},
    {"hrs", Word::hrs}, {"day", Word::day}, {"days", Word::days}, {"week", Word::week},
    {"weeks", Word::weeks}, {"month", Word::month}, {"months", Word::months},
    {"year", Word::year}, {"years", Word::years},
    {"end", Word::end}, {"eod", Word::eod}, {"eow", Word::eow}, {"eom", Word::eom},
    {"weekend", Word::weekend}, {"weekends", Word::weekends}, {"weekday", Word::weekday},
    {"weekdays", Word::weekdays},
    {"daily", Word::daily}, {"weekly", Word::weekly}, {"monthly", Word::monthly},
    {"yearly", Word::yearly}, {"annually", Word::annually}, {"quarterly", Word::quarterly},
    {"fortnightly", Word::fortnightly}, {"fortnight", Word::fortnight},
    {"biweekly", Word::biweekly}, {"bi", Word::bi}, {"twice", Word::twice},
    {"thrice", Word::thrice}, {"hourly", Word::hourly}, {"times", Word::times},
};

constexpr std::size_t kWordCount = std::size(kWords);

using Table = std::array<std::pair<std::uint64_t, Word>, kWordCount>;

constexpr Table sortedTable()
{
    Table table{};
    for (std::size_t i = 0; i < kWordCount; ++i)
        table[i] = {packLetters(kWords[i].text), kWords[i].word};
    // Keys compare as numbers, so shorter words come before longer ones. `lookupWord` has to
    // search by this same order.
    std::sort(table.begin(), table.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    return table;
}

constexpr Table kTable = sortedTable();

constexpr bool isLetter(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
constexpr bool isDigit(char16_t c)
{
    return c >= '0' && c <= '9';
}

} // namespace

Word lookupWord(QStringView letters)
{
    const std::uint64_t key = packLetters(letters);
    if (key == 0)
        return Word::none;
    const auto it = std::lower_bound(kTable.begin(), kTable.end(), key,
                                     [](const auto &entry, std::uint64_t k) { return entry.first < k; });
    // For an unknown word the search stops at the next larger key or at the end, hence both tests.
    return it != kTable.end() && it->first == key ? it->second : Word::none;
}

void WordScan::scan(QStringView text)
{
    m_text = text;
    // Clearing a vector keeps its capacity, so scanning again with the same object can reuse the
    // memory.
    m_tokens.clear();
    const char16_t *s = reinterpret_cast<const char16_t *>(text.utf16());
    const int n = int(text.size());
    // An estimate, not a limit: "a,b,c" has 5 tokens and room for 5 / 2 + 4 = 6, while denser text
    // simply makes the vector grow.
    if (m_tokens.capacity() < std::size_t(n / 2 + 4))
        m_tokens.reserve(std::size_t(n / 2 + 4));
    int i = 0;
    while (i < n) {
        const char16_t c = s[i];
        if (isSpaceChar(c)) {
            ++i;
            continue;
        }
        ScanToken t;
        t.start = i;
        if (isLetter(c)) {
            int j = i + 1;
            while (j < n && isLetter(s[j]))
                ++j;
            t.kind = TokenKind::letters;
            t.end = j;
            // The word is set even when the run touches a digit, like "pm" in "3pm". `isWord`
            // refuses such a token through its boundary flags, but code that reads `word` directly
            // still sees it.
            t.word = lookupWord(text.sliced(i, j - i));
        } else if (isDigit(c)) {
            int j = i;
            int value = 0;
            while (j < n && isDigit(s[j])) {
                // Stops the value from overflowing: it grows only while below 10,000,000, so it
                // never exceeds 99,999,999. "123456789" yields 12345678, yet the token still
                // covers all nine digits.
                if (value < 10'000'000)
                    value = value * 10 + (s[j] - '0');
                ++j;
            }
            t.kind = TokenKind::digits;
            t.end = j;
            t.value = value;
        } else {
            // "_" counts as a word character, so it is kept out of `punct` and `isPunct` never
            // matches it. Characters beyond ASCII are taken one UTF-16 unit at a time, so an emoji
            // made of a surrogate pair becomes two tokens.
            t.kind = (c < 0x80 && c != '_') ? TokenKind::punct : TokenKind::other;
            t.end = i + 1;
            t.ch = c;
        }
        // In "3pm" the "3" has only a boundary before it and "pm" only one after it. In "3 pm"
        // both tokens have both.
        t.wordStart = isWordChar(c) && (i == 0 || !isWordChar(s[i - 1]));
        t.wordEnd = isWordChar(s[t.end - 1]) && (t.end == n || !isWordChar(s[t.end]));
        m_tokens.push_back(t);
        i = t.end;
    }
}

int WordScan::tokenAtOrAfter(int offset) const
{
    // An offset inside a token gives the one after it: in "call mom", offset 2 gives token 1. Past
    // the last start the result is `size()`, which `isWord` and `isPunct` accept but `operator[]`
    // does not check.
    const auto it = std::lower_bound(m_tokens.begin(), m_tokens.end(), offset,
                                     [](const ScanToken &t, int o) { return t.start < o; });
    return int(it - m_tokens.begin());
}

bool WordScan::hasWord(Word w) const
{
    // Whole words only, so "3pm" does not count as having "pm".
    for (int i = 0; i < size(); ++i)
        if (isWord(i, w))
            return true;
    return false;
}

} // namespace quick_add
