/*
 * Finds dates, times and ranges in a stretch of scanned text, relative to a reference moment.
 * CasualDateParser::parse walks the tokens from left to right and keeps the longest phrase that a
 * configured parser or the built-in Reader finds at each place. Three passes then work on the list
 * in order: taking in a leading "at", "@" or "on", joining a day with a clock time, and joining
 * two phrases into a range. Each pass relies on the one before it. The known bits tell which parts
 * of a value were really read, the rest being filler.
 */
#include "app/features/quick_add/core/casual_date_parser.h"

#include <algorithm>

namespace quick_add {

using toolkit::time::daysInMonth;

// The day is cut to the length of the target month: January 31 plus one month gives the last day
// of February.
LocalDate addMonthsClamped(LocalDate date, int months)
{
    // Months are counted from year 0, with January as 0. January 2026 less one month is 24311,
    // which gives year 2025 and month 12.
    const int index = date.year() * 12 + (date.month() - 1) + months;
    // Integer division rounds toward zero, so a negative index is shifted first to round down.
    // Index -1 gives year -1 and month 12, where a plain division would give year 0 and month 0.
    const int year = index >= 0 ? index / 12 : (index - 11) / 12;
    const int month = index - year * 12 + 1;
    return LocalDate(year, month, std::min(date.day(), daysInMonth(year, month)));
}

LocalDate nextWeekdayOnOrAfter(LocalDate date, int weekday)
{
    // The remainder may be negative in C++, hence the added 7. From a Friday (5) to Monday (1) it
    // is -4, then 3 days ahead; the same weekday gives 0, the date itself.
    return date.addDays(((weekday - date.weekday()) % 7 + 7) % 7);
}

namespace {

DateComponents dateComponents(LocalDate day, std::uint8_t known)
{
    DateComponents c;
    // Noon is filler for a day without a time. The hour bits stay unset, so whoever uses the value
    // has to check them before trusting the hour.
    c.value = LocalDateTime(day, 12, 0, 0);
    c.known = known;
    return c;
}

bool isPartOfDayWord(Word w)
{
    return w == Word::morning || w == Word::afternoon || w == Word::evening || w == Word::night;
}

bool isModifier(Word w)
{
    return w == Word::this_ || w == Word::next || w == Word::last || w == Word::coming
           || w == Word::previous;
}

bool isUnitWord(Word w)
{
    // Relies on the order of the enum: the unit words have to stay together, from minute to years.
    return w >= Word::minute && w <= Word::years;
}

// One found phrase while the parse runs: its tokens, text span and reading.
struct Found {
    // token0 is the first token and token1 the one past the last; start and end are the matching
    // places in the scanned text.
    int token0 = 0;
    int token1 = 0;
    int start = 0;
    int end = 0;
    DatePhrase phrase;
    std::optional<DateComponents> rangeEnd;
};

class Reader final {
public:
    Reader(const DateParseContext &context, bool dayFirst) : m_c(context), m_dayFirst(dayFirst) {}

    // The component's own readers at one token; the longest wins.
    bool readOwn(int i, DatePhrase &best) const
    {
        bool found = false;
        DatePhrase p;
        const auto offer = [&](bool ok) {
            // Only a longer phrase replaces the best, so on a tie the reader offered first wins.
            // With the month first, "5.30 pm" reads as May 30 over three tokens and as 17:30 over
            // four, and the time wins.
            if (ok && (!found || p.tokenEnd > best.tokenEnd)) {
                best = p;
                found = true;
            }
            // Cleared after every offer, because a reader that fails may already have filled some
            // fields.
            p = DatePhrase{};
        };
        const ScanToken &t = tk(i);
        if (t.kind == TokenKind::letters) {
            if (!t.wordStart)
                return false;
            offer(readRelativeDay(i, p));
            offer(readWeekday(i, p));
            offer(readMonthFirst(i, p));
            offer(readTheOrdinal(i, p));
            offer(readInUnits(i, p));
            offer(readRelativePeriod(i, p));
            offer(readThisPartOfDay(i, p));
            offer(readNamedTime(i, p));
        } else if (t.kind == TokenKind::digits) {
            if (!t.wordStart)
                return false;
            offer(readDayFirst(i, p));
            offer(readIso(i, p));
            offer(readNumeric(i, p));
            offer(readClockTime(i, p));
        }
        return found;
    }

