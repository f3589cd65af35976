/*
 * Names seventeen kinds of data that can be refreshed separately, each with a text name in the
 * traits table. Closely related data has values of its own, so refreshing one does not name the
 * other.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// A kind of data whose state units are refreshed after a change.
enum class RefreshCollection {
    // Completed tasks are separate from tasks, and entityTags from tags. A change that touches
    // both halves of such a pair has to name both values.
    tasks, completedTasks, notes, projects, areas, sections, goals, habits, people, organizations,
    tags, entityTags, favorites, calendarEvents, memories, gamification, links
};

template<>
struct EnumTraits<RefreshCollection> {
    static constexpr std::string_view kName = "RefreshCollection";
    // Follows the enum order from tasks at 0 to links at 16; a new collection needs a line here as
    // well as an enumerator.
    static constexpr std::array entries = {
        EnumEntry{RefreshCollection::tasks, "tasks", ""},
        EnumEntry{RefreshCollection::completedTasks, "completedTasks", ""},
        EnumEntry{RefreshCollection::notes, "notes", ""},
        EnumEntry{RefreshCollection::projects, "projects", ""},
        EnumEntry{RefreshCollection::areas, "areas", ""},
        EnumEntry{RefreshCollection::sections, "sections", ""},
        EnumEntry{RefreshCollection::goals, "goals", ""},
        EnumEntry{RefreshCollection::habits, "habits", ""},
        EnumEntry{RefreshCollection::people, "people", ""},
        EnumEntry{RefreshCollection::organizations, "organizations", ""},
        EnumEntry{RefreshCollection::tags, "tags", ""},
        EnumEntry{RefreshCollection::entityTags, "entityTags", ""},
        EnumEntry{RefreshCollection::favorites, "favorites", ""},
        EnumEntry{RefreshCollection::calendarEvents, "calendarEvents", ""},
        EnumEntry{RefreshCollection::memories, "memories", ""},
        EnumEntry{RefreshCollection::gamification, "gamification", ""},
        EnumEntry{RefreshCollection::links, "links", ""}};
};

} // namespace models
