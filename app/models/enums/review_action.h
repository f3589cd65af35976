#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Sent by value name as "action" of a patch review.
enum class ReviewAction { approve, reject };

template<>
struct EnumTraits<ReviewAction> {
    static constexpr std::string_view kName = "ReviewAction";
    static constexpr std::array entries = {
        EnumEntry{ReviewAction::approve, "approve", ""},
        EnumEntry{ReviewAction::reject, "reject", ""}};
};

} // namespace models
