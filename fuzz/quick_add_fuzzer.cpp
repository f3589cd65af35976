// Arbitrary bytes as a typed task title. The first byte picks the options and the clock; the
// parse must never crash or trip a sanitizer, every token must lie inside the text, a range must
// not end before its start nor a deadline read from one fall before the due day, and the merge
// into the chips and the request build must take whatever the parse gives.
#include "app/features/quick_add/core/capture_rules.h"
#include "app/features/quick_add/core/task_request_build.h"
#include "app/features/quick_add/core/title_date_parser.h"
#include "app/features/quick_add/core/title_parsing.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace quick_add;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0 || size > 4096)
        return 0;
    const std::uint8_t pick = data[0];
    const QString title = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    NaturalLanguageOptions options;
    options.dayFirst = (pick & 1) != 0;
    options.weekEndsOn = 5 + (pick >> 1) % 3;
    // Ordinary days, the last minute of a year and a leap day.
    static const LocalDateTime kNows[] = {
        LocalDateTime(LocalDate(2026, 3, 11), 10, 15), LocalDateTime(LocalDate(2026, 12, 31), 23, 59),
        LocalDateTime(LocalDate(2028, 2, 29), 0, 1), LocalDateTime(LocalDate(2026, 3, 29), 2, 30)};
    const LocalDateTime now = kNows[(pick >> 3) % 4];

    const ParsedTitle parse = parseTaskTitle(title, options, now);
    for (const NaturalLanguageToken &t : parse.tokens)
        if (t.start < 0 || t.start > t.end || t.end > title.size())
            std::abort();
    if (parse.rawTitle != title)
        std::abort();
    if (parse.date && !parse.date->date.isValid())
        std::abort();
    for (const LocalDateTime &d : parse.dates)
        if (!d.date.isValid())
            std::abort();

    const WordScan scan(title);
    DateResults results;
    parseTitleDates(scan, 0, int(title.size()), now, options, results);
    for (const DateResult &result : results) {
        if (!result.end)
            continue;
        const int start = std::clamp(result.index, 0, int(title.size()));
        const int end = std::clamp(start + result.length, 0, int(title.size()));
        const DateCandidate range = readDateCandidate(scan, result, start, end, now, options, false);
        if (range.rangeEnd && range.rangeEnd->date < range.token.value->date)
            std::abort();
    }
    // Without a deadline phrase the deadline is the end of the day's range.
    bool deadlinePhrase = false;
    for (const NaturalLanguageToken &t : parse.tokens)
        deadlinePhrase = deadlinePhrase || t.type == NaturalLanguageTokenType::deadline;
    if (parse.deadline && !deadlinePhrase && (!parse.date || *parse.deadline < parse.date->date))
        std::abort();

    const ComposerChips chips = applyParsedTitle(parse, ComposerChips{}, {}, now);
    TaskValues values = taskValuesOf(title, parse, chips);
    values.dismissed = TokenTypeSet{models::NaturalLanguageTokenType(pick % 6)};
    (void)buildTaskRequests(values, {}, {});
    return 0;
}
