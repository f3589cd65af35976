/*
 * Reads at most one repeat rule from a scanned title and, in a separate step, turns such a rule
 * into a request. Rules::run sweeps the tokens once for trigger words, then tries the phrase
 * readers in a fixed order until one returns true. True means that the title is settled, either
 * with a rule and its tokens or with an `unsupported` span for a phrase that was recognised but
 * cannot be expressed. The readers share small matchers for counts, weekday lists and dates, which
 * pass token indices along, with an end index pointing past the last token. toRequest later checks
 * the ranges, so the readers may leave an interval unclamped.
 */
#include "app/features/quick_add/core/recurrence_pass.h"

#include "app/features/quick_add/core/title_date_parser.h"

#include <algorithm>

namespace quick_add {

using toolkit::time::daysInMonth;

// Gives the first matching day that is not before today, trying this month and the twelve after
// it. `weekday` counts from 0 for Monday, and an `ordinal` of -1 means the last such weekday of
// the month.
std::optional<LocalDate> nthWeekdayOfMonthOnOrAfter(const LocalDateTime &now, int ordinal,
                                                    int weekday)
{
    const LocalDate today = now.date;
    const LocalDate first(today.year(), today.month(), 1);
    for (int m = 0; m <= 12; ++m) {
        const LocalDate month1 = addMonthsClamped(first, m);
        const int days = daysInMonth(month1.year(), month1.month());
        int day = 0;
        if (ordinal == -1) {
            const LocalDate lastDay(month1.year(), month1.month(), days);
            // Steps back from the last day of the month. If a 30-day month ends on a Thursday and
            // Friday (4) is wanted, (3 - 4) becomes 6 and the day is 24. The + 7 is needed because
            // % keeps the sign of a negative left side.
            day = days - ((lastDay.weekday() - 1 - weekday) % 7 + 7) % 7;
        } else {
            // Steps forward from the first day. In a month that begins on a Wednesday, the second
            // Tuesday is 1 + 6 + 7 = 14.
            day = 1 + ((weekday + 1 - month1.weekday()) % 7 + 7) % 7 + 7 * (ordinal - 1);
            // A month without a fifth such weekday is passed over.
            if (day > days)
                continue;
        }
        const LocalDate candidate(month1.year(), month1.month(), day);
        // This month's day may already be gone, in which case the next month is tried.
        if (candidate >= today)
            return candidate;
    }
    return std::nullopt;
}

// Counts the insertions, deletions, replacements and swaps of neighbouring characters that turn
// one text into the other. The comparison is case-sensitive, so misspelt lowers its word first.
int osaDistance(QStringView a, QStringView b)
{
    const int n = int(a.size());
    const int m = int(b.size());
    // Longer texts would not fit the 13 by 13 table. The 99 is far from the distance of 1 that
    // misspelt accepts.
    if (n > 12 || m > 12)
        return 99;
    // d[i][j] is the distance between the first i characters of `a` and the first j of `b`.
    int d[13][13];
    for (int i = 0; i <= n; ++i)
        d[i][0] = i;
    for (int j = 0; j <= m; ++j)
        d[0][j] = j;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int best = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            // A swap of two neighbours costs one step instead of two: "dialy" is at distance 1
            // from "daily".
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                best = std::min(best, d[i - 2][j - 2] + 1);
            d[i][j] = best;
        }
    }
    return d[n][m];
}

namespace {

using models::RecurrenceFrequencyHint;

// Token-level reading of the rules' patterns over one title.
class Rules final {
public:
    Rules(const WordScan &scan, const LocalDateTime &now, const NaturalLanguageOptions &options)
        : s(scan), m_now(now), m_options(options)
    {
    }

