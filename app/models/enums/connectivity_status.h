/*
 * Defines three connectivity states and their name texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// unknown comes first, so a value-initialized ConnectivityStatus{} claims neither online nor
// offline.
enum class ConnectivityStatus { unknown, online, offline };

template<>
struct EnumTraits<ConnectivityStatus> {
    static constexpr std::string_view kName = "ConnectivityStatus";
    static constexpr std::array entries = {
        EnumEntry{ConnectivityStatus::unknown, "unknown", ""},
        EnumEntry{ConnectivityStatus::online, "online", ""},
        EnumEntry{ConnectivityStatus::offline, "offline", ""}};
};

} // namespace models
