/*
 * Finds dates in a typed title and settles each into a candidate with a value, a token range and
 * perhaps a range end. `parseTitleDates` hands the scanned text to one of two kept parsers, chosen
 * by `options.dayFirst`; each is a casual date parser extended with the phrase readers below and,
 * for month-first reading, the dotted-date refiner. `readDateCandidate` takes a raw result
 * further: week phrases, the move to a future day, a time from a word such as "morning", and
 * lead-in words such as "starting". `weekendPhrase` works apart from those parsers, straight on
 * the scanned words.
 */
#include "app/features/quick_add/core/title_date_parser.h"

#include <cstdlib>

namespace quick_add {

using toolkit::time::daysInMonth;

namespace {

// Shared reading helpers over a parse context.
struct At {
    // Held by reference, so an `At` must not outlive the context it was made from; each `read`
    // builds one on its own stack.
    const DateParseContext &c;
    bool in(int i) const { return i >= c.tokenBegin && i < c.tokenEnd; }
    // No range check here: `in` has to hold for the index first. The other helpers test it
    // themselves.
    const ScanToken &tk(int i) const { return c.scan[i]; }
    bool word(int i, Word w) const { return in(i) && c.scan.isWord(i, w); }
    // `sp` and `adj` are both false for the first token of the range, since nothing before it
    // belongs to the range. For later tokens in the range exactly one of them is true.
    bool sp(int i) const { return in(i) && i > c.tokenBegin && c.scan.spaceBefore(i); }
    bool adj(int i) const { return in(i) && i > c.tokenBegin && !c.scan.spaceBefore(i); }
};

// "day after tomorrow": two days after the reference day, no time.
class DayAfterTomorrowParser final : public DatePhraseParser {
public:
    bool read(const DateParseContext &context, int token, DatePhrase &out) const override
    {
        const At at{context};
        if (!at.word(token, Word::day) || !at.sp(token + 1) || !at.word(token + 1, Word::after)
            || !at.sp(token + 2) || !at.word(token + 2, Word::tomorrow))
            return false;
        // Noon is only a filler, as the hour is left out of `known`. Read on 30 January, the
        // phrase gives 1 February at 12:00.
        out.components.value = LocalDateTime(context.reference.date.addDays(2), 12);
        out.components.known = kKnownDate;
        out.hasDate = true;
        out.tokenEnd = token + 3;
        return true;
    }
};

// "tod 5", "tom 7:30pm", "tmrw 7": a day word, commas or blanks, an hour with an optional
// minute and meridiem, ending before a non-word character. Like the pattern it stands for, it
// settles on the first reading that ends well (minute and meridiem first) and only then checks
// the hour: "tom 13pm" reads nothing.
class ShortDayTimeParser final : public DatePhraseParser {
public:
    bool read(const DateParseContext &context, int token, DatePhrase &out) const override
    {
        const At at{context};
        int offset = 0;
        if (at.word(token, Word::tod))
            offset = 0;
        else if (at.word(token, Word::tom) || at.word(token, Word::tmr) || at.word(token, Word::tmrw))
            offset = 1;
        else
            return false;
        int k = token + 1;
        while (at.in(k) && context.scan.isPunct(k, u','))
            ++k;
        // The hour must not touch the day word: "tom 5" and "tom,5" go on, "tom5" does not.
        if (!at.in(k) || at.tk(k).start == at.tk(token).end)
            return false;
        const ScanToken &hourToken = at.tk(k);
        if (hourToken.kind != TokenKind::digits || hourToken.length() > 2)
            return false;
        const QStringView text = context.scan.text();
        int meridiem = 0; // 1 am, 2 pm
        int tokenEnd = -1;
        // Tells whether the reading may stop before token `after`. A whole "am" or "pm" there is
        // taken in, which puts the end at `after + 1`; otherwise the next character must not be a
        // word character, so "tom 5th" fails.
        const auto endsWell = [&](int after) {
            const int m = after;
            if (at.in(m) && at.tk(m).kind == TokenKind::letters
                && (at.tk(m).word == Word::am || at.tk(m).word == Word::pm) && at.tk(m).wordEnd
                && at.tk(m).end <= context.end) {
                meridiem = at.tk(m).word == Word::am ? 1 : 2;
                tokenEnd = m + 1;
                return true;
            }
            const int next = at.tk(after - 1).end;
            if (next >= context.end || !isWordChar(text[next].unicode())) {
                meridiem = 0;
                tokenEnd = after;
                return true;
            }
            return false;
        };
        int minute = 0;
        bool read = false;
        // The minute counts only as two digits from 00 to 59 with no blanks around the colon. When
        // this fails the hour is tried alone: "tom 7:75" ends after the 7, because a colon is no
        // word character, and gives 07:00.
        if (context.scan.isPunct(k + 1, u':') && at.adj(k + 1) && at.in(k + 2) && at.adj(k + 2)
            && at.tk(k + 2).kind == TokenKind::digits && at.tk(k + 2).length() == 2
            && text[at.tk(k + 2).start].unicode() <= '5' && endsWell(k + 3)) {
            minute = at.tk(k + 2).value;
            read = true;
        }
        if (!read && !endsWell(k + 1))
            return false;
        int hour = hourToken.value;
        // 12am becomes hour 0, 12pm stays 12 and 7pm becomes 19. Without a meridiem the hour may
        // run from 0 to 23, so "tom 13" gives 13:00.
        if (meridiem) {
            if (hour < 1 || hour > 12)
                return false;
            if (meridiem == 2)
                hour = hour == 12 ? 12 : hour + 12;
            else if (hour == 12)
                hour = 0;
        } else if (hour >= 24) {
            return false;
        }
        out.components.value =
            LocalDateTime(context.reference.date.addDays(offset), hour, minute, 0);
        // Minute and second are marked known even when only an hour was typed, so "tom 5" means
        // exactly 05:00:00.
        out.components.known = kKnownDate | kKnownHour | kKnownMinute | kKnownSecond;
        out.hasDate = true;
        out.hasTime = true;
        out.tokenEnd = tokenEnd;
        return true;
    }
};

// "end of (the) day|week|month|year", "eod", "eow", "eom".
class EndOfPeriodParser final : public DatePhraseParser {
public:
    void setOptions(const NaturalLanguageOptions &options) { m_options = options; }

