/*
 * Defines the tones a toast can have, with their names.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// A toast's tone; success is the default.
enum class ToastTone { success, info, warning, error, destructive };

// success is the first enumerator, so a value-initialized ToastTone also gives the default; keep
// it first.
template<>
struct EnumTraits<ToastTone> {
    static constexpr std::string_view kName = "ToastTone";
    static constexpr std::array entries = {
        EnumEntry{ToastTone::success, "success", ""},
        EnumEntry{ToastTone::info, "info", ""},
        EnumEntry{ToastTone::warning, "warning", ""},
        EnumEntry{ToastTone::error, "error", ""},
        EnumEntry{ToastTone::destructive, "destructive", ""}};
};

} // namespace models
