/*
 * Names four repeat frequencies from daily to yearly.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// RecurrenceFrequencyHint is converted to this enum by position, so a change of order here must be
// made there too.
enum class RecurrenceFrequency { daily, weekly, monthly, yearly };

template<>
struct EnumTraits<RecurrenceFrequency> {
    static constexpr std::string_view kName = "RecurrenceFrequency";
    static constexpr std::array entries = {
        EnumEntry{RecurrenceFrequency::daily, "daily", "daily"},
        EnumEntry{RecurrenceFrequency::weekly, "weekly", "weekly"},
        EnumEntry{RecurrenceFrequency::monthly, "monthly", "monthly"},
        EnumEntry{RecurrenceFrequency::yearly, "yearly", "yearly"}};
};

} // namespace models
