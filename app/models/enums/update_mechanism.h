#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class UpdateMechanism { none, windowsInstaller, storeRedirect };

template<>
struct EnumTraits<UpdateMechanism> {
    static constexpr std::string_view kName = "UpdateMechanism";
    static constexpr std::array entries = {
        EnumEntry{UpdateMechanism::none, "none", ""},
        EnumEntry{UpdateMechanism::windowsInstaller, "windowsInstaller", ""},
        EnumEntry{UpdateMechanism::storeRedirect, "storeRedirect", ""}};
};

} // namespace models
