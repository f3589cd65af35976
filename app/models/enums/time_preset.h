/*
 * Defines the choices for a time of day, with their names.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// none comes first, so a value-initialized preset means no time; custom stands apart from the
// named times.
enum class TimePreset { none, morning, noon, evening, custom };

template<>
struct EnumTraits<TimePreset> {
    static constexpr std::string_view kName = "TimePreset";
    static constexpr std::array entries = {
        EnumEntry{TimePreset::none, "none", ""},
        EnumEntry{TimePreset::morning, "morning", ""},
        EnumEntry{TimePreset::noon, "noon", ""},
        EnumEntry{TimePreset::evening, "evening", ""},
        EnumEntry{TimePreset::custom, "custom", ""}};
};

} // namespace models