    // The order of the readers carries meaning. "every 2 months on the second tuesday" and "every
    // month on the 15th" also satisfy everyNPeriods, which would keep just the plain monthly part,
    // so the specific readers must come before it. The spelling check comes last and runs even
    // when no trigger word was seen.
    RecurrencePassResult run() const
    {
        RecurrencePassResult r;
        bool hasEv = false;
        bool hasFrequencyWord = false;
        bool hasYearlyWord = false;
        for (int i = 0; i < s.size(); ++i) {
            const ScanToken &t = s[i];
            if (t.kind != TokenKind::letters || !t.wordStart)
                continue;
            if (t.word == Word::every || t.word == Word::each || t.word == Word::ev || startsWithEv(i))
                hasEv = true;
            // Relies on the Word enum keeping daily to biweekly together; a value inserted between
            // them would count as a frequency word here and in frequencyWord.
            if (t.word >= Word::daily && t.word <= Word::biweekly)
                hasFrequencyWord = true;
            if (t.word == Word::annually || t.word == Word::yearly)
                hasYearlyWord = true;
        }
        // The rules in order; the first that reads a rule or an unsupported phrase ends it. The
        // words each rule starts with are checked first.
        if (!(hasEv && (weekOfMonthEveryNMonths(r) || weekdaysOrWeekends(r) || namedWeekdays(r)
                        || dayOfMonth(r) || timeOfDay(r)))
            && !((hasEv || hasYearlyWord) && yearlyDate(r)) && !(hasEv && everyNPeriods(r))
            && !(hasFrequencyWord && frequencyWord(r)))
            misspelt(r);
        // An unsupported phrase leaves no rule either, so this is worked out for it too.
        if (!r.recurrence)
            r.repeatNotUnderstood = hasRepeatWord();
        return r;
    }

private:
    // The letters at token i start with every, each or ev and run on into a period word
    // ("everyday"): the pattern allows no blank between them.
    bool startsWithEv(int i) const
    {
        return periodAfterEv(i) != Word::none;
    }
    Word periodAfterEv(int i) const
    {
        const ScanToken &t = s[i];
        // Five letters is the shortest possible match, "evday". Together with the first-letter
        // test this drops most words before any lookup.
        if (t.kind != TokenKind::letters || !t.wordStart || !t.wordEnd || t.length() < 5
            || lowerAscii(s.text()[t.start].unicode()) != u'e')
            return Word::none;
        const QStringView text = s.text().sliced(t.start, t.length());
        for (const char *prefix : {"every", "each", "ev"}) {
            const int n = int(std::char_traits<char>::length(prefix));
            if (text.size() <= n || !text.first(n).startsWith(QLatin1String(prefix), Qt::CaseInsensitive))
                continue;
            const Word rest = lookupWord(text.sliced(n));
            // Another range over the Word enum: minute lies between day and years and has to be
            // taken out by hand.
            if (rest >= Word::day && rest <= Word::years && rest != Word::minute)
                return rest;
        }
        return Word::none;
    }

    bool in(int i) const { return i >= 0 && i < s.size(); }
    bool word(int i, Word w) const { return s.isWord(i, w); }
    bool sp(int i) const { return in(i) && s.spaceBefore(i); }
    bool isEvWord(int i) const
    {
        return word(i, Word::every) || word(i, Word::each) || word(i, Word::ev);
    }
    // A weekday word in any accepted form, ending at a word boundary.
    int weekdayAt(int i) const
    {
        // Returns 0 for Monday to 6 for Sunday, or -1 when the token is no weekday or runs on into
        // further word characters.
        if (!in(i) || s[i].kind != TokenKind::letters || !s[i].wordEnd)
            return -1;
        return weekdayOf(s[i].word);
    }
    // "(?:,|and|or|&|to|through|thru|-)" between weekdays.
    bool isListSeparator(int i) const
    {
        return s.isPunct(i, u',') || s.isPunct(i, u'&') || s.isPunct(i, u'-') || word(i, Word::and_)
               || word(i, Word::or_) || word(i, Word::to) || word(i, Word::through)
               || word(i, Word::thru);
    }
    // Weekday, then (separator weekday)*; `end` past the last weekday; the weekdays found.
    int weekdayList(int i, QList<int> *found) const
    {
        // Without a weekday at i the result is -1 and `found` stays untouched. Days are appended
        // as typed, duplicates included, so callers sort them.
        const int first = weekdayAt(i);
        if (first < 0)
            return -1;
        if (found)
            found->append(first);
        int end = i + 1;
        // A separator is consumed only when a weekday follows it. For "mon and call" the list ends
        // after "mon" and the "and" stays outside the match.
        while (isListSeparator(end) && weekdayAt(end + 1) >= 0) {
            if (found)
                found->append(weekdayAt(end + 1));
            end += 2;
        }
        return end;
    }
    QStringView textOf(int start, int end) const { return s.text().sliced(start, end - start); }
    // Takes an index past the last token, so it must be at least 1.
    int endOf(int tokenEnd) const { return s[tokenEnd - 1].end; }

    static QList<int> distinctSorted(QList<int> days)
    {
        // std::unique removes only neighbouring duplicates, which is why the sort has to come
        // first.
        std::sort(days.begin(), days.end());
        days.erase(std::unique(days.begin(), days.end()), days.end());
        return days;
    }
    // `expandWeekdayRange` over the tokens [from, to): "mon to fri" gives 0..4.
    QList<int> expandWeekdayRange(int from, int to, const QList<int> &listed) const
    {
        const QList<int> days = distinctSorted(listed);
        // A range needs exactly two different days. "mon, wed to fri" names three and stays a
        // plain list.
        if (days.size() != 2)
            return days;
        bool range = false;
        int firstWeekday = -1;
        for (int i = from; i < to; ++i) {
            if (word(i, Word::to) || word(i, Word::through) || word(i, Word::thru))
                range = true;
            if (s[i].kind == TokenKind::punct && s[i].ch == u'-')
                range = true;
            // The sorted list has lost the typed order, and a range depends on which day was typed
            // first.
            if (firstWeekday < 0 && weekdayAt(i) >= 0)
                firstWeekday = weekdayAt(i);
        }
        // A "-" anywhere in the matched text counts, as inside "bi-weekly".
        if (!range || firstWeekday < 0)
            return days;
        const int a = firstWeekday;
        const int d = days[0] == a ? days[1] : days[0];
        QList<int> expanded;
        // The remainder lets a range cross the end of the week: for "fri to mon", a = 4 and d = 0
        // give a span of 3, so the days are 4, 5, 6 and 0, returned as 0, 4, 5, 6.
        const int span = ((d - a) % 7 + 7) % 7;
        for (int j = 0; j <= span; ++j)
            expanded.append((a + j) % 7);
        return distinctSorted(expanded);
    }

