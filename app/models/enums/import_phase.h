/*
 * Defines five import phases and their name texts, from idle to done.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Phase of the import; picked by position.
enum class ImportPhase { idle, parsing, preview, running, done };

template<>
struct EnumTraits<ImportPhase> {
    static constexpr std::string_view kName = "ImportPhase";
    // Positions run from idle (0) to done (4). No phase stands for failure, so an error has to be
    // reported by other means.
    static constexpr std::array entries = {
        EnumEntry{ImportPhase::idle, "idle", ""},
        EnumEntry{ImportPhase::parsing, "parsing", ""},
        EnumEntry{ImportPhase::preview, "preview", ""},
        EnumEntry{ImportPhase::running, "running", ""},
        EnumEntry{ImportPhase::done, "done", ""}};
};

} // namespace models
