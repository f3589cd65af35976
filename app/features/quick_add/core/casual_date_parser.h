#pragma once
// Our casual-English date parser: reads dates, times, relative days and ranges out of free text
// over a word scan, without regular expressions. Phrase parsers given by the caller run before
// its own at every position (the longest reading wins, the earlier parser on a tie); refiners
// given by the caller run after its own merging of dates with times and of ranges.
//
// It reads: today, tonight, tomorrow, tmr, tmrw, yesterday; weekdays full and short, alone or
// after this, next, last, coming (next = the following Monday-to-Sunday week, last = the one
// before); month names with a day in either order, with ordinals, "of" and an optional year;
// "the 15th"; ISO dates; numeric dates with "/" or "." in the configured order; clock times
// (5pm, 5:30 pm, 17:00, noon, midnight); part-of-day words after a date ("tomorrow evening");
// "in N minutes/hours/days/weeks/months/years" with digits or number words; this, next or last
// week, month and year; ranges joined by to, through, thru or "-". A relative day knows its day,
// month and year; a weekday only its weekday; a time its hour (and its minute when written); a
// part-of-day word leaves the hour implied; an implied time is 12:00. A phrase includes a
// directly preceding "at" or "@" before a time and "on" before a day.

#include "app/features/quick_add/core/date_components.h"
#include "app/features/quick_add/core/word_scan.h"

namespace quick_add {

// What a parse sees: a range of one word scan and the reference time.
struct DateParseContext {
    const WordScan &scan;
    int begin = 0;    // offsets of the parsed text inside the scanned one
    int end = 0;
    int tokenBegin = 0; // the tokens inside [begin, end)
    int tokenEnd = 0;
    LocalDateTime reference;
};

// One reading at a token: the tokens it takes and its components.
struct DatePhrase {
    int tokenEnd = 0; // past the last token read
    DateComponents components;
    bool hasDate = false; // names a day in some way
    bool hasTime = false; // names a clock time
    bool partOfDay = false; // a part-of-day word, hour left implied
    int dottedAt = -1;      // text offset of a dotted numeric date
};

class DatePhraseParser {
public:
    virtual ~DatePhraseParser() = default;
    // Reads a phrase starting at token `token`; false when nothing is read there.
    virtual bool read(const DateParseContext &context, int token, DatePhrase &out) const = 0;
};

class DateResultRefiner {
public:
    virtual ~DateResultRefiner() = default;
    virtual void refine(const DateParseContext &context, DateResults &results) const = 0;
};

struct CasualDateParserConfig {
    bool slashDayFirst = false; // "5/3" is 5 March
    std::vector<const DatePhraseParser *> ownParsers; // tried first, in order
    std::vector<const DateResultRefiner *> ownRefiners; // run last, in order
};

class CasualDateParser final {
public:
    explicit CasualDateParser(CasualDateParserConfig config) : m_config(std::move(config)) {}

    // The results in the text range [begin, end) of the scan, in text order; their indexes
    // count from `begin`.
    void parse(const WordScan &scan, int begin, int end, const LocalDateTime &reference,
               DateResults &out) const;

private:
    CasualDateParserConfig m_config;
};

// Calendar helpers the parsers share.
[[nodiscard]] LocalDate addMonthsClamped(LocalDate date, int months);
// The date of t plus ((weekday - weekday of t) mod 7) days; weekday 1 = Monday ... 7 = Sunday.
[[nodiscard]] LocalDate nextWeekdayOnOrAfter(LocalDate date, int weekday);

} // namespace quick_add
