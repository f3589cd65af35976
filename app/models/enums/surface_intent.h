#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The purpose of a surface, which decides its presentation.
enum class SurfaceIntent { pick, confirm, compose, read };

template<>
struct EnumTraits<SurfaceIntent> {
    static constexpr std::string_view kName = "SurfaceIntent";
    static constexpr std::array entries = {
        EnumEntry{SurfaceIntent::pick, "pick", ""},
        EnumEntry{SurfaceIntent::confirm, "confirm", ""},
        EnumEntry{SurfaceIntent::compose, "compose", ""},
        EnumEntry{SurfaceIntent::read, "read", ""}};
};

} // namespace models
