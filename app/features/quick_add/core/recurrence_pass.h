#pragma once
// The first phrase pass of title parsing: at most one repeat rule ("every 2 weeks on mon and
// thu", "every last friday", "quarterly", a misspelt "weekyl"), its tokens, and a warning when a
// repeat word is present but no rule could be read. Also the request a parsed rule becomes.

#include "app/features/quick_add/core/parsed_title.h"
#include "app/features/quick_add/core/word_scan.h"
#include "app/models/task.h"
#include "app/models/task_changes.h"

#include <array>

namespace quick_add {

struct RecurrencePassResult {
    std::optional<ParsedRecurrence> recurrence;
    std::array<NaturalLanguageToken, 2> tokens{}; // type recurrence, no value
    int tokenCount = 0;
    bool repeatNotUnderstood = false;
    // A rule recognised that cannot be expressed: no date is read inside it.
    std::optional<TitleSpan> unsupported;
};

[[nodiscard]] RecurrencePassResult recurrencePass(const WordScan &title, const LocalDateTime &now,
                                                  const NaturalLanguageOptions &options);

// The request the server takes, or none when the rule cannot be expressed.
[[nodiscard]] std::optional<models::SetRecurrenceRequest> toRequest(const ParsedRecurrence &rule);

// The ordinal-th such weekday (0 = Monday; ordinal 1..5 or -1 for the last) of this month or
// one of the 12 after it, the first on or after today's date.
[[nodiscard]] std::optional<LocalDate> nthWeekdayOfMonthOnOrAfter(const LocalDateTime &now,
                                                                  int ordinal, int weekday);

// Optimal-string-alignment distance of two short lower-case words.
[[nodiscard]] int osaDistance(QStringView a, QStringView b);

} // namespace quick_add
