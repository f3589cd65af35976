/*
 * Turns a raw task title into a ParsedTitle: a date, a repeat rule, a deadline, a priority,
 * warnings and the title with the recognised words cut out. The text is scanned once, then the
 * recurrence, deadline and date passes run in that order, because a later pass must leave alone
 * words that an earlier one claimed. A relative offset such as "2 days before" sets a cut-off that
 * limits these passes. Their findings are merged into one date and one rule, and the spans of the
 * tokens kept are removed from the title. An exception during this work gives back the trimmed
 * text with nothing recognised.
 */
#include "app/features/quick_add/core/title_parsing.h"

#include "app/features/quick_add/core/casual_date_parser.h"
#include "app/features/quick_add/core/deadline_pass.h"
#include "app/features/quick_add/core/recurrence_pass.h"
#include "app/features/quick_add/core/title_date_parser.h"

#include <algorithm>

namespace quick_add {

LocalDateTime combineDateAndTime(const LocalDateTime &day, const LocalDateTime &time)
{
    return LocalDateTime(day.date, time.hour, time.minute, 0);
}

// The end is inclusive, hence the final step back by one day: 2 weeks from 10 March reaches 24
// March, then 23 March, which is 14 days counting both ends. A unit other than day, week or month
// counts as years of 12 months. A count of 0 would give the day before `from`.
LocalDate durationEnd(LocalDate from, int count, Word unit)
{
    LocalDate end;
    switch (unit) {
    case Word::day: end = from.addDays(count); break;
    case Word::week: end = from.addDays(std::int64_t(7) * count); break;
    case Word::month: end = addMonthsClamped(from, count); break;
    default: end = addMonthsClamped(from, 12 * count); break;
    }
    return end.addDays(-1);
}

// A mark counts only at index 0 or at the end of the title, trailing spaces aside, and the one at
// index 0 wins. "p1 call" and "call !2" match, while "buy p2 batteries" does not. The mark must
// stand alone, so "p10" fails on the character after the digit.
std::optional<PriorityToken> findPriorityToken(QStringView title)
{
    int trimmedLength = int(title.size());
    while (trimmedLength > 0 && isSpaceChar(title[trimmedLength - 1].unicode()))
        --trimmedLength;
    std::optional<PriorityToken> remembered;
    const int n = int(title.size());
    for (int p = 0; p + 1 < n; ++p) {
        const char16_t c = lowerAscii(title[p].unicode());
        const char16_t d = title[p + 1].unicode();
        if ((c != u'!' && c != u'p') || d < u'1' || d > u'3')
            continue;
        if (p > 0 && !isSpaceChar(title[p - 1].unicode()))
            continue;
        if (p + 2 < n && !isSpaceChar(title[p + 2].unicode()))
            continue;
        PriorityToken found;
        found.hint = d == u'1' ? PriorityHint::high : d == u'2' ? PriorityHint::medium : PriorityHint::low;
        found.token = NaturalLanguageToken{p, p + 2, NaturalLanguageTokenType::priority, {}, false};
        if (p == 0)
            return found;
        if (p + 2 == trimmedLength)
            remembered = found;
        // Together with the loop's own increment this steps over both characters of the mark.
        ++p; // matches do not overlap
    }
    return remembered;
}

// Finds the first count, unit and relation word in a row, and returns where the count starts. In
// "Call 2 days before Friday" that is 5, so "Friday" lies past the cut-off and is not read as the
// date. Whitespace is required between the words, so "2days before" is no match.
std::optional<int> relativeOffsetCutOff(const WordScan &s)
{
    const auto word = [&](int i, Word w) { return s.isWord(i, w); };
    const auto sp = [&](int i) { return i < s.size() && s.spaceBefore(i); };
    for (int i = 0; i + 2 < s.size(); ++i) {
        const ScanToken &count = s[i];
        const bool isCount = (count.kind == TokenKind::digits && count.wordStart && count.wordEnd)
                             || (s.isWholeLetters(i) && numberWordValue(count.word) > 0);
        if (!isCount || !sp(i + 1) || !s.isWholeLetters(i + 1))
            continue;
        switch (s[i + 1].word) {
        case Word::minute:
        case Word::minutes:
        case Word::hour:
        case Word::hours:
        case Word::day:
        case Word::days:
        case Word::week:
        case Word::weeks:
        case Word::month:
        case Word::months: break;
        default: continue;
        }
        const int k = i + 2;
        if (!sp(k))
            continue;
        if (word(k, Word::before) || word(k, Word::after)
            || (word(k, Word::prior) && sp(k + 1) && word(k + 1, Word::to))
            || (word(k, Word::ahead) && sp(k + 1) && word(k + 1, Word::of)))
            return count.start;
    }
    return std::nullopt;
}

namespace {

bool isWhite(QChar c)
{
    return c.isSpace();
}

// "^[\s,]*(?:at|@|on|-)?[\s,]*$", ignoring case.
bool isDroppableGap(QStringView gap)
{
    int p = 0;
    const int n = int(gap.size());
    const auto skip = [&] {
        while (p < n && (isSpaceChar(gap[p].unicode()) || gap[p] == u','))
            ++p;
    };
    skip();
    // At most one connector is taken. For " at - " the "at" is consumed, the "-" remains, and the
    // final test fails, so that gap stays in the title.
    if (p < n) {
        const char16_t c = lowerAscii(gap[p].unicode());
        if (c == u'@' || c == u'-') {
            ++p;
        } else if (p + 1 < n && ((c == u'a' && lowerAscii(gap[p + 1].unicode()) == u't')
                                 || (c == u'o' && lowerAscii(gap[p + 1].unicode()) == u'n'))) {
            p += 2;
        }
    }
    skip();
    return p == n;
}

// "^\s*(?:,|and|&|,\s*and)\s*$", case as written.
bool isListGap(QStringView gap)
{
    int p = 0;
    const int n = int(gap.size());
    const auto skip = [&] {
        while (p < n && isSpaceChar(gap[p].unicode()))
            ++p;
    };
    const auto andAt = [&](int at) {
        return at + 2 < n + 0 && gap[at] == u'a' && gap[at + 1] == u'n' && gap[at + 2] == u'd';
    };
    skip();
    // A comma may be followed by "and" but not by "&": for ", &" the "&" is left over and the end
    // test fails. An empty gap is no separator either, so two dates that touch do not form a list.
    if (p < n && gap[p] == u',') {
        ++p;
        skip();
        if (p + 3 <= n && andAt(p))
            p += 3;
    } else if (p < n && gap[p] == u'&') {
        ++p;
    } else if (p + 3 <= n && andAt(p)) {
        p += 3;
    } else {
        return false;
    }
    skip();
    return p == n;
}

// What the date pass hands to the merge steps, kept apart from the ParsedTitle because the repeat
// rule may still change the date and its flags.
struct DatePassResult {
    std::optional<LocalDateTime> date;
    // False when `date` comes only from candidates that are not explicit, such as a bare time.
    bool dateNamed = false;
    bool timeNamed = false;
    // The further days of a list; its first day is in `date`.
    QList<LocalDateTime> dates;
    // Last day of the primary phrase's range, used only when the deadline pass found no deadline.
    std::optional<LocalDate> deadlineFallback;
    bool tooManyDates = false;
};

// Spans are half-open, so [0, 6) and [6, 10) touch without overlapping.
bool overlaps(const TitleSpan &span, int start, int end)
{
    return span.start < end && start < span.end;
}

} // namespace

// Removes the spans and tidies what is left. "Call Bob Friday at 5pm about rent" with "Friday" and
// "5pm" matched becomes "Call Bob about rent", since the "at" between two removed spans goes too.
// If nothing would remain, the whole trimmed text is returned, so a title of just "tomorrow" keeps
// its word.
QString stripMatchedSpans(QStringView text, std::span<const TitleSpan> spans)
{
    const int n = int(text.size());
    const auto trimmedWhole = [&] { return text.trimmed().toString(); };
    if (spans.empty())
        return trimmedWhole();
    // Merge: clamp, sort, join touching and overlapping spans.
    TitleSpan merged[32];
    // Allocates only above 32 spans; up to that number the stack array does.
    std::vector<TitleSpan> many;
    TitleSpan *sorted = merged;
    const std::size_t count = spans.size();
    if (count > std::size(merged)) {
        many.resize(count);
        sorted = many.data();
    }
    for (std::size_t i = 0; i < count; ++i) {
        const int s = std::clamp(spans[i].start, 0, n);
        // The end is clamped from `s` upward, so a reversed span becomes empty instead of getting
        // a negative length.
        sorted[i] = TitleSpan{s, std::clamp(spans[i].end, s, n)};
    }
    std::sort(sorted, sorted + count, [](const TitleSpan &a, const TitleSpan &b) { return a.start < b.start; });
    std::size_t m = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Needs the sort by start. Compacting in place works because `m` never passes `i`, so no
        // unread span is overwritten. Touching spans join as well: [0, 4) and [4, 9) become [0,
        // 9), which leaves no empty gap between spans.
        if (m > 0 && sorted[i].start <= sorted[m - 1].end)
            sorted[m - 1].end = std::max(sorted[m - 1].end, sorted[i].end);
        else
            sorted[m++] = sorted[i];
    }

