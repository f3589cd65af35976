/*
 * Defines four calendar view modes and their name texts, listed in enumerator order.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Calendar views; picked by position.
enum class CalendarViewMode { day, timeline, month, year };

template<>
struct EnumTraits<CalendarViewMode> {
    static constexpr std::string_view kName = "CalendarViewMode";
    // Positions count from zero: timeline is 1 and year is 3. Inserting a mode earlier shifts
    // those after it.
    static constexpr std::array entries = {
        EnumEntry{CalendarViewMode::day, "day", ""},
        EnumEntry{CalendarViewMode::timeline, "timeline", ""},
        EnumEntry{CalendarViewMode::month, "month", ""},
        EnumEntry{CalendarViewMode::year, "year", ""}};
};

} // namespace models
