/*
 * Finds the phrases in a scanned title that pair a keyword with a date. A deadline is looked for
 * in every title, while a start, an end and a length are looked for only when a repeat rule is
 * passed in. Pass::run drives the searches: findKeywordDate walks the tokens, keywordAt recognises
 * a keyword, and readDateAfterKeyword must find a date directly behind it. The order matters,
 * because the end is searched from where the start phrase stops and a length is read only when no
 * end date is known. The methods are const and share just the references to the input, so all
 * results travel in the returned struct.
 */
#include "app/features/quick_add/core/deadline_pass.h"

#include "app/features/quick_add/core/title_date_parser.h"

namespace quick_add {

using toolkit::time::daysInMonth;

// A cheap filter that saves a full date parse. Words are compared as prefixes, so "monkey" passes
// through "mon"; a false hit costs one parse, whereas a missing word here would hide a date for
// good.
bool passesKeywordPreCheck(QStringView text, int from)
{
    static const char *const kWords[] = {
        "jan", "feb", "mar", "apr", "may", "jun", "jul", "aug", "sep", "oct", "nov", "dec",
        "mon", "tue", "wed", "thu", "fri", "sat", "sun", "today", "tomorrow", "yesterday",
        "tonight", "tod", "tom", "tmr", "tmrw", "next", "last", "this", "coming", "end", "eod",
        "eow", "eom", "noon", "midnight", "weekend", "morning", "afternoon", "evening", "night",
        "in"};
    // The window is clipped to the text, so a `from` at or past the end runs no iteration and
    // gives false.
    const int end = std::min(int(text.size()), from + 24);
    for (int p = from; p < end; ++p) {
        const char16_t c = text[p].unicode();
        if (c >= '0' && c <= '9')
            return true;
        // Letters are tried only where a word begins: the "mar" inside "grammar" does not count.
        // Digits were accepted above at any position.
        if (!isWordChar(c) || (p > from && isWordChar(text[p - 1].unicode())))
            continue;
        for (const char *word : kWords) {
            int n = 0;
            while (word[n] && p + n < end && lowerAscii(text[p + n].unicode()) == char16_t(word[n]))
                ++n;
            if (!word[n])
                return true;
        }
    }
    return false;
}

namespace {

enum class Keyword { start, until, deadline };

struct KeywordMatch {
    int start = 0;
    int end = 0; // after the white space that follows the keyword
    // The index of the first token at or after `end`, or the token count when just white space
    // follows.
    int nextToken = 0;
};

struct KeywordDate {
    LocalDate date;
    NaturalLanguageToken token;
    // Set when the date parser returned a range behind the keyword; run uses it as the last day if
    // no separate end phrase exists.
    std::optional<LocalDate> rangeEnd;
};

class Pass final {
public:
    Pass(const WordScan &scan, const LocalDateTime &now, const NaturalLanguageOptions &options,
         const ParsedRecurrence *recurrence, std::optional<int> cutOff,
         std::span<const TitleSpan> spans)
        : s(scan), m_now(now), m_options(options), m_rule(recurrence), m_cutOff(cutOff),
          m_spans(spans)
    {
    }

