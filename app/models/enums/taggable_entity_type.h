/*
 * Names eight kinds of item that can carry tags.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Kinds of taggable items; the value names appear in entity keys and tag paths.
enum class TaggableEntityType { task, note, person, organization, habit, project, goal, area };

template<>
struct EnumTraits<TaggableEntityType> {
    static constexpr std::string_view kName = "TaggableEntityType";
    // These strings end up in keys and paths, so they are singular and must stay as they are:
    // renaming "person" would no longer match keys built with the old name.
    static constexpr std::array entries = {
        EnumEntry{TaggableEntityType::task, "task", ""},
        EnumEntry{TaggableEntityType::note, "note", ""},
        EnumEntry{TaggableEntityType::person, "person", ""},
        EnumEntry{TaggableEntityType::organization, "organization", ""},
        EnumEntry{TaggableEntityType::habit, "habit", ""},
        EnumEntry{TaggableEntityType::project, "project", ""},
        EnumEntry{TaggableEntityType::goal, "goal", ""},
        EnumEntry{TaggableEntityType::area, "area", ""}};
};

} // namespace models