    // Makes no check against the range. The tests below answer false outside it, so a reader asks
    // one of them before it looks at a token further on.
    const ScanToken &tk(int i) const { return m_c.scan[i]; }
    bool in(int i) const { return i >= m_c.tokenBegin && i < m_c.tokenEnd; }
    bool word(int i, Word w) const { return in(i) && m_c.scan.isWord(i, w); }
    bool wholeWord(int i) const { return in(i) && m_c.scan.isWholeLetters(i); }
    // White space before token i, inside the range.
    bool sp(int i) const { return in(i) && i > m_c.tokenBegin && m_c.scan.spaceBefore(i); }
    // Token i touches the one before it.
    bool adj(int i) const { return in(i) && i > m_c.tokenBegin && !m_c.scan.spaceBefore(i); }
    bool punct(int i, char16_t c) const { return in(i) && m_c.scan.isPunct(i, c); }
    bool digits(int i, int minLength, int maxLength) const
    {
        if (!in(i))
            return false;
        const ScanToken &t = tk(i);
        return t.kind == TokenKind::digits && t.length() >= minLength && t.length() <= maxLength;
    }
    const LocalDateTime &ref() const { return m_c.reference; }

    // A part-of-day word after a date: "tomorrow evening", "friday in the morning", "at night".
    void readPartOfDayTail(DatePhrase &p) const
    {
        // A clock time or an earlier part of the day already settles this, so a second one is not
        // taken.
        if (p.partOfDay || p.hasTime)
            return;
        int k = p.tokenEnd;
        if (!sp(k))
            return;
        // Only k moves past "in the" or "at". The phrase grows later, once a part-of-day word is
        // found, so "tomorrow at the office" still ends after "tomorrow".
        if (word(k, Word::in) && sp(k + 1) && word(k + 1, Word::the) && sp(k + 2))
            k += 2;
        else if (word(k, Word::at) && sp(k + 1))
            k += 1;
        if (in(k) && m_c.scan.isWord(k, tk(k).word) && isPartOfDayWord(tk(k).word)) {
            p.tokenEnd = k + 1;
            p.partOfDay = true;
        }
    }

private:
    bool readRelativeDay(int i, DatePhrase &p) const
    {
        if (!wholeWord(i))
            return false;
        int offset = 0;
        switch (tk(i).word) {
        case Word::today: break;
        // Marked at once, so "tonight" takes no further part-of-day word after it.
        case Word::tonight: p.partOfDay = true; break;
        case Word::tomorrow:
        case Word::tmr:
        case Word::tmrw: offset = 1; break;
        case Word::yesterday: offset = -1; break;
        default: return false;
        }
        p.tokenEnd = i + 1;
        p.components = dateComponents(ref().date.addDays(offset), kKnownDate);
        p.hasDate = true;
        readPartOfDayTail(p);
        return true;
    }

    bool readWeekday(int i, DatePhrase &p) const
    {
        int k = i;
        Word modifier = Word::none;
        if (wholeWord(i) && isModifier(tk(i).word)) {
            if (!sp(i + 1))
                return false;
            modifier = tk(i).word;
            k = i + 1;
        }
        if (!wholeWord(k))
            return false;
        const Word w = tk(k).word;
        if (w < Word::monday || w > Word::sunday)
            return false;
        const int weekday = weekdayOf(w) + 1; // 1 = Monday
        LocalDate day;
        // "Next" and "last" count from the Monday of the reference week. On Wednesday, March 4,
        // that Monday is March 2, so "next friday" is March 13 and "last friday" February 27. A
        // bare, "this" or "coming" friday is March 6.
        const LocalDate monday = ref().date.addDays(1 - ref().date.weekday());
        if (modifier == Word::next)
            day = monday.addDays(7 + weekday - 1);
        else if (modifier == Word::last || modifier == Word::previous)
            day = monday.addDays(-7 + weekday - 1);
        else
            day = nextWeekdayOnOrAfter(ref().date, weekday);
        p.tokenEnd = k + 1;
        p.components = dateComponents(day, kKnownWeekday);
        p.hasDate = true;
        // A date right after it: "friday, march 6".
        int m = k + 1;
        // The comma joins the phrase only if a date follows it, since tokenEnd moves just in that
        // case.
        const bool comma = punct(m, u',');
        if (comma)
            ++m;
        if (sp(m) || (comma && adj(m))) {
            DatePhrase d;
            if (readMonthFirst(m, d) || readDayFirst(m, d) || readTheOrdinal(m, d)
                || readNumeric(m, d)) {
                // The written date decides the day, even when it falls on another weekday than the
                // one named. The weekday bit stays set next to the new ones.
                p.components.value.date = d.components.value.date;
                p.components.known |= d.components.known;
                p.tokenEnd = d.tokenEnd;
                p.dottedAt = d.dottedAt;
            }
        }
        readPartOfDayTail(p);
        return true;
    }

