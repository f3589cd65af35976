#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Stored by value name in "weather_unit"; offered in this order.
enum class WeatherUnit { fahrenheit, celsius };

template<>
struct EnumTraits<WeatherUnit> {
    static constexpr std::string_view kName = "WeatherUnit";
    static constexpr std::array entries = {
        EnumEntry{WeatherUnit::fahrenheit, "fahrenheit", ""},
        EnumEntry{WeatherUnit::celsius, "celsius", ""}};
};

} // namespace models