    // The count piece before a weekday or period: `value` the word as it reads, `ordinal` its
    // ordinal-word value (0 when it is none). False when token i is no count.
    struct Count {
        // -1 stands for "last"; 0 means that the word is no ordinal from first to fifth or "last".
        int ordinal = 0;      // first..fifth, 1st..5th, last
        // The interval when the count means "every so many": 2 for "other" and "second", 1 for
        // "last".
        int recurrence = 1;   // recurrenceCount
        // Empty for ordinal words and for "other"; set for digits, even with a suffix.
        std::optional<int> number; // readNumberWord of the word
        int tokenEnd = 0;
    };
    // Fills `c` and returns true for digits, "other", an ordinal word or a number word. The same
    // word can mean a position or an interval, so both readings are stored and the caller picks
    // one.
    bool countAt(int i, Count &c) const
    {
        if (!in(i) || !s[i].wordStart)
            return false;
        const ScanToken &t = s[i];
        if (t.kind == TokenKind::digits && t.length() <= 3) {
            int end = i + 1;
            int ordinal = 0;
            if (in(end) && !sp(end) && s[end].kind == TokenKind::letters && s[end].wordEnd
                && (s[end].word == Word::st || s[end].word == Word::nd || s[end].word == Word::rd
                    || s[end].word == Word::th)) {
                // The suffix has to suit the number: "2nd" is ordinal 2, while "2th" is still a
                // count of 2 but no ordinal.
                const bool exact = (t.value == 1 && s[end].word == Word::st)
                                   || (t.value == 2 && s[end].word == Word::nd)
                                   || (t.value == 3 && s[end].word == Word::rd)
                                   || ((t.value == 4 || t.value == 5) && s[end].word == Word::th);
                if (exact && t.length() == 1)
                    ordinal = t.value;
                ++end;
            } else if (!t.wordEnd) {
                // Digits that run on into other word characters, as in "3x", are no count.
                return false;
            }
            c.ordinal = ordinal;
            c.number = t.value;
            // Keeps the interval within 1 to 365: "0" becomes 1 and "999" becomes 365.
            c.recurrence = ordinal > 0 ? ordinal : (t.value > 0 ? std::min(t.value, 365) : 1);
            c.tokenEnd = end;
            return true;
        }
        if (t.kind != TokenKind::letters || !t.wordEnd)
            return false;
        if (t.word == Word::other) {
            c.recurrence = 2;
            c.tokenEnd = i + 1;
            return true;
        }
        const int ordinal = ordinalWordValue(t.word);
        if (ordinal != 0) {
            c.ordinal = ordinal;
            // "last" has ordinal -1, which cannot serve as an interval, so 1 is stored.
            c.recurrence = ordinal > 0 ? ordinal : 1;
            c.tokenEnd = i + 1;
            return true;
        }
        const int number = numberWordValue(t.word);
        if (number > 0) {
            c.number = number;
            c.recurrence = number;
            c.tokenEnd = i + 1;
            return true;
        }
        return false;
    }

    // Resets the token count to 1, so a reader with a second token has to add it after this call.
    // frequencyWord and misspelt fill the result themselves and leave `phrase` unset.
    void setRule(RecurrencePassResult &r, ParsedRecurrence rule, int start, int end, bool keepPhrase) const
    {
        if (keepPhrase)
            rule.phrase = textOf(start, end).toString();
        r.recurrence = std::move(rule);
        r.tokens[0] = NaturalLanguageToken{start, end, NaturalLanguageTokenType::recurrence, {}, false};
        r.tokenCount = 1;
    }

