/*
 * Gives three kinds of emphasis a text name, listed in enum order with lead at position 0.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class StatEmphasis { lead, positive, attention };

template<>
struct EnumTraits<StatEmphasis> {
    static constexpr std::string_view kName = "StatEmphasis";
    static constexpr std::array entries = {
        EnumEntry{StatEmphasis::lead, "lead", ""},
        EnumEntry{StatEmphasis::positive, "positive", ""},
        EnumEntry{StatEmphasis::attention, "attention", ""}};
};

} // namespace models
