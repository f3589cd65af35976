/*
 * Names two store destinations in a fixed order.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Picked by position.
enum class StoreDestination { appStore, testFlight };

template<>
struct EnumTraits<StoreDestination> {
    static constexpr std::string_view kName = "StoreDestination";
    // Position 0 is appStore and 1 is testFlight; swapping them changes what a position selects.
    static constexpr std::array entries = {
        EnumEntry{StoreDestination::appStore, "appStore", ""},
        EnumEntry{StoreDestination::testFlight, "testFlight", ""}};
};

} // namespace models