    // 1. "every 2 months on the second tuesday".
    bool weekOfMonthEveryNMonths(RecurrencePassResult &r) const
    {
        // Needs the whole shape, from the "every" word to the weekday. Any gap moves on to the
        // next token and leaves the phrase to the later readers.
        for (int i = 0; i < s.size(); ++i) {
            if (!isEvWord(i) || !sp(i + 1))
                continue;
            int k = i + 1;
            // Stays empty for "every month on the ...", which then means an interval of 1.
            std::optional<int> interval;
            const ScanToken &n = s[k];
            if (n.kind == TokenKind::digits && n.length() <= 3 && n.wordEnd && sp(k + 1)
                && (word(k + 1, Word::month) || word(k + 1, Word::months))) {
                interval = n.value;
                ++k;
            } else if (n.kind == TokenKind::letters && numberWordValue(n.word) > 0 && n.wordStart
                       && n.wordEnd && sp(k + 1)
                       && (word(k + 1, Word::month) || word(k + 1, Word::months))) {
                interval = numberWordValue(n.word);
                ++k;
            }
            if (!(word(k, Word::month) || word(k, Word::months)) || !sp(k + 1)
                || !word(k + 1, Word::on) || !sp(k + 2) || !word(k + 2, Word::the) || !sp(k + 3))
                continue;
            Count c;
            const int o = k + 3;
            // A count without an ordinal, such as "other" or "7th", cannot name a week of the
            // month.
            if (!countAt(o, c) || c.ordinal == 0 || (s[o].kind == TokenKind::digits && c.number && *c.number > 5)
                || !sp(c.tokenEnd))
                continue;
            const int weekday = weekdayAt(c.tokenEnd);
            if (weekday < 0)
                continue;
            const int start = s[i].start;
            const int end = s[c.tokenEnd].end;
            // toRequest accepts weeks 1 to 4 and -1, so a fifth week is reported as unsupported
            // instead of being stored in a rule.
            if (c.ordinal == 5) {
                r.unsupported = TitleSpan{start, end};
                return true;
            }
            ParsedRecurrence rule;
            rule.frequency = RecurrenceFrequencyHint::monthly;
            rule.interval = interval.value_or(1);
            rule.weekdays = QList<int>{weekday};
            rule.monthWeek = c.ordinal;
            // The first real occurrence, which can be later than this month.
            rule.startDate = nthWeekdayOfMonthOnOrAfter(m_now, c.ordinal, weekday);
            setRule(r, rule, start, end, true);
            return true;
        }
        return false;
    }

    // 2. "every weekday", "every weekend".
    bool weekdaysOrWeekends(RecurrencePassResult &r) const
    {
        for (int i = 0; i < s.size(); ++i) {
            if (!isEvWord(i) || !sp(i + 1))
                continue;
            const int k = i + 1;
            // The word has to follow directly; with a count in between, as in "every 2 weekends",
            // this reader does not match.
            const bool weekday = word(k, Word::weekday) || word(k, Word::weekdays);
            const bool weekend = word(k, Word::weekend) || word(k, Word::weekends);
            if (!weekday && !weekend)
                continue;
            ParsedRecurrence rule;
            rule.frequency = RecurrenceFrequencyHint::weekly;
            rule.weekdays = weekday ? QList<int>{0, 1, 2, 3, 4} : QList<int>{5, 6};
            setRule(r, rule, s[i].start, s[k].end, true);
            return true;
        }
        return false;
    }

    // 3. "every monday", "every other tue and thu", "every last friday of the month".
    bool namedWeekdays(RecurrencePassResult &r) const
    {
        for (int i = 0; i < s.size(); ++i) {
            if (!isEvWord(i) || !sp(i + 1))
                continue;
            int k = i + 1;
            Count c;
            bool counted = false;
            // The count is used only if a weekday comes right after it. Otherwise `k` stays on the
            // word after "every", and the weekday list is read from there.
            if (countAt(k, c) && sp(c.tokenEnd) && weekdayAt(c.tokenEnd) >= 0) {
                counted = true;
                k = c.tokenEnd;
            }
            QList<int> days;
            int end = weekdayList(k, &days);
            if (end < 0)
                continue;
            bool ofMonth = false;
            // The last word only has to start with "month", so "months" is accepted too.
            if (sp(end) && word(end, Word::of) && sp(end + 1)
                && (word(end + 1, Word::the) || word(end + 1, Word::every) || word(end + 1, Word::each))
                && sp(end + 2) && in(end + 2) && s[end + 2].kind == TokenKind::letters
                && textOf(s[end + 2].start, s[end + 2].end).startsWith(QLatin1String("month"), Qt::CaseInsensitive)) {
                ofMonth = true;
                end += 3;
            }
            const int start = s[i].start;
            // In the month form the match is cut after the five letters of "month", even if the
            // word is longer. In the plain form it ends with the last weekday.
            const int stop = ofMonth ? s[end - 1].start + 5 : endOf(end);
            const QList<int> weekdays = distinctSorted(days);
            const int ordinal = counted ? c.ordinal : 0;
            // Decides between position and interval. "every second friday" is weekly with an
            // interval of 2, "every second friday of the month" is monthly with week 2, and "every
            // last friday" is monthly even without "of the month".
            if (ordinal != 0 && (ofMonth || ordinal == -1)) {
                // A monthly position goes with one weekday in weeks 1 to 4 or the last; the same
                // limits are checked again in toRequest.
                if (weekdays.size() > 1 || ordinal == 5) {
                    r.unsupported = TitleSpan{start, stop};
                    return true;
                }
                ParsedRecurrence rule;
                rule.frequency = RecurrenceFrequencyHint::monthly;
                rule.weekdays = weekdays;
                rule.monthWeek = ordinal;
                rule.startDate = nthWeekdayOfMonthOnOrAfter(m_now, ordinal, weekdays[0]);
                setRule(r, rule, start, stop, true);
                return true;
            }
            ParsedRecurrence rule;
            rule.frequency = RecurrenceFrequencyHint::weekly;
            rule.interval = counted ? c.recurrence : 1;
            // Gets the unsorted `days` and the token range, because it has to see the separators
            // to tell "mon to fri" from "mon and fri".
            rule.weekdays = expandWeekdayRange(i, end, days);
            setRule(r, rule, start, stop, true);
            return true;
        }
        return false;
    }

