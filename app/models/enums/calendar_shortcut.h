/*
 * Defines the calendar's shortcuts and, for each, a printed name, a key label and a description.
 * The table serves the generic lookups, while the two switches supply the display text, so a new
 * shortcut needs an entry in all three.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class CalendarShortcut {
    previousPeriod, nextPeriod, today, dayView, multiDayView, monthView, yearView
};

template<>
struct EnumTraits<CalendarShortcut> {
    static constexpr std::string_view kName = "CalendarShortcut";
    // Keep the declaration order: enumAt(2) gives today because it is the third row here and the
    // third enumerator.
    static constexpr std::array entries = {
        EnumEntry{CalendarShortcut::previousPeriod, "previousPeriod", ""},
        EnumEntry{CalendarShortcut::nextPeriod, "nextPeriod", ""},
        EnumEntry{CalendarShortcut::today, "today", ""},
        EnumEntry{CalendarShortcut::dayView, "dayView", ""},
        EnumEntry{CalendarShortcut::multiDayView, "multiDayView", ""},
        EnumEntry{CalendarShortcut::monthView, "monthView", ""},
        EnumEntry{CalendarShortcut::yearView, "yearView", ""}};
};

// The key a calendar shortcut answers to, as its cap shows it, and what it does.
[[nodiscard]] inline QString calendarShortcutKeyLabel(CalendarShortcut shortcut)
{
    // There is no default case, so compilers that check enum switches can warn when a shortcut is
    // left out.
    switch (shortcut) {
    case CalendarShortcut::previousPeriod:
        // The arrows are not ASCII, so the compiler has to read this source as UTF-8 for the label
        // to come out right.
        return QStringLiteral("←");
    case CalendarShortcut::nextPeriod:
        return QStringLiteral("→");
    case CalendarShortcut::today:
        return QStringLiteral("T");
    case CalendarShortcut::dayView:
        return QStringLiteral("D");
    case CalendarShortcut::multiDayView:
        return QStringLiteral("W");
    case CalendarShortcut::monthView:
        return QStringLiteral("M");
    case CalendarShortcut::yearView:
        return QStringLiteral("Y");
    }
    // Reached just for a number cast to the enum that matches no enumerator; the label is then a
    // null QString.
    return {};
}

// These texts are fixed English and do not pass through a translation call.
[[nodiscard]] inline QString calendarShortcutDescription(CalendarShortcut shortcut)
{
    switch (shortcut) {
    case CalendarShortcut::previousPeriod:
        return QStringLiteral("Previous period");
    case CalendarShortcut::nextPeriod:
        return QStringLiteral("Next period");
    case CalendarShortcut::today:
        return QStringLiteral("Go to today");
    case CalendarShortcut::dayView:
        return QStringLiteral("Day view");
    case CalendarShortcut::multiDayView:
        return QStringLiteral("Multi-day view");
    case CalendarShortcut::monthView:
        return QStringLiteral("Month view");
    case CalendarShortcut::yearView:
        return QStringLiteral("Year view");
    }
    return {};
}

} // namespace models
