/*
 * Names two looks of a search field.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The underscore is needed because inline is a C++ keyword; the text name is plain "inline".
enum class SearchFieldVariant { filled, inline_ };

template<>
struct EnumTraits<SearchFieldVariant> {
    static constexpr std::string_view kName = "SearchFieldVariant";
    static constexpr std::array entries = {
        EnumEntry{SearchFieldVariant::filled, "filled", ""},
        EnumEntry{SearchFieldVariant::inline_, "inline", ""}};
};

} // namespace models
