/*
 * Names three answers about completing a parent, where cancel is an ordinary value that callers
 * must handle beside parentOnly and all.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class ParentCompletionChoice { parentOnly, all, cancel };

template<>
struct EnumTraits<ParentCompletionChoice> {
    static constexpr std::string_view kName = "ParentCompletionChoice";
    static constexpr std::array entries = {
        EnumEntry{ParentCompletionChoice::parentOnly, "parentOnly", ""},
        EnumEntry{ParentCompletionChoice::all, "all", ""},
        EnumEntry{ParentCompletionChoice::cancel, "cancel", ""}};
};

} // namespace models