    // Digits 1..2 with an optional ordinal ending at a boundary; -1 when none.
    int dayNumberAt(int k, int &after) const
    {
        // The value is not checked against a month here: "45" comes back as 45, and `take` below
        // decides. Callers may use `after` only when the result is not negative.
        if (!in(k) || s[k].kind != TokenKind::digits || s[k].length() > 2 || !s[k].wordStart)
            return -1;
        after = k + 1;
        if (in(after) && !sp(after) && s[after].kind == TokenKind::letters && s[after].wordEnd
            && (s[after].word == Word::st || s[after].word == Word::nd || s[after].word == Word::rd
                || s[after].word == Word::th))
            ++after;
        else if (!s[k].wordEnd)
            return -1;
        return s[k].value;
    }

    // 4. "on the 15th of every month", "every month on the 15th".
    bool dayOfMonth(RecurrencePassResult &r) const
    {
        // Returns true in both cases, so a day such as 0 or 32 ends the reading as unsupported and
        // no later reader turns the phrase into a plain monthly rule.
        const auto take = [&](int day, int start, int end) {
            if (day >= 1 && day <= 31) {
                ParsedRecurrence rule;
                rule.frequency = RecurrenceFrequencyHint::monthly;
                rule.monthDay = day;
                setRule(r, rule, start, end, true);
            } else {
                r.unsupported = TitleSpan{start, end};
            }
            return true;
        };
        for (int i = 0; i < s.size(); ++i) {
            int after = 0;
            int day = -1;
            // `after` is filled by dayNumberAt inside this condition, so the tests that use it
            // must stay to its right.
            if (word(i, Word::on) && sp(i + 1) && word(i + 1, Word::the) && sp(i + 2)
                && (day = dayNumberAt(i + 2, after)) >= 0 && sp(after) && word(after, Word::of)
                && sp(after + 1) && word(after + 1, Word::every) && sp(after + 2)
                && word(after + 2, Word::month))
                return take(day, s[i].start, s[after + 2].end);
        }
        // A second full walk, so the "on the ... of every month" form wins wherever it stands in
        // the title.
        for (int i = 0; i < s.size(); ++i) {
            int after = 0;
            int day = -1;
            if (isEvWord(i) && sp(i + 1) && word(i + 1, Word::month) && sp(i + 2)
                && word(i + 2, Word::on) && sp(i + 3) && word(i + 3, Word::the) && sp(i + 4)
                && (day = dayNumberAt(i + 4, after)) >= 0)
                return take(day, s[i].start, s[after - 1].end);
        }
        return false;
    }

    // 5. "every morning".
    bool timeOfDay(RecurrencePassResult &r) const
    {
        for (int i = 0; i < s.size(); ++i) {
            if (!isEvWord(i) || !sp(i + 1) || !in(i + 1) || !s.isWholeLetters(i + 1))
                continue;
            // The clock time comes from the user's settings: with the default options "every
            // morning" becomes a daily rule at 9:00.
            std::optional<TimeOfDay> time;
            switch (s[i + 1].word) {
            case Word::morning:
            case Word::mornings: time = m_options.morning; break;
            case Word::afternoon:
            case Word::afternoons: time = m_options.afternoon; break;
            case Word::evening:
            case Word::evenings: time = m_options.evening; break;
            case Word::night:
            case Word::nights: time = m_options.night; break;
            default: break;
            }
            if (!time)
                continue;
            ParsedRecurrence rule;
            rule.frequency = RecurrenceFrequencyHint::daily;
            rule.timeOfDay = time;
            setRule(r, rule, s[i].start, s[i + 1].end, true);
            return true;
        }
        return false;
    }

    // A word that starts with a month's three letters ("mar", "marching"), with an optional dot.
    bool monthPrefixAt(int k, int &after) const
    {
        if (!in(k) || s[k].kind != TokenKind::letters || !s[k].wordStart || s[k].length() < 3)
            return false;
        // Looks up just the first three letters, so the full month name and its short form are
        // handled alike.
        if (monthOf(lookupWord(textOf(s[k].start, s[k].start + 3))) < 0)
            return false;
        // [a-z]* runs to the end of the letters; a digit right after them ends the match there.
        after = k + 1;
        if (s.isPunct(after, u'.') && !sp(after))
            ++after;
        return true;
    }