    // Digits 1..31 with an optional ordinal ending; `after` is the token past it.
    bool readDayNumber(int k, bool needOrdinal, int &day, int &after) const
    {
        if (!digits(k, 1, 2) || !tk(k).wordStart)
            return false;
        day = tk(k).value;
        if (day < 1 || day > 31)
            return false;
        const int o = k + 1;
        // The ending has to touch the number and close the word, as in "5th".
        if (adj(o) && tk(o).kind == TokenKind::letters && tk(o).wordEnd
            && (tk(o).word == Word::st || tk(o).word == Word::nd || tk(o).word == Word::rd
                || tk(o).word == Word::th)) {
            after = o + 1;
            return true;
        }
        // Without an ending the number has to close its word, which keeps the 5 of "5pm" from
        // being read as a day. After "the" an ending is required, so "the 5" is no date.
        if (needOrdinal || !tk(k).wordEnd)
            return false;
        after = k + 1;
        return true;
    }

    // A month name at k (an abbreviation may carry a dot); `after` past it.
    bool readMonthName(int k, int &month, int &after) const
    {
        if (!wholeWord(k))
            return false;
        month = monthOf(tk(k).word);
        // A negative result means that the word names no month.
        if (month < 0)
            return false;
        after = k + 1;
        if (punct(after, u'.') && adj(after))
            ++after;
        return true;
    }

    // ", 2027" or " 2027" after a date.
    void readYear(int k, int &after, int &year) const
    {
        int y = k;
        if (punct(y, u',')) {
            if (!adj(y) && !sp(y))
                return;
            ++y;
        } else if (!sp(y)) {
            return;
        }
        // Four digits outside 1900 to 2199 are left alone; after and year keep their values then,
        // so the date simply goes without a year.
        if (!digits(y, 4, 4) || !tk(y).wordEnd || tk(y).value < 1900 || tk(y).value > 2199)
            return;
        // A number that runs into a colon is not taken as the year.
        if (punct(y + 1, u':') && adj(y + 1))
            return;
        year = tk(y).value;
        after = y + 1;
    }

    bool makeDate(int month, int day, int year, DatePhrase &p) const
    {
        // The year bit is added only for a written year, so a year filled in from the reference
        // can be told apart.
        std::uint8_t known = kKnownDay | kKnownMonth;
        int y = year;
        if (year > 0) {
            known |= kKnownYear;
            // With a written year the day has to exist in it: "feb 29 2027" is refused.
            if (day > daysInMonth(y, month))
                return false;
        } else {
            // Without a year the reference year is used, even if the day has already passed in it.
            y = ref().date.year();
            if (day > daysInMonth(y, month)) {
                if (month != 2 || day != 29)
                    return false;
                // February 29 moves on to the next leap year, from 2026 to 2028. Other impossible
                // days, such as April 31, were refused just above.
                while (daysInMonth(y, 2) < 29)
                    ++y;
            }
        }
        p.components = dateComponents(LocalDate(y, month, day), known);
        p.hasDate = true;
        return true;
    }

    // "march 5", "mar. 5th, 2027".
    bool readMonthFirst(int i, DatePhrase &p) const
    {
        int month = 0;
        int k = 0;
        if (!readMonthName(i, month, k) || !sp(k))
            return false;
        int day = 0;
        int after = 0;
        if (!readDayNumber(k, false, day, after))
            return false;
        return finishMonthDay(month, day, after, p);
    }

    // An optional year after the month and day, then a part-of-day word.
    bool finishMonthDay(int month, int day, int after, DatePhrase &p) const
    {
        int year = 0;
        readYear(after, after, year);
        if (!makeDate(month, day, year, p))
            return false;
        p.tokenEnd = after;
        readPartOfDayTail(p);
        return true;
    }

    // "5 march", "5th of march 2027".
    bool readDayFirst(int i, DatePhrase &p) const
    {
        int day = 0;
        int k = 0;
        if (!readDayNumber(i, false, day, k) || !sp(k))
            return false;
        // Steps over "of" only when white space follows it; a month name has to come next either
        // way.
        if (word(k, Word::of) && sp(k + 1))
            ++k;
        int month = 0;
        int after = 0;
        if (!readMonthName(k, month, after))
            return false;
        return finishMonthDay(month, day, after, p);
    }

