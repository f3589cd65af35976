/*
 * Defines the two outcomes of a deadline picker.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The value carries no date, so after selected the chosen date has to travel beside it.
enum class DeadlinePickerAction { selected, cleared };

template<>
struct EnumTraits<DeadlinePickerAction> {
    static constexpr std::string_view kName = "DeadlinePickerAction";
    static constexpr std::array entries = {
        EnumEntry{DeadlinePickerAction::selected, "selected", ""},
        EnumEntry{DeadlinePickerAction::cleared, "cleared", ""}};
};

} // namespace models
