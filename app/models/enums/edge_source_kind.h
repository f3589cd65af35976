/*
 * Defines three kinds of edge source and their name texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// manual is the zero value, so a value-initialized EdgeSourceKind{} is indistinguishable from one
// set to manual.
enum class EdgeSourceKind { manual, structural, system };

template<>
struct EnumTraits<EdgeSourceKind> {
    static constexpr std::string_view kName = "EdgeSourceKind";
    static constexpr std::array entries = {
        EnumEntry{EdgeSourceKind::manual, "manual", ""},
        EnumEntry{EdgeSourceKind::structural, "structural", ""},
        EnumEntry{EdgeSourceKind::system, "system", ""}};
};

} // namespace models
