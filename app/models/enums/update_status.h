/*
 * Defines the possible results of an update check, with their names.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// What an update check found for this installation.
enum class UpdateStatus { upToDate, optional, forced, checkFailed };

// A failed check has its own value, so it need not be mistaken for upToDate.
template<>
struct EnumTraits<UpdateStatus> {
    static constexpr std::string_view kName = "UpdateStatus";
    static constexpr std::array entries = {
        EnumEntry{UpdateStatus::upToDate, "upToDate", ""},
        EnumEntry{UpdateStatus::optional, "optional", ""},
        EnumEntry{UpdateStatus::forced, "forced", ""},
        EnumEntry{UpdateStatus::checkFailed, "checkFailed", ""}};
};

} // namespace models
