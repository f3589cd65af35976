#pragma once
// The second phrase pass of title parsing: a deadline ("due by friday") and, when a repeat rule
// was read, its first day ("starting march 3"), its last day ("until june 30") or its length
// ("for 3 weeks"). Each is a keyword and a date read together as one token.

#include "app/features/quick_add/core/parsed_title.h"
#include "app/features/quick_add/core/word_scan.h"

#include <array>
#include <span>

namespace quick_add {

struct DeadlinePassResult {
    std::optional<LocalDate> deadline;
    std::optional<LocalDate> recurrenceEnd;
    std::optional<LocalDate> recurrenceStart;
    std::optional<std::pair<int, Word>> duration; // a count and day, week, month or year
    std::array<NaturalLanguageToken, 3> tokens{}; // start, until or duration, deadline
    int tokenCount = 0;
};

[[nodiscard]] DeadlinePassResult deadlinePass(const WordScan &title, const LocalDateTime &now,
                                              const NaturalLanguageOptions &options,
                                              const ParsedRecurrence *recurrence,
                                              std::optional<int> cutOff,
                                              std::span<const TitleSpan> recurrenceSpans);

// The 24 characters after a keyword hold a digit or a word that may begin a date.
[[nodiscard]] bool passesKeywordPreCheck(QStringView text, int from);

} // namespace quick_add