    DeadlinePassResult run() const
    {
        DeadlinePassResult r;
        std::optional<KeywordDate> start;
        std::optional<KeywordDate> until;
        // Set when a start keyword is followed by something that looked like a date but could not
        // be read. The end phrase is then not searched; a length and a deadline still are.
        bool blocked = false;
        if (m_rule) {
            start = findKeywordDate(Keyword::start, NaturalLanguageTokenType::start, 0);
            if (!start)
                blocked = startIsBlocked();
            if (!blocked)
                until = findKeywordDate(Keyword::until, NaturalLanguageTokenType::recurrenceBound,
                                        start ? start->token.end : 0);
        }
        // The three token slots are enough: at most one start, then either an end or a length,
        // then one deadline. A further kind of token needs a larger array.
        if (start)
            r.tokens[std::size_t(r.tokenCount++)] = start->token;
        if (until) {
            r.recurrenceEnd = until->date;
            r.tokens[std::size_t(r.tokenCount++)] = until->token;
        } else if (start && start->rangeEnd) {
            // The range is already covered by the start token, so its end date adds no token of
            // its own.
            r.recurrenceEnd = start->rangeEnd;
        }
        if (m_rule && !r.recurrenceEnd)
            readDuration(r);
        if (const std::optional<KeywordDate> deadline =
                findKeywordDate(Keyword::deadline, NaturalLanguageTokenType::deadline, 0)) {
            r.deadline = deadline->date;
            r.tokens[std::size_t(r.tokenCount++)] = deadline->token;
        }
        if (start) {
            LocalDate day = start->date;
            // Moves the first day forward to a weekday the rule contains. With a start on a
            // Wednesday and weekdays {0}, step 5 reaches Monday. weekday() counts Monday as 1 and
            // the rule counts it as 0, hence the -1.
            if (m_rule && m_rule->weekdays && !m_rule->weekdays->isEmpty()) {
                for (int step = 0; step < 7; ++step) {
                    const LocalDate candidate = start->date.addDays(step);
                    if (m_rule->weekdays->contains(candidate.weekday() - 1)) {
                        day = candidate;
                        break;
                    }
                }
            }
            r.recurrenceStart = day;
        }
        return r;
    }

private:
    bool in(int i) const { return i >= 0 && i < s.size(); }
    bool word(int i, Word w) const { return s.isWord(i, w); }
    bool sp(int i) const { return in(i) && s.spaceBefore(i); }
    int textLength() const { return int(s.text().size()); }

    // White space after token i: where the match ends and the rest begins.
    bool spaceAfter(int i, KeywordMatch &m) const
    {
        if (in(i + 1)) {
            if (!sp(i + 1))
                return false;
            m.end = s[i + 1].start;
            m.nextToken = i + 1;
            return true;
        }
        // The keyword is the last token. It counts only with white space typed behind it: "by "
        // matches and leaves an empty rest, "by" does not.
        if (s[i].end >= textLength() || !isSpaceChar(s.text()[s[i].end].unicode()))
            return false;
        m.end = textLength();
        m.nextToken = s.size();
        return true;
    }

    // The keyword starting at token i, if one does.
    bool keywordAt(Keyword kind, int i, KeywordMatch &m) const
    {
        // Written even when no keyword is found, so callers may read `m` only after a true result.
        // The longer forms below are tried first; spaceAfter changes `m` only on success, so a
        // failed try leaves it fit for the shorter form.
        m.start = in(i) ? s[i].start : 0;
        switch (kind) {
        case Keyword::start:
            if (word(i, Word::starting)) {
                if (sp(i + 1) && (word(i + 1, Word::on) || word(i + 1, Word::from))
                    && spaceAfter(i + 1, m))
                    return true;
                return spaceAfter(i, m);
            }
            if (word(i, Word::beginning)) {
                if (sp(i + 1) && word(i + 1, Word::on) && spaceAfter(i + 1, m))
                    return true;
                return spaceAfter(i, m);
            }
            return word(i, Word::from) && spaceAfter(i, m);
        case Keyword::until:
            if (word(i, Word::ending) || word(i, Word::ends)) {
                if (sp(i + 1) && word(i + 1, Word::on) && spaceAfter(i + 1, m))
                    return true;
                return spaceAfter(i, m);
            }
            return (word(i, Word::until) || word(i, Word::till) || word(i, Word::til)
                    || word(i, Word::thru) || word(i, Word::through) || word(i, Word::to))
                   && spaceAfter(i, m);
        case Keyword::deadline:
            // "due" by itself is no keyword. In "due by" the match begins at "due", because the
            // walk meets that token first.
            if (word(i, Word::due) && sp(i + 1) && word(i + 1, Word::by) && spaceAfter(i + 1, m))
                return true;
            return word(i, Word::by) && spaceAfter(i, m);
        }
        return false;
    }

