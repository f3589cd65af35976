#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The settings page that the notification settings link opens.
enum class NotificationSettingsRoute { windowsSettings };

template<>
struct EnumTraits<NotificationSettingsRoute> {
    static constexpr std::string_view kName = "NotificationSettingsRoute";
    static constexpr std::array entries = {
        EnumEntry{NotificationSettingsRoute::windowsSettings, "windowsSettings", ""}};
};

} // namespace models
