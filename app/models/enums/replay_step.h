#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Private to the offline-queue replay: go on with the next entry or stop.
enum class ReplayStep { next, stop };

template<>
struct EnumTraits<ReplayStep> {
    static constexpr std::string_view kName = "_ReplayStep";
    static constexpr std::array entries = {
        EnumEntry{ReplayStep::next, "next", ""},
        EnumEntry{ReplayStep::stop, "stop", ""}};
};

} // namespace models
