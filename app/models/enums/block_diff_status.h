/*
 * Names the four outcomes of comparing a block, for printing and lookup by name.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class BlockDiffStatus { unchanged, added, removed, modified };

template<>
struct EnumTraits<BlockDiffStatus> {
    static constexpr std::string_view kName = "BlockDiffStatus";
    // The wire names are all empty, so enumFromWire finds nothing for this enum.
    static constexpr std::array entries = {
        EnumEntry{BlockDiffStatus::unchanged, "unchanged", ""},
        EnumEntry{BlockDiffStatus::added, "added", ""},
        EnumEntry{BlockDiffStatus::removed, "removed", ""},
        EnumEntry{BlockDiffStatus::modified, "modified", ""}};
};

} // namespace models