    QString out;
    out.reserve(n);
    bool pendingSpace = false;
    const auto copy = [&](QStringView piece) {
        for (const QChar c : piece) {
            // A space is only noted here and written before the next visible character. That
            // collapses runs to one space, drops them at both ends, and works across copied pieces
            // because the flag outlives each call.
            if (isWhite(c)) {
                pendingSpace = true;
                continue;
            }
            if (pendingSpace && !out.isEmpty())
                out.append(u' ');
            pendingSpace = false;
            out.append(c);
        }
    };
    int cursor = 0;
    for (std::size_t i = 0; i < m; ++i) {
        const QStringView gap = text.sliced(cursor, sorted[i].start - cursor);
        // Text before the first span is always copied, as is the tail after the last one: a
        // connector is dropped only between two removed spans.
        if (i == 0 || !isDroppableGap(gap))
            copy(gap);
        cursor = sorted[i].end;
    }
    copy(text.sliced(cursor));
    if (out.isEmpty())
        return trimmedWhole();
    return out;
}

ParsedTitle parseTaskTitle(const QString &text, const NaturalLanguageOptions &options,
                           const LocalDateTime &now)
{
    ParsedTitle out;
    out.rawTitle = text;
    bool blank = true;
    for (const QChar c : text)
        blank = blank && isWhite(c);
    // Empty or all-white text returns with only the raw title filled in.
    if (blank)
        return out;

    try {
        // The thread_local buffers here and below keep their contents between calls, so each must
        // be refilled or cleared before it is read.
        thread_local WordScan scan;
        scan.scan(text);
        const int length = int(text.size());

        // 2. Nothing after a relative offset is read.
        const std::optional<int> cutOff = relativeOffsetCutOff(scan);

        // 3-4. Recurrence.
        RecurrencePassResult rec = recurrencePass(scan, now, options);
        // The recurrence tokens describe one rule, so a single token reaching past the cut-off
        // discards the rule as a whole. The pass's own complaints are cleared in either case,
        // which leaves the offset warning to speak for the title.
        if (cutOff) {
            bool past = false;
            for (int i = 0; i < rec.tokenCount; ++i)
                past = past || rec.tokens[std::size_t(i)].end > *cutOff;
            if (past)
                rec = RecurrencePassResult{};
            rec.repeatNotUnderstood = false;
            rec.unsupported.reset();
        }
        TitleSpan recurrenceSpans[3];
        int recurrenceSpanCount = 0;
        for (int i = 0; i < rec.tokenCount; ++i)
            recurrenceSpans[recurrenceSpanCount++] = rec.tokens[std::size_t(i)].span();
        // An unsupported repeat phrase blocks dates inside it but never becomes a token, so its
        // words stay in the title.
        if (rec.unsupported)
            recurrenceSpans[recurrenceSpanCount++] = *rec.unsupported;
        const std::span<const TitleSpan> recSpans(recurrenceSpans, std::size_t(recurrenceSpanCount));
        std::optional<ParsedRecurrence> &rule = rec.recurrence;

        // 5-6. Deadline, start, until, duration.
        const DeadlinePassResult dl =
            deadlinePass(scan, now, options, rule ? &*rule : nullptr, cutOff, recSpans);
        // Bounds found by the deadline pass replace those already in the rule. Without a rule they
        // are not used.
        if (rule) {
            if (dl.recurrenceEnd)
                rule->endDate = dl.recurrenceEnd;
            if (dl.recurrenceStart)
                rule->startDate = dl.recurrenceStart;
            rule->scheduleType = RecurrenceScheduleHint::fixed;
        }

        // 7. The date pass.
        thread_local DateResults results;
        parseTitleDates(scan, 0, length, now, options, results);
        thread_local std::vector<DateCandidate> candidates;
        candidates.clear();
        // Deadline tokens reject a date on any overlap, recurrence spans only when they cover it
        // completely. With a recurrence span of [0, 12), a date at [6, 12) is dropped, but one at
        // [6, 16) is kept because it says more than the rule did.
        const auto accepted = [&](int start, int end) {
            if (cutOff && end > *cutOff)
                return false;
            for (int i = 0; i < dl.tokenCount; ++i)
                if (overlaps(dl.tokens[std::size_t(i)].span(), start, end))
                    return false;
            for (const TitleSpan &span : recSpans)
                if (span.start <= start && span.end >= end)
                    return false;
            return true;
        };
        for (const DateResult &result : results) {
            const int start = std::clamp(result.index, 0, length);
            const int end = std::clamp(start + result.length, 0, length);
            if (accepted(start, end))
                candidates.push_back(
                    readDateCandidate(scan, result, start, end, now, options, rule.has_value()));
        }

        DatePassResult dp;
        QList<NaturalLanguageToken> dateTokens;
        const DateCandidate *primary = nullptr;
        std::optional<DateCandidate> weekend;
        // The first explicit candidate becomes the primary one. The pointer refers into
        // `candidates`, which must not grow from here on.
        for (const DateCandidate &c : candidates)
            if (c.isExplicit) {
                primary = &c;
                break;
            }
        // "weekend" is looked for only when no explicit date was accepted, and it must pass the
        // same span checks.
        if (!primary) {
            if (const std::optional<NaturalLanguageToken> phrase = weekendPhrase(scan, now);
                phrase && accepted(phrase->start, phrase->end)) {
                weekend = DateCandidate{*phrase, true, std::nullopt};
                primary = &*weekend;
            }
        }
        // Candidates that are not explicit give tokens too, so their words also leave the title.
        // The order must match `candidates`, since list tokens are found by index below.
        for (const DateCandidate &c : candidates)
            dateTokens.append(c.token);
        // With no day named, the first candidate with a time is preferred over an earlier one
        // without. `dateNamed` stays false.
        if (!primary) {
            for (const DateCandidate &c : candidates)
                if (c.token.hasTime) {
                    dp.date = c.token.value;
                    dp.timeNamed = true;
                    break;
                }
            if (!dp.date && !candidates.empty())
                dp.date = candidates.front().token.value;
        } else {
            dp.dateNamed = true;
            // The list: the explicit candidates joined by commas, "and" or "&".
            thread_local std::vector<const DateCandidate *> list;
            list.clear();
            if (!rule && !weekend) {
                for (const DateCandidate &c : candidates)
                    if (c.isExplicit)
                        list.push_back(&c);
                // All or nothing: one gap that is not a separator, or a range before the last
                // member, clears the list and only the primary date remains. The check on the
                // token positions must come before the slice, whose length would otherwise be
                // negative.
                bool joined = list.size() >= 2;
                for (std::size_t i = 1; joined && i < list.size(); ++i) {
                    const DateCandidate &a = *list[i - 1];
                    const DateCandidate &b = *list[i];
                    joined = !a.rangeEnd && b.token.start >= a.token.end
                             && isListGap(QStringView(text).sliced(a.token.end, b.token.start - a.token.end));
                }
                if (!joined)
                    list.clear();
            }
            // The separators of a list are words of its date phrase: each later member's token
            // starts where the one before it ends, so "and" leaves the title with the days.
            for (std::size_t i = 1; i < list.size(); ++i)
                dateTokens[qsizetype(list[i] - candidates.data())].start = list[i - 1]->token.end;
            // One time serves the whole list. The primary's own comes first, then that of the last
            // member, then the first later candidate that is only a time. "Mon and Tue 5pm"
            // therefore gives 17:00 on both days.
            const DateCandidate *timeSource = nullptr;
            if (primary->token.hasTime)
                timeSource = primary;
            else if (!list.empty() && list.back()->token.hasTime)
                timeSource = list.back();
            else
                for (const DateCandidate &c : candidates)
                    if (c.token.start > primary->token.start && !c.isExplicit && c.token.hasTime) {
                        timeSource = &c;
                        break;
                    }
            dp.date = *primary->token.value;
            if (timeSource) {
                dp.date = combineDateAndTime(*primary->token.value, *timeSource->token.value);
                dp.timeNamed = true;
            }
            // The limit of 8 includes the primary day, so `dates` holds at most 7. Above it the
            // first day is still used, the others are dropped with a warning, and the words of all
            // of them still leave the title.
            if (list.size() > 8) {
                dp.tooManyDates = true;
            } else {
                for (std::size_t i = 1; i < list.size(); ++i) {
                    const LocalDateTime value = *list[i]->token.value;
                    dp.dates.append(timeSource ? combineDateAndTime(value, *timeSource->token.value)
                                               : value);
                }
            }
            // Appended only after the index-based edits above, so it cannot shift them.
            if (weekend)
                dateTokens.append(weekend->token);
            if (!rule && primary->rangeEnd)
                dp.deadlineFallback = primary->rangeEnd->date;
        }

        // 8. Recurrence merge.
        std::optional<LocalDateTime> date = dp.date;
        bool dateNamed = dp.dateNamed;
        bool timeNamed = dp.timeNamed;
        if (rule) {
            if (rule->weekdays && !rule->weekdays->isEmpty()) {
                // A date from the date pass that is today or later stands, even if it falls on
                // another weekday.
                if (!date || date->date < now.date) {
                    const LocalDate day = nextWeekdayOnOrAfter(now.date, rule->weekdays->front() + 1);
                    date = date ? date->onDay(day) : LocalDateTime(day);
                }
                dateNamed = true;
            }
            // Runs after the weekday step so that a stated start day wins; the time of the date
            // found so far is carried over.
            if (rule->startDate) {
                date = date ? combineDateAndTime(LocalDateTime(*rule->startDate), *date)
                            : LocalDateTime(*rule->startDate);
                dateNamed = true;
            }
            // The rule's time only fills a gap: a time named in the date phrase has priority.
            if (rule->timeOfDay && !timeNamed) {
                const LocalDate day = date ? date->date : now.date;
                date = LocalDateTime(day, rule->timeOfDay->hour, rule->timeOfDay->minute, 0);
                timeNamed = true;
            }
            // 9. Duration.
            if (dl.duration)
                rule->endDate = durationEnd(date ? date->date : now.date, dl.duration->first,
                                            dl.duration->second);
        }
        // 10. An end before the start is dropped with its words left in the title.
        bool dropBounds = false;
        if (rule && rule->endDate) {
            // The first day is the rule's start, else the merged date, else today. An end on that
            // same day is kept.
            const LocalDate first = rule->startDate ? *rule->startDate : date ? date->date : now.date;
            if (*rule->endDate < first) {
                rule->endDate.reset();
                dropBounds = true;
            }
        }

        // 11. Tokens.
        out.tokens = std::move(dateTokens);
        // Tokens are grouped by pass, not sorted by position; stripMatchedSpans does its own
        // sorting.
        for (int i = 0; i < rec.tokenCount; ++i)
            out.tokens.append(rec.tokens[std::size_t(i)]);
        for (int i = 0; i < dl.tokenCount; ++i) {
            const NaturalLanguageToken &t = dl.tokens[std::size_t(i)];
            if (!(dropBounds && t.type == NaturalLanguageTokenType::recurrenceBound))
                out.tokens.append(t);
        }
        // Searches the full text, as the cut-off does not apply to priorities: "Pack 2 days before
        // trip p1" still yields high.
        if (const std::optional<PriorityToken> priority = findPriorityToken(text)) {
            out.priority = priority->hint;
            out.tokens.append(priority->token);
        }

        // 12. The cleaned title.
        TitleSpan spans[16];
        // Must live as long as `tokenSpans`, which only views this vector or the array.
        std::vector<TitleSpan> manySpans;
        std::span<const TitleSpan> tokenSpans;
        if (out.tokens.size() <= 16) {
            for (qsizetype i = 0; i < out.tokens.size(); ++i)
                spans[i] = out.tokens[i].span();
            tokenSpans = std::span<const TitleSpan>(spans, std::size_t(out.tokens.size()));
        } else {
            for (const NaturalLanguageToken &t : out.tokens)
                manySpans.push_back(t.span());
            tokenSpans = manySpans;
        }
        out.cleanedTitle = stripMatchedSpans(text, tokenSpans);

        // 13. Deadline and warnings.
        out.date = date;
        out.dateNamed = dateNamed;
        out.timeNamed = timeNamed;
        out.dates = std::move(dp.dates);
        // A deadline stated in the title outranks the end of a date range.
        out.deadline = dl.deadline ? dl.deadline : dp.deadlineFallback;
        out.recurrence = std::move(rule);
        if (cutOff)
            out.warnings.append(NaturalLanguageWarning::relativeOffsetUnsupported);
        if (dp.tooManyDates)
            out.warnings.append(NaturalLanguageWarning::tooManyDates);
        if (rec.repeatNotUnderstood)
            out.warnings.append(NaturalLanguageWarning::repeatNotUnderstood);
    } catch (...) {
        // Never fails: whatever went wrong reads as nothing recognised.
        ParsedTitle plain;
        // Built afresh because `out` may be half filled when an exception arrives.
        plain.rawTitle = text;
        plain.cleanedTitle = text.trimmed();
        return plain;
    }
    return out;
}

} // namespace quick_add
