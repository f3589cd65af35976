/*
 * Defines the seven kinds of item that can be a favorite, each with two matching texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Although person and organization are 2 and 3 here and in EntityType, note is 6 here and 1 there,
// so equal numbers do not imply equal types.
enum class FavoriteType { project, area, person, organization, filter, task, note };

template<>
struct EnumTraits<FavoriteType> {
    static constexpr std::string_view kName = "FavoriteType";
    static constexpr std::array entries = {
        EnumEntry{FavoriteType::project, "project", "project"},
        EnumEntry{FavoriteType::area, "area", "area"},
        EnumEntry{FavoriteType::person, "person", "person"},
        EnumEntry{FavoriteType::organization, "organization", "organization"},
        EnumEntry{FavoriteType::filter, "filter", "filter"},
        EnumEntry{FavoriteType::task, "task", "task"},
        EnumEntry{FavoriteType::note, "note", "note"}};
};

} // namespace models