    bool read(const DateParseContext &context, int token, DatePhrase &out) const override
    {
        const At at{context};
        Word period = Word::none;
        int end = token + 1;
        if (at.word(token, Word::eod))
            period = Word::day;
        else if (at.word(token, Word::eow))
            period = Word::week;
        else if (at.word(token, Word::eom))
            period = Word::month;
        else if (at.word(token, Word::end) && at.sp(token + 1) && at.word(token + 1, Word::of)
                 && at.sp(token + 2)) {
            int k = token + 2;
            if (at.word(k, Word::the) && at.sp(k + 1))
                ++k;
            for (const Word w : {Word::day, Word::week, Word::month, Word::year})
                if (at.word(k, w))
                    period = w;
            // Set even when no period word matched; `period` is then still `none` and the check
            // below refuses the phrase before `end` is used.
            end = k + 1;
        }
        if (period == Word::none)
            return false;
        const LocalDate today = context.reference.date;
        out.components.known = kKnownDate;
        switch (period) {
        case Word::day:
            // Only the day brings a clock time, taken from the options. Week, month and year carry
            // a filler noon with no hour marked known.
            out.components.value =
                LocalDateTime(today, m_options.endOfDay.hour, m_options.endOfDay.minute, 0);
            out.components.known |= kKnownHour | kKnownMinute | kKnownSecond;
            out.hasTime = true;
            break;
        case Word::week:
            out.components.value = LocalDateTime(nextWeekdayOnOrAfter(today, m_options.weekEndsOn), 12);
            break;
        case Word::month:
            // The month's length depends on the year: the end of February is the 29th in 2024 and
            // the 28th in 2025.
            out.components.value =
                LocalDateTime(LocalDate(today.year(), today.month(),
                                        daysInMonth(today.year(), today.month())),
                              12);
            break;
        default: out.components.value = LocalDateTime(LocalDate(today.year(), 12, 31), 12); break;
        }
        out.hasDate = true;
        out.tokenEnd = end;
        return true;
    }

private:
    NaturalLanguageOptions m_options;
};

// The year whose (year, month, day) lies nearest the reference; the earlier one on a tie.
int nearestYearForDayMonth(const LocalDateTime &reference, int month, int day)
{
    // Distances are in seconds, from now to the midnight that opens each candidate day. At noon on
    // 1 December 2024, 5 March 2025 is 93.5 days ahead and 5 March 2024 is 271.5 days back, so
    // 2025 is chosen.
    const std::int64_t now = reference.date.daysSinceEpoch() * 86400 + reference.secondOfDay();
    int best = reference.date.year();
    std::int64_t bestDistance = -1;
    for (int year = reference.date.year() - 1; year <= reference.date.year() + 1; ++year) {
        // Passes over years without the day, such as 29 February in 2025. If none of the three
        // years has it, the reference year is returned and the caller's own `daysInMonth` check
        // turns the date down.
        if (day > daysInMonth(year, month))
            continue;
        const std::int64_t distance = std::llabs(LocalDate(year, month, day).daysSinceEpoch() * 86400 - now);
        if (bestDistance < 0 || distance < bestDistance) {
            best = year;
            bestDistance = distance;
        }
    }
    return best;
}

// Month-first users still write dotted dates day first: "5.3" is 5 March.
class DottedDateRefiner final : public DateResultRefiner {
public:
    void refine(const DateParseContext &context, DateResults &results) const override
    {
        const QStringView text = context.scan.text();
        for (DateResult &result : results) {
            if (result.dottedAt < 0)
                continue;
            int p = context.begin + result.dottedAt;
            // Reads up to `maxDigits` digits at `p` and moves `p` past them. The return value is
            // the digit count, so 0 means no number stood there, whereas a typed "0" returns 1.
            const auto readNumber = [&](int maxDigits, int &value) {
                int n = 0;
                value = 0;
                while (n < maxDigits && p < context.end && text[p].unicode() >= '0'
                       && text[p].unicode() <= '9') {
                    value = value * 10 + (text[p].unicode() - '0');
                    ++p;
                    ++n;
                }
                return n;
            };
            int d = 0;
            int m = 0;
            if (readNumber(2, d) == 0 || p >= context.end || text[p] != u'.')
                continue;
            ++p;
            if (readNumber(2, m) == 0)
                continue;
            bool hasYear = false;
            if (p < context.end && text[p] == u'.') {
                const int save = p;
                ++p;
                int y = 0;
                const int n = readNumber(4, y);
                // A third part is a year only with two or four digits. Otherwise `p` goes back to
                // its dot and the next check skips the result, so "5.3.1" keeps the reading it
                // came with.
                hasYear = n == 2 || n == 4;
                if (!hasYear)
                    p = save;
            }
            if (p < context.end && (text[p] == u'.' || (text[p] >= u'0' && text[p] <= u'9')))
                continue;
            if (d < 1 || d > 31 || m < 1 || m > 12)
                continue;
            DateComponents &c = result.start;
            // The day already equals the first number, so the result was read day first or is the
            // same both ways, like "5.5".
            if (c.value.date.day() == d)
                continue;
            int year = c.value.date.year();
            // The year in the result was settled for the swapped pair, 3 May in the case of "5.3",
            // so without a known year it is chosen again for 5 March.
            if (!hasYear && !c.isKnown(kKnownYear))
                year = nearestYearForDayMonth(context.reference, m, d);
            if (d > daysInMonth(year, m))
                continue;
            c.value.date = LocalDate(year, m, d);
            // The year is not marked known here, which lets `impliedFutureDate` still move a past
            // date forward. Only the date part was replaced, so a clock time in the result stays.
            c.known |= kKnownDay | kKnownMonth;
        }
    }
};

// One parser per day-first setting, built on first use and kept.
class TitleDateParser final {
public:
    explicit TitleDateParser(bool dayFirst)
        : m_parser(config(dayFirst))
    {
    }

