#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Stored by value name as a callout block's "calloutType".
enum class GuideCalloutVariant { tip, info, note };

template<>
struct EnumTraits<GuideCalloutVariant> {
    static constexpr std::string_view kName = "GuideCalloutVariant";
    static constexpr std::array entries = {
        EnumEntry{GuideCalloutVariant::tip, "tip", ""},
        EnumEntry{GuideCalloutVariant::info, "info", ""},
        EnumEntry{GuideCalloutVariant::note, "note", ""}};
};

} // namespace models
