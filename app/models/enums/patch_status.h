/*
 * Names three patch states; each entry repeats the value name as its third text, so a rename has
 * to change both strings.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class PatchStatus { pending, approved, rejected };

template<>
struct EnumTraits<PatchStatus> {
    static constexpr std::string_view kName = "PatchStatus";
    static constexpr std::array entries = {
        EnumEntry{PatchStatus::pending, "pending", "pending"},
        EnumEntry{PatchStatus::approved, "approved", "approved"},
        EnumEntry{PatchStatus::rejected, "rejected", "rejected"}};
};

} // namespace models
