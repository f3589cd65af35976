/*
 * Gives a task's priority and its recurrence their enum types, each paired with an EnumTraits
 * specialisation that holds the type's name and a table with one entry per enumerator. Nothing
 * here ties an enumerator to the table, so a new one needs its own entry added by hand.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class TaskPriority { none, low, medium, high };
enum class RecurrenceFrequency { daily, weekly, monthly, yearly };
enum class RecurrenceScheduleType { fixed, relative };

template<>
struct EnumTraits<TaskPriority> {
    static constexpr std::string_view kName = "TaskPriority";
    // The array takes its length from the initialisers, four here, so adding an entry needs no
    // count to be changed.
    static constexpr std::array entries = {
        EnumEntry{TaskPriority::none, "none", "none"}, EnumEntry{TaskPriority::low, "low", "low"},
        EnumEntry{TaskPriority::medium, "medium", "medium"},
        EnumEntry{TaskPriority::high, "high", "high"}};
};

template<>
struct EnumTraits<RecurrenceFrequency> {
    static constexpr std::string_view kName = "RecurrenceFrequency";
    static constexpr std::array entries = {
        EnumEntry{RecurrenceFrequency::daily, "daily", "daily"},
        EnumEntry{RecurrenceFrequency::weekly, "weekly", "weekly"},
        EnumEntry{RecurrenceFrequency::monthly, "monthly", "monthly"},
        EnumEntry{RecurrenceFrequency::yearly, "yearly", "yearly"}};
};

template<>
struct EnumTraits<RecurrenceScheduleType> {
    static constexpr std::string_view kName = "RecurrenceScheduleType";
    static constexpr std::array entries = {
        EnumEntry{RecurrenceScheduleType::fixed, "fixed", "fixed"},
        EnumEntry{RecurrenceScheduleType::relative, "relative", "relative"}};
};

} // namespace models
