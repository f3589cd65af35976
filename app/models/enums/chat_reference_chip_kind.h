#pragma once

#include "app/models/enum_traits.h"

namespace models {

// read for tools that only read, write for tools that change data.
enum class ChatReferenceChipKind { read, write };

template<>
struct EnumTraits<ChatReferenceChipKind> {
    static constexpr std::string_view kName = "ChatReferenceChipKind";
    static constexpr std::array entries = {
        EnumEntry{ChatReferenceChipKind::read, "read", ""},
        EnumEntry{ChatReferenceChipKind::write, "write", ""}};
};

} // namespace models
