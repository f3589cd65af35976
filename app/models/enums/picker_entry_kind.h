/*
 * Separates three kinds of picker entry and gives them text names.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Private to the location pickers.
enum class PickerEntryKind { inbox, area, project };

template<>
struct EnumTraits<PickerEntryKind> {
    // The text starts with an underscore although the C++ type does not, so the two differ when
    // compared.
    static constexpr std::string_view kName = "_PickerEntryKind";
    static constexpr std::array entries = {
        EnumEntry{PickerEntryKind::inbox, "inbox", ""},
        EnumEntry{PickerEntryKind::area, "area", ""},
        EnumEntry{PickerEntryKind::project, "project", ""}};
};

} // namespace models
