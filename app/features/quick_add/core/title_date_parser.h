#pragma once
// The one way every title pass reads dates: our casual date parser with three phrase parsers of
// the application's own placed before its own (the day after tomorrow; "tom 5pm"; end of the
// day, week, month or year) and, for month-first users, a refiner that still reads dotted dates
// day first. One parser is kept per day-first setting. Also how one result becomes a date
// candidate of the date pass, the weekend phrase, and the number words the passes share.

#include "app/features/quick_add/core/casual_date_parser.h"
#include "app/features/quick_add/core/natural_language_options.h"
#include "app/features/quick_add/core/parsed_title.h"

#include <optional>

namespace quick_add {

// "a"/"an" 1, a decimal integer, one..twelve; nothing for anything else.
[[nodiscard]] std::optional<int> readNumberWord(QStringView word);

// The results in [begin, end) of the scanned text, in text order (indexes count from begin).
// Never throws: a failure gives no results.
void parseTitleDates(const WordScan &scan, int begin, int end, const LocalDateTime &now,
                     const NaturalLanguageOptions &options, DateResults &out);
// The same over a whole text of its own.
[[nodiscard]] DateResults parseTitleDates(QStringView text, const LocalDateTime &now,
                                          const NaturalLanguageOptions &options);

// `impliedFutureDate`: completes a parsed value toward the future from the reference day.
[[nodiscard]] LocalDateTime impliedFutureDate(const DateComponents &components,
                                              const LocalDateTime &value, LocalDate referenceDay,
                                              bool preferFuture = true);

// One date phrase found in the title, as the date pass reads it.
struct DateCandidate {
    NaturalLanguageToken token;
    bool isExplicit = false;
    std::optional<LocalDateTime> rangeEnd;
};

// `readDateCandidate`: the result whose clamped span in the scanned title is [start, end).
[[nodiscard]] DateCandidate readDateCandidate(const WordScan &title, const DateResult &result,
                                              int start, int end, const LocalDateTime &now,
                                              const NaturalLanguageOptions &options,
                                              bool hasRecurrence);

// `weekendPhrase`: the first "weekend" (after an optional this or next) as a date token.
[[nodiscard]] std::optional<NaturalLanguageToken> weekendPhrase(const WordScan &title,
                                                                const LocalDateTime &now);

// The week phrases "in N weeks" and "next week" at the start of [start, end); N, or none.
[[nodiscard]] std::optional<int> weekPhraseCount(const WordScan &title, int start, int end);

} // namespace quick_add
