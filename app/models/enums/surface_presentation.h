/*
 * Names three ways to present a surface, popover, dialog and sheet, and keeps the traits table in
 * the same order.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class SurfacePresentation { popover, dialog, sheet };

template<>
struct EnumTraits<SurfacePresentation> {
    static constexpr std::string_view kName = "SurfacePresentation";
    static constexpr std::array entries = {
        EnumEntry{SurfacePresentation::popover, "popover", ""},
        EnumEntry{SurfacePresentation::dialog, "dialog", ""},
        EnumEntry{SurfacePresentation::sheet, "sheet", ""}};
};

} // namespace models
