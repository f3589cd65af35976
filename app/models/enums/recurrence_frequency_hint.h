/*
 * Holds four frequencies with their text names and converts each to the RecurrenceFrequency at the
 * same position.
 */
#pragma once

#include "app/models/enum_traits.h"
#include "app/models/enums/recurrence_frequency.h"

namespace models {

// Frequency read from a typed title; maps to RecurrenceFrequency by position.
enum class RecurrenceFrequencyHint { daily, weekly, monthly, yearly };

template<>
struct EnumTraits<RecurrenceFrequencyHint> {
    static constexpr std::string_view kName = "RecurrenceFrequencyHint";
    static constexpr std::array entries = {
        EnumEntry{RecurrenceFrequencyHint::daily, "daily", ""},
        EnumEntry{RecurrenceFrequencyHint::weekly, "weekly", ""},
        EnumEntry{RecurrenceFrequencyHint::monthly, "monthly", ""},
        EnumEntry{RecurrenceFrequencyHint::yearly, "yearly", ""}};
};

// Weekly is position 1 in both enums, so it yields weekly. The result of the lookup is
// dereferenced unchecked, so each position here must also exist in RecurrenceFrequency.
[[nodiscard]] constexpr RecurrenceFrequency recurrenceFrequencyOf(RecurrenceFrequencyHint hint)
{
    return *enumAt<RecurrenceFrequency>(enumPosition(hint));
}

} // namespace models