    // "the 15th", "the 15th of march".
    bool readTheOrdinal(int i, DatePhrase &p) const
    {
        int day = 0;
        int after = 0;
        if (!word(i, Word::the) || !sp(i + 1) || !readDayNumber(i + 1, true, day, after))
            return false;
        int month = 0;
        int afterMonth = 0;
        // Without a month after "of" the phrase falls back to the bare ordinal and ends right
        // after it.
        if (sp(after) && word(after, Word::of) && sp(after + 1)
            && readMonthName(after + 1, month, afterMonth)) {
            int year = 0;
            readYear(afterMonth, afterMonth, year);
            if (!makeDate(month, day, year, p))
                return false;
            p.tokenEnd = afterMonth;
        } else {
            // The next such day of a month, this one first.
            LocalDate first(ref().date.year(), ref().date.month(), 1);
            bool placed = false;
            // Goes through this month and the next twelve, skipping months that are too short and
            // days already past. On March 20 "the 15th" is April 15; on April 10 "the 31st" is May
            // 31. Today's own number gives today.
            for (int m = 0; m <= 12 && !placed; ++m) {
                const LocalDate month1 = addMonthsClamped(first, m);
                if (day > daysInMonth(month1.year(), month1.month()))
                    continue;
                const LocalDate candidate(month1.year(), month1.month(), day);
                if (candidate < ref().date)
                    continue;
                // Only the day was said, so month and year are not marked as known.
                p.components = dateComponents(candidate, kKnownDay);
                placed = true;
            }
            if (!placed)
                return false;
            p.hasDate = true;
            p.tokenEnd = after;
        }
        readPartOfDayTail(p);
        return true;
    }

    // "HH:MM[:SS]" touching token k; `after` past it.
    bool readClockDigits(int k, int &hour, int &minute, int &second, int &after) const
    {
        if (!digits(k, 1, 2) || !punct(k + 1, u':') || !adj(k + 1) || !digits(k + 2, 2, 2)
            || !adj(k + 2))
            return false;
        hour = tk(k).value;
        minute = tk(k + 2).value;
        // -1 stands for seconds that were not written, which callers keep apart from ":00".
        second = -1;
        after = k + 3;
        if (punct(after, u':') && adj(after) && digits(after + 1, 2, 2) && adj(after + 1)) {
            second = tk(after + 1).value;
            after += 2;
        }
        // The range is checked after the outputs are filled, so they may hold values even when
        // this returns false.
        return hour <= 23 && minute <= 59 && second <= 59;
    }

    // "2026-03-15", "2026/3/15", "2026-03-15T10:30".
    bool readIso(int i, DatePhrase &p) const
    {
        if (!digits(i, 4, 4))
            return false;
        const int s = i + 1;
        if (!(punct(s, u'-') || punct(s, u'/')) || !adj(s))
            return false;
        // Both separators have to be the same: "2026-03/15" is refused.
        const char16_t sep = tk(s).ch;
        if (!digits(i + 2, 1, 2) || !adj(i + 2) || !punct(i + 3, sep) || !adj(i + 3)
            || !digits(i + 4, 1, 2) || !adj(i + 4))
            return false;
        const int year = tk(i).value;
        const int month = tk(i + 2).value;
        const int day = tk(i + 4).value;
        // The month is tested first, so daysInMonth is asked only about a real month.
        if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
            return false;
        p.components = dateComponents(LocalDate(year, month, day), kKnownDate);
        p.hasDate = true;
        p.tokenEnd = i + 5;
        // Text that touches the date has to be a "T" with a valid clock time. Anything else, as in
        // "2026-03-15x", refuses the whole phrase instead of reading its first part.
        if (!tk(i + 4).wordEnd) {
            const int t = i + 5;
            int hour = 0;
            int minute = 0;
            int second = 0;
            int after = 0;
            if (!(adj(t) && tk(t).kind == TokenKind::letters && tk(t).length() == 1
                  && lowerAscii(m_c.scan.text()[tk(t).start].unicode()) == u't'
                  && adj(t + 1) && readClockDigits(t + 1, hour, minute, second, after)
                  && tk(after - 1).wordEnd))
                return false;
            p.components.value.hour = hour;
            p.components.value.minute = minute;
            p.components.value.second = std::max(second, 0);
            p.components.known |= kKnownHour | kKnownMinute | (second >= 0 ? kKnownSecond : 0);
            p.hasTime = true;
            p.tokenEnd = after;
        }
        return true;
    }

