/*
 * Gives three permission states a text name, keeping denied apart from unavailable so that code
 * can tell a refusal from a missing facility.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class NotificationPermissionStatus { granted, denied, unavailable };

template<>
struct EnumTraits<NotificationPermissionStatus> {
    static constexpr std::string_view kName = "NotificationPermissionStatus";
    static constexpr std::array entries = {
        EnumEntry{NotificationPermissionStatus::granted, "granted", ""},
        EnumEntry{NotificationPermissionStatus::denied, "denied", ""},
        EnumEntry{NotificationPermissionStatus::unavailable, "unavailable", ""}};
};

} // namespace models
