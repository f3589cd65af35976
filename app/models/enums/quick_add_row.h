/*
 * Tells two kinds of quick-add row apart, attribute and action, and gives each a text name.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class QuickAddRow { attribute, action };

template<>
struct EnumTraits<QuickAddRow> {
    static constexpr std::string_view kName = "QuickAddRow";
    static constexpr std::array entries = {
        EnumEntry{QuickAddRow::attribute, "attribute", ""},
        EnumEntry{QuickAddRow::action, "action", ""}};
};

} // namespace models