    // Keeps words of the repeat phrase from being read as keywords: with a span over "every mon to
    // fri", its "to" does not begin an end date.
    bool insideRecurrenceSpan(int offset) const
    {
        for (const TitleSpan &span : m_spans)
            if (span.start <= offset && offset < span.end)
                return true;
        return false;
    }

    std::optional<KeywordDate> findKeywordDate(Keyword kind, NaturalLanguageTokenType type,
                                               int from) const
    {
        for (int i = s.tokenAtOrAfter(from); i < s.size(); ++i) {
            KeywordMatch m;
            if (!keywordAt(kind, i, m))
                continue;
            // Matches come in text order, so once one ends past the cut-off the whole search can
            // stop. Only the keyword's end is compared; the date behind it may run further.
            if (m_cutOff && m.end > *m_cutOff)
                return std::nullopt;
            // The next match is searched after this one.
            const int next = m.nextToken - 1;
            // The -1 above makes up for the loop's ++i, so the search resumes at the token right
            // after the keyword.
            if (insideRecurrenceSpan(m.start) || !passesKeywordPreCheck(s.text(), m.end)) {
                i = next;
                continue;
            }
            std::optional<KeywordDate> read = readDateAfterKeyword(m);
            // An unreadable date does not end the search. In "by hand by friday" the first "by"
            // fails because "hand" stands before the date, and the second one gives friday.
            if (!read) {
                i = next;
                continue;
            }
            read->token.start = m.start;
            read->token.type = type;
            return read;
        }
        return std::nullopt;
    }

    // Meant to run after findKeywordDate found no start, and repeats its filters, so the two must
    // stay in step. In "every day from inbox until friday" the "in" of "inbox" passes the
    // pre-check, no date directly follows "from", and the result is true.
    bool startIsBlocked() const
    {
        for (int i = 0; i < s.size(); ++i) {
            KeywordMatch m;
            if (!keywordAt(Keyword::start, i, m))
                continue;
            if (m_cutOff && m.end > *m_cutOff)
                return false;
            const int next = m.nextToken - 1;
            if (insideRecurrenceSpan(m.start) || !passesKeywordPreCheck(s.text(), m.end)) {
                i = next;
                continue;
            }
            if (!readDateAfterKeyword(m))
                return true;
            i = next;
        }
        return false;
    }

    std::optional<KeywordDate> readDateAfterKeyword(const KeywordMatch &m) const
    {
        // "the 15th": the next such day of a month.
        int k = m.nextToken;
        if (word(k, Word::the) && sp(k + 1))
            ++k;
        if (in(k) && s[k].kind == TokenKind::digits && s[k].length() <= 2 && in(k + 1)
            && !sp(k + 1) && s[k + 1].kind == TokenKind::letters && s[k + 1].wordEnd
            && (s[k + 1].word == Word::st || s[k + 1].word == Word::nd
                || s[k + 1].word == Word::rd || s[k + 1].word == Word::th)) {
            const int n = s[k].value;
            if (n >= 1 && n <= 31) {
                // Stepping from the first of the month keeps addMonthsClamped from changing the
                // day. Months too short for `n` are skipped: "the 31st" typed on 10 April gives 31
                // May. Today itself is accepted.
                const LocalDate first(m_now.date.year(), m_now.date.month(), 1);
                for (int step = 0; step <= 12; ++step) {
                    const LocalDate month = addMonthsClamped(first, step);
                    if (n > daysInMonth(month.year(), month.month()))
                        continue;
                    const LocalDate day(month.year(), month.month(), n);
                    if (day < m_now.date)
                        continue;
                    KeywordDate read;
                    read.date = day;
                    read.token.end = s[k + 1].end;
                    return read;
                }
            }
        }
        if (m.end >= textLength())
            return std::nullopt;
        DateResults results;
        parseTitleDates(s, m.end, textLength(), m_now, m_options, results);
        if (results.empty())
            return std::nullopt;
        const DateResult &first = results.front();
        // Nothing but white space and an optional "the" before it.
        const int resultStart = m.end + first.index;
        int t = m.nextToken;
        // Token t is the first one after the keyword. If it starts before the date it must be
        // "the", and the token after it must not start before the date as well.
        if (in(t) && s[t].start < resultStart) {
            if (!word(t, Word::the) || (in(t + 1) && s[t + 1].start < resultStart))
                return std::nullopt;
        }
        const int resultEnd = resultStart + first.length;
        const std::optional<LocalDate> date = readDeadlineDate(first.start, resultStart, resultEnd);
        if (!date)
            return std::nullopt;
        KeywordDate read;
        read.date = *date;
        read.token.end = resultEnd;
        if (first.end)
            read.rangeEnd = readDeadlineDate(*first.end, resultStart, resultEnd);
        return read;
    }