    // 6. "every year on march 5th", "annually on 5 march".
    bool yearlyDate(RecurrencePassResult &r) const
    {
        // `k` is the token where the date should begin. "every march 5" has it right after the
        // keyword, "every year on march 5" two tokens later.
        for (int i = 0; i < s.size(); ++i) {
            int k = -1;
            if (isEvWord(i) && sp(i + 1)) {
                k = i + 1;
                if (word(k, Word::year) && sp(k + 1) && word(k + 1, Word::on) && sp(k + 2)
                    && dateShapeAt(k + 2) > 0)
                    k += 2;
            } else if ((word(i, Word::annually) || word(i, Word::yearly)) && sp(i + 1)
                       && word(i + 1, Word::on) && sp(i + 2)) {
                k = i + 2;
            }
            if (k < 0)
                continue;
            // The shape is checked before the parser runs, so "every friday" or "every 2 weeks" is
            // not taken for a yearly date.
            const int end = dateShapeAt(k);
            if (end <= 0)
                continue;
            const int groupStart = s[k].start;
            const int groupEnd = s[end - 1].end;
            DateResults results;
            // The parser sees only the matched group, so other dates in the title cannot slip in.
            // If it finds nothing, the walk goes on to the next token.
            parseTitleDates(s, groupStart, groupEnd, m_now, m_options, results);
            if (results.empty())
                continue;
            const DateResult &first = results.front();
            ParsedRecurrence rule;
            rule.frequency = RecurrenceFrequencyHint::yearly;
            // The typed date has no year in this shape; impliedFutureDate settles the start date
            // relative to today.
            rule.startDate = impliedFutureDate(first.start, first.start.value, m_now.date).date;
            setRule(r, rule, s[i].start, groupEnd, true);
            return true;
        }
        return false;
    }
    // "mar 5th" or "5th mar": the token past it, or 0.
    int dateShapeAt(int k) const
    {
        int after = 0;
        if (monthPrefixAt(k, after) && sp(after)) {
            int end = 0;
            // The second test admits one or two digits that dayNumberAt turned down, such as the 5
            // in "mar 5x". By then `end` may already be set, because dayNumberAt writes it before
            // its last check; the test for 0 covers the case where it did not.
            if (dayNumberAt(after, end) >= 0 || (in(after) && s[after].kind == TokenKind::digits
                                                 && s[after].length() <= 2)) {
                if (end == 0)
                    end = after + 1;
                return end;
            }
        }
        int end = 0;
        if (in(k) && s[k].kind == TokenKind::digits && s[k].length() <= 2 && s[k].wordStart) {
            end = k + 1;
            if (in(end) && !sp(end) && s[end].kind == TokenKind::letters
                && (s[end].word == Word::st || s[end].word == Word::nd || s[end].word == Word::rd
                    || s[end].word == Word::th))
                ++end;
            int monthEnd = 0;
            if (sp(end) && monthPrefixAt(end, monthEnd))
                return monthEnd;
        }
        // A match ends at index 1 or higher, so 0 is free to mean that there is none.
        return 0;
    }

    // 7. "every 2 weeks", "everyday", "every other month", with "on mon and thu" after it.
    bool everyNPeriods(RecurrencePassResult &r) const
    {
        for (int i = 0; i < s.size(); ++i) {
            // Handles the joined form first: "everyday" is a single token, so the match ends right
            // behind it and there is no count.
            Word period = periodAfterEv(i);
            int matchEnd = i + 1;
            Count c;
            bool counted = false;
            if (period == Word::none) {
                const ScanToken &t = s[i];
                if (t.kind != TokenKind::letters || !t.wordStart
                    || !(t.word == Word::every || t.word == Word::each || t.word == Word::ev))
                    continue;
                int k = i + 1;
                if (!in(k))
                    continue;
                // Letters that run on into something other than digits belong to a different word.
                if (!t.wordEnd && s[k].kind != TokenKind::digits)
                    continue;
                // A count is accepted only with a period word behind it. Without one, the keyword
                // must be followed by white space and then directly by the period.
                if (countAt(k, c) && sp(c.tokenEnd) && isPeriodWord(c.tokenEnd)) {
                    counted = true;
                    k = c.tokenEnd;
                } else if (!t.wordEnd || !sp(k)) {
                    continue;
                }
                if (!isPeriodWord(k))
                    continue;
                period = s[k].word;
                matchEnd = k + 1;
            }
            // Yearly is what remains once the day, week and month words have been ruled out.
            RecurrenceFrequencyHint frequency = RecurrenceFrequencyHint::yearly;
            if (period == Word::day || period == Word::days)
                frequency = RecurrenceFrequencyHint::daily;
            else if (period == Word::week || period == Word::weeks)
                frequency = RecurrenceFrequencyHint::weekly;
            else if (period == Word::month || period == Word::months)
                frequency = RecurrenceFrequencyHint::monthly;
            const int start = s[i].start;
            const int end = endOf(matchEnd);
            ParsedRecurrence rule;
            rule.frequency = frequency;
            // "every other month" gives 2, while "every month" and "everyday" give 1.
            rule.interval = counted ? c.recurrence : 1;
            // "[\s,]*on\s+" and a weekday list right after the match.
            int k = matchEnd;
            // Allows "every 2 weeks, on mon". If no weekday list follows, the commas and the "on"
            // stay outside the match and the plain rule at the end applies.
            while (s.isPunct(k, u','))
                ++k;
            if (word(k, Word::on) && sp(k + 1)) {
                QList<int> days;
                const int listEnd = weekdayList(k + 1, &days);
                if (listEnd > 0) {
                    // Weekdays can only be attached to a weekly rule. "every 2 months on friday"
                    // is reported as unsupported as a whole, instead of silently dropping the
                    // friday.
                    if (frequency != RecurrenceFrequencyHint::weekly) {
                        r.unsupported = TitleSpan{start, endOf(listEnd)};
                        return true;
                    }
                    const QList<int> weekdays = expandWeekdayRange(k + 1, listEnd, days);
                    if (!weekdays.isEmpty())
                        rule.weekdays = weekdays;
                    setRule(r, rule, start, end, true);
                    // Starts where the first token ends, so the white space, any commas and the
                    // "on" belong to this second token. The stored phrase covers only the first
                    // part, such as "every 2 weeks".
                    r.tokens[1] = NaturalLanguageToken{end, endOf(listEnd),
                                                       NaturalLanguageTokenType::recurrence, {}, false};
                    r.tokenCount = 2;
                    return true;
                }
            }
            setRule(r, rule, start, end, true);
            return true;
        }
        return false;
    }
    bool isPeriodWord(int k) const
    {
        return word(k, Word::day) || word(k, Word::days) || word(k, Word::week)
               || word(k, Word::weeks) || word(k, Word::month) || word(k, Word::months)
               || word(k, Word::year) || word(k, Word::years);
    }