    // "3/15", "15.3.2026": month first unless configured day first; "." or "/".
    bool readNumeric(int i, DatePhrase &p) const
    {
        if (!digits(i, 1, 2))
            return false;
        const auto isSeparator = [&](int k) {
            return punct(k, u'/') || punct(k, u'.') || punct(k, u'-');
        };
        // Not the tail of a longer run of numbers ("1.2.3").
        if (isSeparator(i - 1) && adj(i) && in(i - 2) && tk(i - 2).kind == TokenKind::digits
            && adj(i - 1))
            return false;
        const int s = i + 1;
        if (!(punct(s, u'/') || punct(s, u'.')) || !adj(s) || !digits(i + 2, 1, 2) || !adj(i + 2))
            return false;
        const char16_t sep = tk(s).ch;
        int k = i + 3;
        int year = 0;
        // The year needs the same separator and two or four digits; two digits count from 2000, so
        // 26 is 2026. In "1.2.3" the last part is too short for a year, and the check below then
        // refuses the phrase.
        if (punct(k, sep) && adj(k) && (digits(k + 1, 2, 2) || digits(k + 1, 4, 4)) && adj(k + 1)) {
            year = tk(k + 1).value;
            if (tk(k + 1).length() == 2)
                year += 2000;
            k += 2;
        }
        if (!tk(k - 1).wordEnd)
            return false;
        if (isSeparator(k) && adj(k) && in(k + 1) && tk(k + 1).kind == TokenKind::digits && adj(k + 1))
            return false;
        // "2.5 hours" is a length of time.
        if (sp(k) && wholeWord(k) && isUnitWord(tk(k).word))
            return false;
        const int first = tk(i).value;
        const int second = tk(i + 2).value;
        // The configured order is not swapped when it doesn't fit: with the month first, "15/3" is
        // no date.
        const int month = m_dayFirst ? second : first;
        const int day = m_dayFirst ? first : second;
        if (month < 1 || month > 12 || day < 1 || day > 31)
            return false;
        if (!makeDate(month, day, year, p))
            return false;
        p.tokenEnd = k;
        // Notes where a dotted date starts, so that "3.15" can be told from "3/15" in the result.
        if (sep == u'.')
            p.dottedAt = tk(i).start;
        return true;
    }

    // "am", "pm", "a.m.", "p.m." at k; 0 when none, else 1 (am) or 2 (pm); `after` past it.
    int readMeridiem(int k, int &after) const
    {
        if (!in(k) || tk(k).kind != TokenKind::letters)
            return 0;
        const ScanToken &t = tk(k);
        if ((t.word == Word::am || t.word == Word::pm) && t.wordEnd) {
            after = k + 1;
            return t.word == Word::am ? 1 : 2;
        }
        // Reads the dotted form, which the scan splits into single letters and dots. The last dot
        // may be missing, but then the "m" has to end its word.
        if (t.length() == 1 && punct(k + 1, u'.') && adj(k + 1) && adj(k + 2)
            && tk(k + 2).kind == TokenKind::letters && tk(k + 2).length() == 1) {
            const char16_t first = lowerAscii(m_c.scan.text()[t.start].unicode());
            const char16_t m = lowerAscii(m_c.scan.text()[tk(k + 2).start].unicode());
            if ((first != u'a' && first != u'p') || m != u'm')
                return 0;
            after = k + 3;
            if (punct(after, u'.') && adj(after))
                ++after;
            else if (!tk(k + 2).wordEnd)
                return 0;
            return first == u'a' ? 1 : 2;
        }
        return 0;
    }

    // "5pm", "5 pm", "5:30 pm", "5.30pm", "17:00", "17:00:30".
    bool readClockTime(int i, DatePhrase &p) const
    {
        if (!digits(i, 1, 2))
            return false;
        int hour = tk(i).value;
        int minute = -1;
        int second = -1;
        int k = i + 1;
        bool dotted = false;
        int h = 0;
        int after = 0;
        // The hour was already taken from the first token, so h is not used further; the call
        // gives the minutes, the seconds and the end.
        if (readClockDigits(i, h, minute, second, after)) {
            k = after;
        } else if (punct(k, u'.') && adj(k) && digits(k + 1, 2, 2) && adj(k + 1)
                   && tk(k + 1).value <= 59) {
            minute = tk(k + 1).value;
            dotted = true;
            k += 2;
        } else {
            // readClockDigits may have left values behind: for "25:10" it fails with minute 10.
            // They are reset so that the test below sees no minutes.
            minute = -1;
            second = -1;
        }
        int meridiemEnd = 0;
        int meridiem = 0;
        if (adj(k) || sp(k))
            meridiem = readMeridiem(k, meridiemEnd);
        if (meridiem) {
            if (hour < 1 || hour > 12)
                return false;
            // Turns the 12-hour clock into 0 to 23: 12 am gives 0, 12 pm gives 12 and 5 pm gives
            // 17.
            hour = hour % 12 + (meridiem == 2 ? 12 : 0);
            k = meridiemEnd;
        } else {
            // Without am or pm only the colon form is a time. A plain "5" and a dotted "5.30" are
            // both refused here.
            if (minute < 0 || dotted || hour > 23 || !tk(k - 1).wordEnd)
                return false;
        }
        // A phrase ending in the dot of "p.m." is let through, as the word-end test is meant for
        // letters and digits.
        if (tk(k - 1).kind != TokenKind::punct && !tk(k - 1).wordEnd)
            return false;
        // The reference day is only filler. hasDate stays false, so the joining pass can put this
        // time on a day found next to it.
        p.components = dateComponents(ref().date, kKnownHour);
        p.components.value.hour = hour;
        p.components.value.minute = std::max(minute, 0);
        p.components.value.second = std::max(second, 0);
        // "5pm" marks the hour alone, "5:00 pm" the minute as well.
        if (minute >= 0)
            p.components.known |= kKnownMinute;
        if (second >= 0)
            p.components.known |= kKnownSecond;
        p.hasTime = true;
        p.tokenEnd = k;
        return true;
    }

