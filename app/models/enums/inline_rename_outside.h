#pragma once

#include "app/models/enum_traits.h"

namespace models {

// What a click outside an inline rename field does.
enum class InlineRenameOutside { save, ignore };

template<>
struct EnumTraits<InlineRenameOutside> {
    static constexpr std::string_view kName = "InlineRenameOutside";
    static constexpr std::array entries = {
        EnumEntry{InlineRenameOutside::save, "save", ""},
        EnumEntry{InlineRenameOutside::ignore, "ignore", ""}};
};

} // namespace models