    void parse(const WordScan &scan, int begin, int end, const LocalDateTime &now,
               const NaturalLanguageOptions &options, DateResults &out)
    {
        // The parser object is kept between calls while the options may change, so they are handed
        // over before each parse.
        m_endOfPeriod.setOptions(options);
        m_parser.parse(scan, begin, end, now, out);
    }

private:
    CasualDateParserConfig config(bool dayFirst)
    {
        CasualDateParserConfig c;
        c.slashDayFirst = dayFirst;
        // These pointers lead to members of this same object. A copy would still point into the
        // original, so the parser is handed out by reference only.
        c.ownParsers = {&m_dayAfterTomorrow, &m_shortDayTime, &m_endOfPeriod};
        if (!dayFirst)
            c.ownRefiners = {&m_dotted};
        return c;
    }

    DayAfterTomorrowParser m_dayAfterTomorrow;
    ShortDayTimeParser m_shortDayTime;
    EndOfPeriodParser m_endOfPeriod;
    DottedDateRefiner m_dotted;
    // Must stay declared last: its initialiser takes the addresses of the members above, which
    // have to be built before it and destroyed after it.
    CasualDateParser m_parser;
};

TitleDateParser &parserFor(bool dayFirst)
{
    static TitleDateParser monthFirst(false);
    static TitleDateParser dayFirstParser(true);
    return dayFirst ? dayFirstParser : monthFirst;
}

bool isRelativeWord(Word w)
{
    return w == Word::next || w == Word::last || w == Word::previous;
}

} // namespace

std::optional<int> readNumberWord(QStringView word)
{
    // Without this an empty word would pass as all digits, since the loop below would find nothing
    // to object to.
    if (word.isEmpty())
        return std::nullopt;
    bool allDigits = true;
    for (const QChar c : word)
        allDigits = allDigits && c.unicode() >= '0' && c.unicode() <= '9';
    if (allDigits) {
        // Nine digits always fit an `int` (999999999 at most); ten may not. A typed "0" returns 0,
        // while a word must have a value above 0.
        if (word.size() > 9)
            return std::nullopt;
        return word.toInt();
    }
    const int value = numberWordValue(lookupWord(word));
    if (value > 0)
        return value;
    return std::nullopt;
}

void parseTitleDates(const WordScan &scan, int begin, int end, const LocalDateTime &now,
                     const NaturalLanguageOptions &options, DateResults &out)
{
    // An exception while parsing leaves no results at all, not a partial list, and does not reach
    // the caller.
    try {
        TitleDateParser &parser = parserFor(options.dayFirst);
        if (begin == 0 && end == int(scan.text().size())) {
            parser.parse(scan, 0, end, now, options, out);
            return;
        }
        // A part of the text is read as a text of its own, its edges being word boundaries.
        thread_local WordScan part;
        // The parser sees only the slice, so positions in these results count from `begin`, not
        // from the start of the title.
        part.scan(scan.text().sliced(begin, end - begin));
        parser.parse(part, 0, end - begin, now, options, out);
    } catch (...) {
        out.clear();
    }
}

DateResults parseTitleDates(QStringView text, const LocalDateTime &now,
                            const NaturalLanguageOptions &options)
{
    const WordScan scan(text);
    DateResults results;
    parseTitleDates(scan, 0, int(text.size()), now, options, results);
    return results;
}

LocalDateTime impliedFutureDate(const DateComponents &components, const LocalDateTime &value,
                                LocalDate referenceDay, bool preferFuture)
{
    // A weekday without a day and month becomes its first occurrence on or after the reference
    // day. `preferFuture` governs only this branch, not the month branch below.
    if (preferFuture && components.isKnown(kKnownWeekday)
        && !components.isKnown(kKnownDay | kKnownMonth)) {
        // Sunday is 0 in the components but 7 for `nextWeekdayOnOrAfter`.
        const int weekday = components.weekday() == 0 ? 7 : components.weekday();
        return value.onDay(nextWeekdayOnOrAfter(referenceDay, weekday));
    }
    if (components.isKnown(kKnownMonth) && !components.isKnown(kKnownYear)) {
        LocalDateTime moved = value;
        // Moves a past date on by whole years, at most three times; a date equal to the reference
        // day stays. On 10 March 2025, 30 January 2025 takes one step to 30 January 2026. The day
        // is cut to the month's length, so 29 February 2024 becomes 28 February 2025.
        for (int step = 0; step < 3 && moved.date < referenceDay; ++step) {
            const int year = moved.date.year() + 1;
            const int month = moved.date.month();
            moved.date = LocalDate(year, month, std::min(moved.date.day(), daysInMonth(year, month)));
        }
        return moved;
    }
    return value;
}

std::optional<int> weekPhraseCount(const WordScan &title, int start, int end)
{
    const QStringView text = title.text();
    while (start < end && isSpaceChar(text[start].unicode()))
        ++start;
    const int t = title.tokenAtOrAfter(start);
    // Has to be asked before a token is indexed: it covers both the end of the title and the end
    // of the phrase.
    const auto inside = [&](int i) { return i < title.size() && title[i].end <= end; };
    if (!inside(t) || title[t].start != start)
        return std::nullopt;
    if (inside(t + 1) && title.isWord(t, Word::next) && title.spaceBefore(t + 1)
        && title.isWord(t + 1, Word::week))
        return 1;
    if (!inside(t + 2) || !title.isWord(t, Word::in) || !title.spaceBefore(t + 1)
        || !title.spaceBefore(t + 2))
        return std::nullopt;
    const ScanToken &count = title[t + 1];
    int n = 0;
    if (count.kind == TokenKind::digits && count.wordEnd)
        n = count.length() > 9 ? 0 : count.value;
    else if (title.isWholeLetters(t + 1))
        n = numberWordValue(count.word);
    else
        return std::nullopt;
    if (count.kind != TokenKind::digits && n == 0)
        return std::nullopt;
    if (!title.isWord(t + 2, Word::week) && !title.isWord(t + 2, Word::weeks))
        return std::nullopt;
    // A digit count of 0, or one longer than nine digits, arrives here as 0 and yields one week. A
    // number word without a value has already returned none.
    return n > 0 ? n : 1;
}

DateCandidate readDateCandidate(const WordScan &title, const DateResult &result, int start,
                                int end, const LocalDateTime &now,
                                const NaturalLanguageOptions &options, bool hasRecurrence)
{
    DateCandidate candidate;
    const DateComponents &components = result.start;
    LocalDateTime value = components.value;
    const int first = title.tokenAtOrAfter(start);
    int last = first;
    while (last < title.size() && title[last].end <= end)
        ++last;

    const std::optional<int> weeks = weekPhraseCount(title, start, end);
    // Counted from today, replacing the day the parser chose: on the 10th, "next week" gives the
    // 17th and "in 2 weeks" the 24th.
    if (weeks)
        value = value.onDay(now.date.addDays(std::int64_t(7) * *weeks));

    bool relative = false;
    for (int i = first; i < last && !relative; ++i)
        relative = title[i].kind == TokenKind::letters && title[i].wordStart && title[i].wordEnd
                   && isRelativeWord(title[i].word);
    // The parser's range may leave the relative word out. In "last friday" with only "friday" in
    // the range, the word before it still has to stop the weekday from moving to the coming
    // Friday.
    if (!relative && first > 0 && first < title.size() && title.spaceBefore(first)
        && title[first - 1].kind == TokenKind::letters && title[first - 1].wordStart
        && title[first - 1].wordEnd && isRelativeWord(title[first - 1].word)
        && title[first].start >= start)
        relative = true;

    bool hasTime = components.hasExplicitTime();
    // A week phrase has already fixed the day, so it must not be moved again.
    if (!weeks)
        value = impliedFutureDate(components, value, now.date, !relative);
    // Runs after the day is settled, so the time lands on the final date. An explicit clock time
    // takes precedence, and among several time words the first one decides.
    if (!hasTime) {
        for (int i = first; i < last; ++i) {
            if (!title.isWholeLetters(i))
                continue;
            std::optional<TimeOfDay> time;
            switch (title[i].word) {
            case Word::morning: time = options.morning; break;
            case Word::afternoon: time = options.afternoon; break;
            case Word::evening: time = options.evening; break;
            case Word::tonight:
            case Word::night: time = options.night; break;
            case Word::noon: time = TimeOfDay{12, 0}; break;
            default: break;
            }
            if (time) {
                value = LocalDateTime(value.date, time->hour, time->minute, 0);
                hasTime = true;
                break;
            }
        }
    }

    int tokenStart = start;
    // Lead-in words join the token only when the title has no repeat rule. "starting from monday"
    // is taken from "starting" on, and a lone "from" is included too, but a lone "on" stays
    // outside the token.
    if (!hasRecurrence && first > 0 && first < title.size() && title[first].start == start
        && title.spaceBefore(first)) {
        // "starting (on|from)", "beginning (on)", "from" right before the date.
        const int k = first - 1;
        const auto whole = [&](int i, Word w) { return i >= 0 && title.isWord(i, w); };
        if (whole(k, Word::from)) {
            tokenStart = title[k].start;
            if (whole(k - 1, Word::starting) && title.spaceBefore(k))
                tokenStart = title[k - 1].start;
        } else if (whole(k, Word::on)) {
            if ((whole(k - 1, Word::starting) || whole(k - 1, Word::beginning)) && title.spaceBefore(k))
                tokenStart = title[k - 1].start;
        } else if (whole(k, Word::starting) || whole(k, Word::beginning)) {
            tokenStart = title[k].start;
        }
    }

    candidate.token.start = tokenStart;
    candidate.token.end = end;
    candidate.token.type = NaturalLanguageTokenType::date;
    candidate.token.value = value;
    candidate.token.hasTime = hasTime;
    // A clock time alone that falls today is not explicit; the same time on another day is.
    candidate.isExplicit = weeks.has_value() || components.knowsDateField() || value.date != now.date;
    if (result.end) {
        // The end follows the day the start settled on: a clock time alone lies on that day
        // ("jan 30 9am to 5pm" moved to next year), a weekday is the first on or after it ("next
        // mon to fri"). An end still before the start ends nothing.
        const LocalDateTime rangeEnd =
            result.end->knowsDateField()
                ? impliedFutureDate(*result.end, result.end->value, value.date)
                : result.end->value.onDay(value.date);
        // Only the days are compared, so an end on the start's own day is kept.
        if (rangeEnd.date >= value.date)
            candidate.rangeEnd = rangeEnd;
    }
    return candidate;
}

std::optional<NaturalLanguageToken> weekendPhrase(const WordScan &title, const LocalDateTime &now)
{
    // The first "weekend" or "weekends" in the title decides; later ones are not looked at.
    for (int i = 0; i < title.size(); ++i) {
        if (!title.isWord(i, Word::weekend) && !title.isWord(i, Word::weekends))
            continue;
        int start = title[i].start;
        bool next = false;
        if (i > 0 && title.spaceBefore(i)
            && (title.isWord(i - 1, Word::this_) || title.isWord(i - 1, Word::next))) {
            start = title[i - 1].start;
            next = title.isWord(i - 1, Word::next);
        }
        const LocalDate today = now.date;
        LocalDate day;
        // Sunday needs its own case because the Saturday after it already belongs to the next
        // weekend. With Saturday the 13th, Wednesday the 10th gives 13 + 7 = 20, and Sunday the
        // 14th gives 14 + 6 = 20.
        if (next)
            day = today.weekday() == 7 ? today.addDays(6) : nextWeekdayOnOrAfter(today, 6).addDays(7);
        else
            day = today.weekday() >= 6 ? today : nextWeekdayOnOrAfter(today, 6);
        NaturalLanguageToken token;
        token.start = start;
        token.end = title[i].end;
        token.type = NaturalLanguageTokenType::date;
        token.value = LocalDateTime(day);
        return token;
    }
    return std::nullopt;
}

} // namespace quick_add
