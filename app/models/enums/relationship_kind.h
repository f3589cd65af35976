/*
 * Names ten kinds of connection between graph items, each with a text name.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Kinds of connection in the graph's relationship table.
enum class RelationshipKind {
    // Several names read in one direction, from the member to what holds it: worksAt, inProject,
    // subprojectOf. The two ends of such a connection cannot be swapped without changing its
    // meaning.
    mentionedIn, references, similarTo, worksAt, inProject, inArea, subprojectOf, suborgOf,
    subgoalOf, linked
};

template<>
struct EnumTraits<RelationshipKind> {
    static constexpr std::string_view kName = "RelationshipKind";
    // Same order as the enum, from mentionedIn at 0 to linked at 9.
    static constexpr std::array entries = {
        EnumEntry{RelationshipKind::mentionedIn, "mentionedIn", ""},
        EnumEntry{RelationshipKind::references, "references", ""},
        EnumEntry{RelationshipKind::similarTo, "similarTo", ""},
        EnumEntry{RelationshipKind::worksAt, "worksAt", ""},
        EnumEntry{RelationshipKind::inProject, "inProject", ""},
        EnumEntry{RelationshipKind::inArea, "inArea", ""},
        EnumEntry{RelationshipKind::subprojectOf, "subprojectOf", ""},
        EnumEntry{RelationshipKind::suborgOf, "suborgOf", ""},
        EnumEntry{RelationshipKind::subgoalOf, "subgoalOf", ""},
        EnumEntry{RelationshipKind::linked, "linked", ""}};
};

} // namespace models
