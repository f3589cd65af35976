#pragma once
// One pass over a typed title that every phrase rule reads: runs of letters, runs of digits and
// single other characters, each with its offsets, whether a word boundary lies on either side
// (word characters being ASCII letters, digits and "_", as the rules' patterns count them), and
// for letters the known word it spells. White space is not a token: two tokens with a gap
// between them have only white space there.

#include <QStringView>

#include <cstdint>
#include <vector>

namespace quick_add {

// The words the phrase rules look for; everything else is `none`.
enum class Word : std::uint8_t {
    none,
    // Months, full names and abbreviations alike (January = january).
    january, february, march, april, may, june, july, august, september, october, november,
    december,
    // Weekdays in any accepted spelling, Monday first.
    monday, tuesday, wednesday, thursday, friday, saturday, sunday,
    // The plural forms ("mondays").
    mondays, tuesdays, wednesdays, thursdays, fridays, saturdays, sundays,
    // Number words; "a" and "an" count one.
    a, an, one, two, three, four, five, six, seven, eight, nine, ten, eleven, twelve,
    first, second, third, fourth, fifth, other,
    st, nd, rd, th,
    today, tonight, tomorrow, tmr, tmrw, tod, tom, yesterday,
    this_, next, last, coming, previous,
    at, on, of, the, in, from, to, through, thru, until, till, til, and_, or_, by, due, for_,
    starting, beginning, ending, ends, after, before, prior, ahead, every, each, ev,
    am, pm, noon, midnight, morning, afternoon, evening, night, mornings, afternoons, evenings,
    nights,
    minute, minutes, min, mins, hour, hours, hr, hrs, day, days, week, weeks, month, months,
    year, years,
    end, eod, eow, eom, weekend, weekends, weekday, weekdays,
    daily, weekly, monthly, yearly, annually, quarterly, fortnightly, fortnight, biweekly, bi,
    twice, thrice, hourly, times,
};

enum class TokenKind : std::uint8_t { letters, digits, punct, other };

struct ScanToken {
    int start = 0; // UTF-16 offsets, end exclusive
    int end = 0;
    TokenKind kind = TokenKind::other;
    bool wordStart = false; // a word boundary right before
    bool wordEnd = false;   // a word boundary right after
    Word word = Word::none; // letters only
    char16_t ch = 0;        // punct and other: the character
    int value = 0;          // digits: their value, capped
    [[nodiscard]] int length() const { return end - start; }
};

[[nodiscard]] constexpr bool isSpaceChar(char16_t c)
{
    return c == ' ' || (c >= 0x09 && c <= 0x0D);
}
[[nodiscard]] constexpr bool isWordChar(char16_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
[[nodiscard]] constexpr char16_t lowerAscii(char16_t c)
{
    return (c >= 'A' && c <= 'Z') ? char16_t(c + 32) : c;
}

// The words of a month or weekday: 1..12 for months, 0 = Monday..6 = Sunday for weekdays
// (singular or plural), -1 otherwise.
[[nodiscard]] constexpr int monthOf(Word w)
{
    return w >= Word::january && w <= Word::december ? int(w) - int(Word::january) + 1 : -1;
}
[[nodiscard]] constexpr int weekdayOf(Word w)
{
    if (w >= Word::monday && w <= Word::sunday)
        return int(w) - int(Word::monday);
    if (w >= Word::mondays && w <= Word::sundays)
        return int(w) - int(Word::mondays);
    return -1;
}
// "a", "an" and one..twelve; 0 otherwise.
[[nodiscard]] constexpr int numberWordValue(Word w)
{
    if (w == Word::a || w == Word::an)
        return 1;
    return w >= Word::one && w <= Word::twelve ? int(w) - int(Word::one) + 1 : 0;
}
// first..fifth as 1..5 and last as -1; 0 otherwise.
[[nodiscard]] constexpr int ordinalWordValue(Word w)
{
    if (w >= Word::first && w <= Word::fifth)
        return int(w) - int(Word::first) + 1;
    return w == Word::last ? -1 : 0;
}

// The known word a run of letters spells, ignoring ASCII case.
[[nodiscard]] Word lookupWord(QStringView letters);

class WordScan final {
public:
    WordScan() = default;
    explicit WordScan(QStringView text) { scan(text); }

    void scan(QStringView text);

    [[nodiscard]] QStringView text() const { return m_text; }
    [[nodiscard]] int size() const { return int(m_tokens.size()); }
    [[nodiscard]] const ScanToken &operator[](int i) const { return m_tokens[std::size_t(i)]; }
    [[nodiscard]] const ScanToken *data() const { return m_tokens.data(); }

    // White space separates token i from the one before it (never for the first token).
    [[nodiscard]] bool spaceBefore(int i) const
    {
        return i > 0 && m_tokens[std::size_t(i)].start > m_tokens[std::size_t(i - 1)].end;
    }
    // Token i is the whole word `w` (a boundary on both sides).
    [[nodiscard]] bool isWord(int i, Word w) const
    {
        if (i < 0 || i >= size())
            return false;
        const ScanToken &t = m_tokens[std::size_t(i)];
        return t.word == w && t.wordStart && t.wordEnd;
    }
    // Token i is a whole word (letters only, a boundary on both sides).
    [[nodiscard]] bool isWholeLetters(int i) const
    {
        if (i < 0 || i >= size())
            return false;
        const ScanToken &t = m_tokens[std::size_t(i)];
        return t.kind == TokenKind::letters && t.wordStart && t.wordEnd;
    }
    [[nodiscard]] bool isPunct(int i, char16_t c) const
    {
        return i >= 0 && i < size() && m_tokens[std::size_t(i)].kind == TokenKind::punct
               && m_tokens[std::size_t(i)].ch == c;
    }
    // The first token that starts at or after `offset`.
    [[nodiscard]] int tokenAtOrAfter(int offset) const;
    // Some whole word among the tokens is `w`.
    [[nodiscard]] bool hasWord(Word w) const;

private:
    QStringView m_text;
    std::vector<ScanToken> m_tokens;
};

} // namespace quick_add
