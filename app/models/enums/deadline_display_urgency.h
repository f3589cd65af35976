/*
 * Defines three urgency levels for the deadline display and their name texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Private to the task detail's deadline display.
enum class DeadlineDisplayUrgency { normal, approaching, past };

template<>
struct EnumTraits<DeadlineDisplayUrgency> {
    // The text is not the C++ type name; it differs from the name text of DeadlineUrgency only by
    // the underscore.
    static constexpr std::string_view kName = "_DeadlineUrgency";
    static constexpr std::array entries = {
        EnumEntry{DeadlineDisplayUrgency::normal, "normal", ""},
        EnumEntry{DeadlineDisplayUrgency::approaching, "approaching", ""},
        EnumEntry{DeadlineDisplayUrgency::past, "past", ""}};
};

} // namespace models
