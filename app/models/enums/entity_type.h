/*
 * Defines four entity types and their name texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Positions are local to this enum: task is 0 here but 5 in FavoriteType, so convert between the
// two by case, not by cast.
enum class EntityType { task, note, person, organization };

template<>
struct EnumTraits<EntityType> {
    static constexpr std::string_view kName = "EntityType";
    static constexpr std::array entries = {
        EnumEntry{EntityType::task, "task", ""},
        EnumEntry{EntityType::note, "note", ""},
        EnumEntry{EntityType::person, "person", ""},
        EnumEntry{EntityType::organization, "organization", ""}};
};

} // namespace models