    bool readNamedTime(int i, DatePhrase &p) const
    {
        if (!wholeWord(i) || (tk(i).word != Word::noon && tk(i).word != Word::midnight))
            return false;
        // Midnight is 00:00 of the reference day, that is, its start; a day found next to it takes
        // its place when the two are joined.
        p.components = dateComponents(ref().date, kKnownHour | kKnownMinute);
        p.components.value.hour = tk(i).word == Word::noon ? 12 : 0;
        p.hasTime = true;
        p.tokenEnd = i + 1;
        return true;
    }

    bool readThisPartOfDay(int i, DatePhrase &p) const
    {
        if (!word(i, Word::this_) || !sp(i + 1) || !wholeWord(i + 1)
            || !isPartOfDayWord(tk(i + 1).word))
            return false;
        // Gives today with the part-of-day mark but no hour, as "this evening" names no exact
        // time.
        p.components = dateComponents(ref().date, kKnownDate);
        p.hasDate = true;
        p.partOfDay = true;
        p.tokenEnd = i + 2;
        return true;
    }

    // "in 3 days", "in an hour", "in two weeks".
    bool readInUnits(int i, DatePhrase &p) const
    {
        if (!word(i, Word::in) || !sp(i + 1) || !in(i + 1))
            return false;
        int n = 0;
        const ScanToken &count = tk(i + 1);
        if (count.kind == TokenKind::digits && count.wordStart && count.wordEnd)
            n = count.value;
        else if (wholeWord(i + 1))
            n = numberWordValue(count.word);
        // Zero is refused, and the upper limit keeps the arithmetic below within range; months and
        // years have tighter limits of their own, both 100 years.
        if (n <= 0 || n > 100000 || !sp(i + 2) || !wholeWord(i + 2))
            return false;
        const Word unit = tk(i + 2).word;
        switch (unit) {
        case Word::minute:
        case Word::minutes:
        case Word::min:
        case Word::mins:
        case Word::hour:
        case Word::hours:
        case Word::hr:
        case Word::hrs: {
            const bool hours = unit == Word::hour || unit == Word::hours || unit == Word::hr
                               || unit == Word::hrs;
            // Counts from the exact reference moment, so "in 2 hours" at 23:30 lands on the next
            // day at 01:30. The phrase carries both a day and a time, and the joining pass
            // therefore leaves it alone.
            p.components.value = ref().addSeconds(std::int64_t(n) * (hours ? 3600 : 60));
            p.components.known = kKnownDate | kKnownHour | kKnownMinute;
            p.hasTime = true;
            break;
        }
        case Word::day:
        case Word::days: p.components = dateComponents(ref().date.addDays(n), kKnownDate); break;
        case Word::week:
        case Word::weeks:
            p.components = dateComponents(ref().date.addDays(std::int64_t(n) * 7), kKnownDate);
            break;
        case Word::month:
        case Word::months:
            if (n > 1200)
                return false;
            p.components = dateComponents(addMonthsClamped(ref().date, n), kKnownDate);
            break;
        case Word::year:
        case Word::years:
            if (n > 100)
                return false;
            p.components = dateComponents(addMonthsClamped(ref().date, n * 12), kKnownDate);
            break;
        default: return false;
        }
        p.hasDate = true;
        p.tokenEnd = i + 3;
        return true;
    }

