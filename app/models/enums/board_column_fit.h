/*
 * Names the two column fits; with no wire names, text is turned back into a value through
 * enumFromName.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class BoardColumnFit { comfortable, fill };

template<>
struct EnumTraits<BoardColumnFit> {
    static constexpr std::string_view kName = "BoardColumnFit";
    static constexpr std::array entries = {
        EnumEntry{BoardColumnFit::comfortable, "comfortable", ""},
        EnumEntry{BoardColumnFit::fill, "fill", ""}};
};

} // namespace models
