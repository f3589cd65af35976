#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class CalendarShortcut {
    previousPeriod, nextPeriod, today, dayView, multiDayView, monthView, yearView
};

template<>
struct EnumTraits<CalendarShortcut> {
    static constexpr std::string_view kName = "CalendarShortcut";
    static constexpr std::array entries = {
        EnumEntry{CalendarShortcut::previousPeriod, "previousPeriod", ""},
        EnumEntry{CalendarShortcut::nextPeriod, "nextPeriod", ""},
        EnumEntry{CalendarShortcut::today, "today", ""},
        EnumEntry{CalendarShortcut::dayView, "dayView", ""},
        EnumEntry{CalendarShortcut::multiDayView, "multiDayView", ""},
        EnumEntry{CalendarShortcut::monthView, "monthView", ""},
        EnumEntry{CalendarShortcut::yearView, "yearView", ""}};
};

} // namespace models
