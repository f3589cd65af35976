/*
 * Defines the two days the weather view can show, today being the first, with their names.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class WeatherViewMode { today, tomorrow };

template<>
struct EnumTraits<WeatherViewMode> {
    static constexpr std::string_view kName = "WeatherViewMode";
    static constexpr std::array entries = {
        EnumEntry{WeatherViewMode::today, "today", ""},
        EnumEntry{WeatherViewMode::tomorrow, "tomorrow", ""}};
};

} // namespace models
