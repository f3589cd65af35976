/*
 * Defines four deadline urgency levels, including one for no urgency at all.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// none shifts the rest: normal is 1 here but 0 in DeadlineDisplayUrgency, so a numeric cast
// between them changes the meaning.
enum class DeadlineUrgency { none, normal, approaching, past };

template<>
struct EnumTraits<DeadlineUrgency> {
    static constexpr std::string_view kName = "DeadlineUrgency";
    static constexpr std::array entries = {
        EnumEntry{DeadlineUrgency::none, "none", ""},
        EnumEntry{DeadlineUrgency::normal, "normal", ""},
        EnumEntry{DeadlineUrgency::approaching, "approaching", ""},
        EnumEntry{DeadlineUrgency::past, "past", ""}};
};

} // namespace models
