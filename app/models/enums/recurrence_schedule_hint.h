#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The only schedule the title parser produces.
enum class RecurrenceScheduleHint { fixed };

template<>
struct EnumTraits<RecurrenceScheduleHint> {
    static constexpr std::string_view kName = "RecurrenceScheduleHint";
    static constexpr std::array entries = {
        EnumEntry{RecurrenceScheduleHint::fixed, "fixed", ""}};
};

} // namespace models
