#pragma once

#include "app/models/enum_traits.h"
#include "app/models/enums/guide_callout_variant.h"

namespace models {

// Callout of a help-guide step; maps to GuideCalloutVariant by position.
enum class CalloutType { tip, info, note };

template<>
struct EnumTraits<CalloutType> {
    static constexpr std::string_view kName = "CalloutType";
    static constexpr std::array entries = {
        EnumEntry{CalloutType::tip, "tip", ""},
        EnumEntry{CalloutType::info, "info", ""},
        EnumEntry{CalloutType::note, "note", ""}};
};

// The callout block variant a help-guide step shows; a step without a type shows tip.
[[nodiscard]] constexpr GuideCalloutVariant guideCalloutVariantOf(std::optional<CalloutType> type)
{
    return type ? *enumAt<GuideCalloutVariant>(enumPosition(*type)) : GuideCalloutVariant::tip;
}

} // namespace models