    static ParsedRecurrence fromWord(Word w)
    {
        ParsedRecurrence rule;
        switch (w) {
        case Word::daily: rule.frequency = RecurrenceFrequencyHint::daily; break;
        case Word::weekly: rule.frequency = RecurrenceFrequencyHint::weekly; break;
        case Word::monthly: rule.frequency = RecurrenceFrequencyHint::monthly; break;
        case Word::quarterly:
            rule.frequency = RecurrenceFrequencyHint::monthly;
            rule.interval = 3;
            break;
        case Word::yearly:
        case Word::annually: rule.frequency = RecurrenceFrequencyHint::yearly; break;
        // Stands for biweekly, but takes any other word as well, so callers must pass a frequency
        // word.
        default:
            rule.frequency = RecurrenceFrequencyHint::weekly;
            rule.interval = 2;
            break;
        }
        return rule;
    }

    // 8. "daily", "every quarterly", "bi-weekly".
    bool frequencyWord(RecurrencePassResult &r) const
    {
        for (int i = 0; i < s.size(); ++i) {
            const ScanToken &t = s[i];
            Word w = Word::none;
            int end = i + 1;
            if (t.kind == TokenKind::letters && t.wordStart && t.wordEnd && t.word >= Word::daily
                && t.word <= Word::biweekly) {
                // For "bi-weekly" the branch below matches at "bi", before the walk reaches
                // "weekly", which alone would give an interval of 1.
                w = t.word;
            } else if (word(i, Word::bi) && s.isPunct(i + 1, u'-') && !sp(i + 1) && in(i + 2)
                       && !sp(i + 2) && s.isWord(i + 2, Word::weekly)) {
                w = Word::biweekly;
                end = i + 3;
            }
            if (w == Word::none)
                continue;
            int start = t.start;
            // Takes a preceding "every" into the token, so that "every daily" is marked as one
            // phrase.
            if (i > 0 && sp(i) && isEvWord(i - 1))
                start = s[i - 1].start;
            r.recurrence = fromWord(w);
            r.tokens[0] = NaturalLanguageToken{start, s[end - 1].end,
                                               NaturalLanguageTokenType::recurrence, {}, false};
            r.tokenCount = 1;
            return true;
        }
        return false;
    }

