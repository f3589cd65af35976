/*
 * Lists three modifier keys and their name texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// control and meta are distinct values, so code that accepts either one has to test both.
enum class ClickModifier { control, meta, shift };

template<>
struct EnumTraits<ClickModifier> {
    static constexpr std::string_view kName = "ClickModifier";
    static constexpr std::array entries = {
        EnumEntry{ClickModifier::control, "control", ""},
        EnumEntry{ClickModifier::meta, "meta", ""},
        EnumEntry{ClickModifier::shift, "shift", ""}};
};

} // namespace models
