/*
 * Defines three completion choices, each with two matching texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// all is a plain third value (2), not a union of flags, so comparing it with active or completed
// fails.
enum class CompletionStatus { active, completed, all };

template<>
struct EnumTraits<CompletionStatus> {
    static constexpr std::string_view kName = "CompletionStatus";
    static constexpr std::array entries = {
        EnumEntry{CompletionStatus::active, "active", "active"},
        EnumEntry{CompletionStatus::completed, "completed", "completed"},
        EnumEntry{CompletionStatus::all, "all", "all"}};
};

} // namespace models
