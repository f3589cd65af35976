#pragma once
// What title parsing reads out of one typed task title, and the pieces it is made of.

#include "app/features/quick_add/core/natural_language_options.h"
#include "app/models/enums/natural_language_token_type.h"
#include "app/models/enums/natural_language_warning.h"
#include "app/models/enums/priority_hint.h"
#include "app/models/enums/recurrence_frequency_hint.h"
#include "app/models/enums/recurrence_schedule_hint.h"
#include "toolkit/time/local_date_time.h"

#include <QList>
#include <QString>

#include <optional>

namespace quick_add {

using models::NaturalLanguageTokenType;
using models::NaturalLanguageWarning;
using models::PriorityHint;
using models::RecurrenceFrequencyHint;
using models::RecurrenceScheduleHint;
using toolkit::time::LocalDate;
using toolkit::time::LocalDateTime;

// A start inclusive and an end exclusive offset into the typed text (UTF-16 code units).
struct TitleSpan {
    int start = 0;
    int end = 0;
    friend constexpr bool operator==(const TitleSpan &, const TitleSpan &) = default;
};

// One recognised phrase of the title.
struct NaturalLanguageToken {
    int start = 0;
    int end = 0;
    NaturalLanguageTokenType type = NaturalLanguageTokenType::date;
    std::optional<LocalDateTime> value; // what a date token stands for
    bool hasTime = false;               // a date token's phrase named a time

    [[nodiscard]] TitleSpan span() const { return {start, end}; }
    friend bool operator==(const NaturalLanguageToken &, const NaturalLanguageToken &) = default;
};

struct ParsedRecurrence {
    RecurrenceFrequencyHint frequency = RecurrenceFrequencyHint::daily;
    int interval = 1;
    std::optional<QList<int>> weekdays; // 0 = Monday ... 6 = Sunday
    std::optional<int> monthDay;
    std::optional<int> monthWeek; // 1..5, or -1 for the last
    RecurrenceScheduleHint scheduleType = RecurrenceScheduleHint::fixed;
    std::optional<LocalDate> endDate;
    std::optional<LocalDate> startDate;
    std::optional<TimeOfDay> timeOfDay;
    std::optional<QString> phrase;

    friend bool operator==(const ParsedRecurrence &, const ParsedRecurrence &) = default;
};

struct ParsedTitle {
    QString rawTitle;
    QString cleanedTitle;
    // While `timeNamed` is false only its calendar date means anything.
    std::optional<LocalDateTime> date;
    bool dateNamed = false;
    bool timeNamed = false;
    std::optional<LocalDate> deadline;
    // The further days of a list of days ("mon, wed and fri"), each with the shared time.
    QList<LocalDateTime> dates;
    std::optional<ParsedRecurrence> recurrence;
    std::optional<PriorityHint> priority;
    // Date tokens, then recurrence tokens, then start/until/duration/deadline, then priority.
    QList<NaturalLanguageToken> tokens;
    QList<NaturalLanguageWarning> warnings;

    friend bool operator==(const ParsedTitle &, const ParsedTitle &) = default;
};

} // namespace quick_add