    // 9. A misspelt frequency word ("wekly"): same first letter, length within one and an
    // optimal-string-alignment distance of exactly one.
    bool misspelt(RecurrencePassResult &r) const
    {
        static const char16_t *const kCorrect[] = {u"daily", u"weekly", u"monthly", u"yearly"};
        // Paired by index with the spellings above; both lists must keep the same order and
        // length.
        static const Word kWords[] = {Word::daily, Word::weekly, Word::monthly, Word::yearly};
        // Real words one letter away from a frequency word are left alone.
        static const char16_t *const kSkipped[] = {u"dairy", u"daisy", u"dally", u"dilly",
                                                   u"doily", u"weakly"};
        for (int i = 0; i < s.size(); ++i) {
            const ScanToken &t = s[i];
            // The upper limit of 8 also protects the `lower` buffer below, which holds eight
            // characters. Words of four letters or fewer are not corrected.
            if (t.kind != TokenKind::letters || !t.wordStart || !t.wordEnd || t.length() < 5
                || t.length() > 8)
                continue;
            const char16_t first = lowerAscii(s.text()[t.start].unicode());
            if (first != u'd' && first != u'w' && first != u'm' && first != u'y')
                continue;
            char16_t lower[8];
            for (int j = 0; j < t.length(); ++j)
                lower[j] = lowerAscii(s.text()[t.start + j].unicode());
            // A view into `lower`, valid only within this pass of the loop.
            const QStringView candidate(lower, t.length());
            bool skipped = false;
            for (const char16_t *skip : kSkipped)
                skipped = skipped || candidate == QStringView(skip);
            if (skipped)
                continue;
            for (int k = 0; k < 4; ++k) {
                const QStringView correct(kCorrect[k]);
                if (correct[0] != first || std::abs(int(correct.size()) - t.length()) > 1)
                    continue;
                // "wekly" lacks one letter of "weekly" and gives 1. A correctly spelt word would
                // give 0, but frequencyWord has already dealt with it.
                if (osaDistance(candidate, correct) == 1) {
                    r.recurrence = fromWord(kWords[k]);
                    r.tokens[0] = NaturalLanguageToken{t.start, t.end,
                                                       NaturalLanguageTokenType::recurrence, {}, false};
                    r.tokenCount = 1;
                    return true;
                }
            }
        }
        return false;
    }

    // "\b(?:every|each|daily|weekly|monthly|yearly|annually|twice|thrice|hourly)\b|\b\d+\s+times\b"
    bool hasRepeatWord() const
    {
        // "ev" starts the readers in run but is not listed here, so a title with a stray "ev" is
        // not flagged as a repeat that was not understood.
        for (int i = 0; i < s.size(); ++i) {
            const ScanToken &t = s[i];
            if (t.kind == TokenKind::letters && t.wordStart && t.wordEnd) {
                switch (t.word) {
                case Word::every:
                case Word::each:
                case Word::daily:
                case Word::weekly:
                case Word::monthly:
                case Word::yearly:
                case Word::annually:
                case Word::twice:
                case Word::thrice:
                case Word::hourly: return true;
                default: break;
                }
            }
            if (t.kind == TokenKind::digits && t.wordStart && t.wordEnd && sp(i + 1)
                && word(i + 1, Word::times))
                return true;
        }
        return false;
    }

    // All three members are references, so the scan, the time and the options must outlive this
    // object. recurrencePass uses it as a temporary within a single call.
    const WordScan &s;
    const LocalDateTime &m_now;
    const NaturalLanguageOptions &m_options;
};

} // namespace

RecurrencePassResult recurrencePass(const WordScan &title, const LocalDateTime &now,
                                    const NaturalLanguageOptions &options)
{
    return Rules(title, now, options).run();
}

// Returns nothing only for a contradictory week of the month; other values that do not fit are
// clamped or left out. The rule's start date, time of day and phrase are not copied, so a caller
// that wants them must take them from the rule.
std::optional<models::SetRecurrenceRequest> toRequest(const ParsedRecurrence &rule)
{
    models::SetRecurrenceRequest request;
    // Needed because some readers store the typed number as it is: "every 0 months on the first
    // monday" arrives with an interval of 0.
    request.interval = std::clamp(rule.interval, 1, 365);
    request.frequency = models::recurrenceFrequencyOf(rule.frequency);
    // Weekdays are copied here for weekly rules only; a monthly rule gets its single weekday
    // further down. Values outside 0 to 6 and duplicates are dropped.
    if (rule.frequency == RecurrenceFrequencyHint::weekly && rule.weekdays) {
        QList<qint64> days;
        for (const int day : *rule.weekdays)
            if (day >= 0 && day <= 6 && !days.contains(day))
                days.append(day);
        std::sort(days.begin(), days.end());
        request.weekdays = days;
    }
    if (rule.frequency == RecurrenceFrequencyHint::monthly && rule.monthDay && *rule.monthDay >= 1
        && *rule.monthDay <= 31)
        request.monthDay = *rule.monthDay;
    if (rule.monthWeek) {
        const int week = *rule.monthWeek;
        // A week of the month needs a monthly rule, no day of the month and exactly one weekday
        // from 0 to 6. The size is tested before element 0 is read, so an empty list is rejected
        // without being accessed.
        if (rule.frequency != RecurrenceFrequencyHint::monthly || rule.monthDay || !rule.weekdays
            || rule.weekdays->size() != 1 || (*rule.weekdays)[0] < 0 || (*rule.weekdays)[0] > 6
            || !(week == -1 || (week >= 1 && week <= 4)))
            return std::nullopt;
        request.weekdays = QList<qint64>{(*rule.weekdays)[0]};
        request.monthWeek = week;
    }
    request.scheduleType = models::RecurrenceScheduleType::fixed;
    // A date: UTC midnight of its day, as the task lists write every date-only value.
    if (rule.endDate)
        request.endDate = rule.endDate->toUtcMidnight();
    return request;
}

} // namespace quick_add
