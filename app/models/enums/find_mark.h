#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Highlight of a find result; picked by position.
enum class FindMark { none, match, current };

template<>
struct EnumTraits<FindMark> {
    static constexpr std::string_view kName = "FindMark";
    static constexpr std::array entries = {
        EnumEntry{FindMark::none, "none", ""},
        EnumEntry{FindMark::match, "match", ""},
        EnumEntry{FindMark::current, "current", ""}};
};

} // namespace models