    // "next week", "this month", "last year".
    bool readRelativePeriod(int i, DatePhrase &p) const
    {
        if (!wholeWord(i) || !isModifier(tk(i).word) || !sp(i + 1) || !wholeWord(i + 1))
            return false;
        const Word modifier = tk(i).word;
        // "Next" and "coming" both give one step ahead, "last" and "previous" one step back.
        const int sign = modifier == Word::this_ ? 0
                         : (modifier == Word::last || modifier == Word::previous) ? -1
                                                                                   : 1;
        switch (tk(i + 1).word) {
        case Word::week:
            // "Next week" is the same weekday seven days on. "This week" gives the reference day
            // with no known bits, since it says nothing about which day is meant.
            p.components = dateComponents(ref().date.addDays(7 * sign), sign ? kKnownDate : 0);
            break;
        case Word::month:
            // Only month and year are known; the day is carried over from the reference and cut to
            // the month's length.
            p.components = dateComponents(addMonthsClamped(ref().date, sign),
                                          kKnownMonth | kKnownYear);
            break;
        case Word::year:
            p.components = dateComponents(addMonthsClamped(ref().date, 12 * sign), kKnownYear);
            break;
        default: return false;
        }
        p.hasDate = true;
        p.tokenEnd = i + 2;
        return true;
    }

