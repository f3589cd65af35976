/*
 * Names two schedule types, fixed and relative; each entry carries its name twice, so a rename
 * touches both strings.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class RecurrenceScheduleType { fixed, relative };

template<>
struct EnumTraits<RecurrenceScheduleType> {
    static constexpr std::string_view kName = "RecurrenceScheduleType";
    static constexpr std::array entries = {
        EnumEntry{RecurrenceScheduleType::fixed, "fixed", "fixed"},
        EnumEntry{RecurrenceScheduleType::relative, "relative", "relative"}};
};

} // namespace models
