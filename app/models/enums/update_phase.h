/*
 * Defines the phases of an app update, with their names.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The first four follow an update from idle to ready to install; forced is a phase of its own
// beside them.
enum class UpdatePhase { idle, available, downloading, readyToInstall, forced };

template<>
struct EnumTraits<UpdatePhase> {
    static constexpr std::string_view kName = "UpdatePhase";
    static constexpr std::array entries = {
        EnumEntry{UpdatePhase::idle, "idle", ""},
        EnumEntry{UpdatePhase::available, "available", ""},
        EnumEntry{UpdatePhase::downloading, "downloading", ""},
        EnumEntry{UpdatePhase::readyToInstall, "readyToInstall", ""},
        EnumEntry{UpdatePhase::forced, "forced", ""}};
};

} // namespace models
