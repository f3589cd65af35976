#pragma once

#include "app/models/enum_traits.h"

namespace models {

// windowsInstaller is the signed install bundle of this desktop (see app/features/updates).
enum class UpdateMechanism { none, windowsInstaller, appcastUpdater, storeRedirect };

template<>
struct EnumTraits<UpdateMechanism> {
    static constexpr std::string_view kName = "UpdateMechanism";
    static constexpr std::array entries = {
        EnumEntry{UpdateMechanism::none, "none", ""},
        EnumEntry{UpdateMechanism::windowsInstaller, "windowsInstaller", ""},
        EnumEntry{UpdateMechanism::appcastUpdater, "appcastUpdater", ""},
        EnumEntry{UpdateMechanism::storeRedirect, "storeRedirect", ""}};
};

} // namespace models