    std::optional<LocalDate> readDeadlineDate(const DateComponents &components, int start,
                                              int end) const
    {
        // A week phrase is counted from today and overrides the parsed components: a count of 2
        // gives today plus 14 days.
        if (const std::optional<int> weeks = weekPhraseCount(s, start, end))
            return m_now.date.addDays(std::int64_t(7) * *weeks);
        // A phrase that names just a time, such as "by 5pm", has no date to offer.
        if (!components.isKnown(kKnownDay | kKnownMonth | kKnownWeekday))
            return std::nullopt;
        bool relative = false;
        // Only tokens that end inside the phrase count, so a "next" later in the title has no
        // effect. "last friday" passes false as the final argument below, plain "friday" passes
        // true.
        for (int i = s.tokenAtOrAfter(start); i < s.size() && s[i].end <= end; ++i)
            relative = relative || word(i, Word::next) || word(i, Word::last)
                       || word(i, Word::previous);
        return impliedFutureDate(components, components.value, m_now.date, !relative).date;
    }

    // "for 3 weeks" and "for three weeks" both give {3, week}; plural units are folded into the
    // singular.
    void readDuration(DeadlinePassResult &r) const
    {
        for (int i = 0; i < s.size(); ++i) {
            if (!word(i, Word::for_) || !sp(i + 1) || !in(i + 1))
                continue;
            const ScanToken &count = s[i + 1];
            int n = 0;
            if (count.kind == TokenKind::digits && count.length() <= 3 && count.wordEnd)
                n = count.value;
            else if (s.isWholeLetters(i + 1) && numberWordValue(count.word) > 0)
                n = numberWordValue(count.word);
            else
                continue;
            if (!sp(i + 2) || !s.isWholeLetters(i + 2))
                continue;
            Word unit = Word::none;
            switch (s[i + 2].word) {
            case Word::day:
            case Word::days: unit = Word::day; break;
            case Word::week:
            case Word::weeks: unit = Word::week; break;
            case Word::month:
            case Word::months: unit = Word::month; break;
            case Word::year:
            case Word::years: unit = Word::year; break;
            // This continue belongs to the for loop: an unknown unit moves on to the next "for".
            default: continue;
            }
            // Only the first phrase counts, and only before the cut-off.
            if (m_cutOff && s[i + 2].end > *m_cutOff)
                return;
            r.duration = std::make_pair(n, unit);
            r.tokens[std::size_t(r.tokenCount++)] = NaturalLanguageToken{
                s[i].start, s[i + 2].end, NaturalLanguageTokenType::recurrenceBound, {}, false};
            return;
        }
    }

    const WordScan &s;
    const LocalDateTime &m_now;
    const NaturalLanguageOptions &m_options;
    // Null when no repeat rule was read.
    const ParsedRecurrence *m_rule;
    std::optional<int> m_cutOff;
    std::span<const TitleSpan> m_spans;
};

} // namespace

DeadlinePassResult deadlinePass(const WordScan &title, const LocalDateTime &now,
                                const NaturalLanguageOptions &options,
                                const ParsedRecurrence *recurrence, std::optional<int> cutOff,
                                std::span<const TitleSpan> recurrenceSpans)
{
    return Pass(title, now, options, recurrence, cutOff, recurrenceSpans).run();
}

} // namespace quick_add
