#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The "kind" of a secondary window's argument; any other text gives no kind.
enum class SecondaryWindowKind { scratchPad };

template<>
struct EnumTraits<SecondaryWindowKind> {
    static constexpr std::string_view kName = "SecondaryWindowKind";
    static constexpr std::array entries = {
        EnumEntry{SecondaryWindowKind::scratchPad, "scratchPad", "scratch_pad"}};
};

} // namespace models
