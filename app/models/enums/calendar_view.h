/*
 * Lists the calendar's four view choices and pairs each with a name text.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Private to the calendar's view switch.
enum class CalendarView { day, multiDay, month, year };

template<>
struct EnumTraits<CalendarView> {
    // This text starts with an underscore that the C++ type name lacks, so the two spellings
    // differ.
    static constexpr std::string_view kName = "_CalendarView";
    static constexpr std::array entries = {
        EnumEntry{CalendarView::day, "day", ""},
        EnumEntry{CalendarView::multiDay, "multiDay", ""},
        EnumEntry{CalendarView::month, "month", ""},
        EnumEntry{CalendarView::year, "year", ""}};
};

} // namespace models