    const DateParseContext &m_c;
    bool m_dayFirst;
};

} // namespace

void CasualDateParser::parse(const WordScan &scan, int begin, int end,
                             const LocalDateTime &reference, DateResults &out) const
{
    out.clear();
    DateParseContext context{scan, begin, end, scan.tokenAtOrAfter(begin), 0, reference};
    int tokenEnd = context.tokenBegin;
    // A token that reaches past the end is left out, so no phrase can run beyond the range.
    while (tokenEnd < scan.size() && scan[tokenEnd].end <= end)
        ++tokenEnd;
    // Set before anything is read, because the Reader keeps a reference to the context and checks
    // every token against this limit.
    context.tokenEnd = tokenEnd;
    const Reader reader(context, m_config.slashDayFirst);

    // Small titles find a handful of phrases; the buffer is reused by the thread.
    thread_local std::vector<Found> found;
    // The buffer still holds the phrases of the last call on this thread. A configured parser must
    // not call parse again on the same thread, as that would clear the list while it is being
    // filled.
    found.clear();
    for (int i = context.tokenBegin; i < context.tokenEnd;) {
        DatePhrase best;
        bool have = false;
        for (const DatePhraseParser *own : m_config.ownParsers) {
            DatePhrase p;
            // Needs a strictly longer phrase to replace the best one, so ties go to the parser
            // configured earlier, and to a configured parser over the built-in reader.
            if (own->read(context, i, p) && (!have || p.tokenEnd > best.tokenEnd)) {
                best = p;
                have = true;
            }
        }
        DatePhrase p;
        if (reader.readOwn(i, p) && (!have || p.tokenEnd > best.tokenEnd)) {
            best = p;
            have = true;
        }
        // A phrase that doesn't move past its first token is ignored, or the loop would stay at
        // the same place forever.
        if (!have || best.tokenEnd <= i) {
            ++i;
            continue;
        }
        // Gives phrases from configured parsers and readers without a tail of their own the same
        // ending, as in "2026-03-15 in the evening".
        if (best.hasDate && !best.hasTime && !best.partOfDay)
            reader.readPartOfDayTail(best);
        Found f;
        f.token0 = i;
        f.token1 = best.tokenEnd;
        f.start = scan[i].start;
        f.end = scan[best.tokenEnd - 1].end;
        f.phrase = best;
        found.push_back(f);
        // Goes on behind the phrase, so found phrases are in text order and never overlap.
        i = best.tokenEnd;
    }

    // "at" or "@" before a time, "on" before a day.
    int previousEnd = context.tokenBegin;
    // This has to come before the joining pass. In "friday at 5pm" the "at" becomes part of the
    // time, which leaves nothing between the two phrases; otherwise the word would keep them
    // apart.
    for (Found &f : found) {
        const int b = f.token0 - 1;
        // The word before must not belong to the previous phrase or lie before the range.
        if (b >= previousEnd) {
            const bool time = f.phrase.hasTime && !f.phrase.hasDate;
            const bool takes = time ? ((reader.word(b, Word::at) && reader.sp(f.token0))
                                       || reader.punct(b, u'@'))
                                    : (f.phrase.hasDate && reader.word(b, Word::on)
                                       && reader.sp(f.token0));
            if (takes) {
                f.token0 = b;
                f.start = scan[b].start;
            }
        }
        previousEnd = f.token1;
    }

    // Only commas between two found phrases.
    const auto joinedByCommas = [&](const Found &a, const Found &b) {
        // Also true when nothing lies between the phrases, as in "friday 5pm".
        for (int t = a.token1; t < b.token0; ++t)
            if (!reader.punct(t, u','))
                return false;
        return true;
    };
    // A day and a clock time next to each other become one phrase.
    std::size_t w = 0;
    // Packs the list in place: w never passes r, so no unread phrase is overwritten, and the
    // resize afterwards cuts off the leftovers.
    for (std::size_t r = 0; r < found.size(); ++r) {
        if (w > 0) {
            Found &a = found[w - 1];
            const Found &b = found[r];
            // Each side has to be purely a day or purely a time. A joined phrase has both, so it
            // can't take in another time.
            const bool dateThenTime = a.phrase.hasDate && !a.phrase.hasTime && b.phrase.hasTime
                                      && !b.phrase.hasDate;
            const bool timeThenDate = a.phrase.hasTime && !a.phrase.hasDate && b.phrase.hasDate
                                      && !b.phrase.hasTime;
            if ((dateThenTime || timeThenDate) && joinedByCommas(a, b)) {
                const DatePhrase &day = dateThenTime ? a.phrase : b.phrase;
                const DatePhrase &clock = dateThenTime ? b.phrase : a.phrase;
                // Starts from the day and takes over only the clock's hour, minute and second with
                // their bits; the clock's filler date is dropped.
                DatePhrase merged = day;
                merged.components.value.hour = clock.components.value.hour;
                merged.components.value.minute = clock.components.value.minute;
                merged.components.value.second = clock.components.value.second;
                merged.components.known |= clock.components.known
                                            & (kKnownHour | kKnownMinute | kKnownSecond);
                merged.hasTime = true;
                merged.partOfDay = day.partOfDay;
                a.phrase = merged;
                a.token1 = b.token1;
                a.end = b.end;
                continue;
            }
        }
        found[w++] = found[r];
    }
    found.resize(w);

    // Ranges: "mon to fri", "march 3 - march 5", "3pm - 5pm".
    w = 0;
    // Runs on the joined phrases, so each end of "march 3 5pm to march 4 6pm" already has its day
    // and time.
    for (std::size_t r = 0; r < found.size(); ++r) {
        // A range isn't extended: in "mon to wed to fri" the last day stays a phrase of its own.
        if (w > 0 && !found[w - 1].rangeEnd) {
            Found &a = found[w - 1];
            const Found &b = found[r];
            bool joined = false;
            // Exactly one token may stand between the two ends, and it has to be one of the
            // joining words or dashes.
            if (b.token0 == a.token1 + 1) {
                const int t = a.token1;
                joined = reader.word(t, Word::to) || reader.word(t, Word::through)
                         || reader.word(t, Word::thru) || reader.punct(t, u'-')
                         || (reader.in(t) && scan[t].ch == u'\u2013');
            }
            const bool bothDays = a.phrase.hasDate && b.phrase.hasDate;
            // A bare time may end a range that starts with a time, with or without a day.
            const bool clockEnd = a.phrase.hasTime && b.phrase.hasTime && !b.phrase.hasDate;
            if (joined && (bothDays || clockEnd)) {
                DateComponents last = b.phrase.components;
                if (!b.phrase.hasDate) {
                    // In "friday 3pm - 5pm" the end borrows Friday from the start. Its date bits
                    // are cleared, because no day was written for the end itself.
                    last.value.date = a.phrase.components.value.date;
                    last.known &= ~(kKnownDay | kKnownMonth | kKnownYear | kKnownWeekday);
                }
                a.rangeEnd = last;
                a.token1 = b.token1;
                a.end = b.end;
                continue;
            }
        }
        found[w++] = found[r];
    }
    found.resize(w);

    out.reserve(found.size());
    for (const Found &f : found) {
        DateResult result;
        // Places in the result count from begin, not from the start of the scanned text.
        result.index = f.start - begin;
        result.length = f.end - f.start;
        result.start = f.phrase.components;
        result.end = f.rangeEnd;
        // -1 means no dotted date and has to stay -1, so it is not shifted by begin.
        result.dottedAt = f.phrase.dottedAt >= 0 ? f.phrase.dottedAt - begin : -1;
        out.push_back(result);
    }
    // The refiners run in their configured order, each on the list as the one before left it.
    for (const DateResultRefiner *refiner : m_config.ownRefiners)
        refiner->refine(context, out);
}

} // namespace quick_add
