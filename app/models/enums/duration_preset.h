/*
 * Defines six duration choices and their name texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The underlying value is a position, not a length: fifteenMin is 1, not 15. Minutes have to come
// from a separate mapping, and custom needs its length supplied elsewhere.
enum class DurationPreset { none, fifteenMin, thirtyMin, oneHour, twoHours, custom };

template<>
struct EnumTraits<DurationPreset> {
    static constexpr std::string_view kName = "DurationPreset";
    static constexpr std::array entries = {
        EnumEntry{DurationPreset::none, "none", ""},
        EnumEntry{DurationPreset::fifteenMin, "fifteenMin", ""},
        EnumEntry{DurationPreset::thirtyMin, "thirtyMin", ""},
        EnumEntry{DurationPreset::oneHour, "oneHour", ""},
        EnumEntry{DurationPreset::twoHours, "twoHours", ""},
        EnumEntry{DurationPreset::custom, "custom", ""}};
};

} // namespace models
