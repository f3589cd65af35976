#pragma once
// `parseTaskTitle`: one typed task title into what it names (a date and time, several days, a
// deadline, a repeat rule, a priority) and the title without those phrases. A pure function of
// the text, the options and the current local time; it never throws and runs in time bounded by
// the length of the text.

#include "app/features/quick_add/core/parsed_title.h"
#include "app/features/quick_add/core/word_scan.h"

#include <span>

namespace quick_add {

[[nodiscard]] ParsedTitle parseTaskTitle(const QString &text, const NaturalLanguageOptions &options,
                                         const LocalDateTime &now);

// The text with the spans cut out: touching and overlapping spans merge, a gap of only blanks,
// commas and at most one "at", "@", "on" or "-" between two spans goes with them, runs of white
// space become one space. A title made only of phrases keeps its words.
[[nodiscard]] QString stripMatchedSpans(QStringView text, std::span<const TitleSpan> spans);

// The day of the first with the hour and minute of the second, seconds zero.
[[nodiscard]] LocalDateTime combineDateAndTime(const LocalDateTime &day, const LocalDateTime &time);
[[nodiscard]] inline bool isSameDay(const LocalDateTime &a, const LocalDateTime &b)
{
    return a.date == b.date;
}
[[nodiscard]] inline bool isWeekendDay(const LocalDateTime &t)
{
    return t.date.weekday() >= 6;
}

// The last day of a repeat that runs for `count` units from `from` ("for 3 weeks" from March 3
// ends on March 23). The unit is Word::day, week, month or anything else for a year.
[[nodiscard]] LocalDate durationEnd(LocalDate from, int count, Word unit);

struct PriorityToken {
    PriorityHint hint = PriorityHint::high;
    NaturalLanguageToken token;
};
// "!1".."p3" standing alone at the very start of the title or at its end.
[[nodiscard]] std::optional<PriorityToken> findPriorityToken(QStringView title);

// Where "2 days before" and its like begin: nothing after that is read.
[[nodiscard]] std::optional<int> relativeOffsetCutOff(const WordScan &title);

} // namespace quick_add
