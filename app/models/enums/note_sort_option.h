/*
 * Defines seven orders for a note list and the names under which a list's choice is saved.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Stored by value name per list.
enum class NoteSortOption {
    // A suffix marks the reverse of the plain value. Alphabetical has a Desc partner while both
    // dates have an Asc one, so a plain date is the descending choice.
    manual, alphabetical, alphabeticalDesc, dateModified, dateModifiedAsc, dateCreated,
    dateCreatedAsc
};

template<>
struct EnumTraits<NoteSortOption> {
    static constexpr std::string_view kName = "NoteSortOption";
    static constexpr std::array entries = {
        EnumEntry{NoteSortOption::manual, "manual", ""},
        EnumEntry{NoteSortOption::alphabetical, "alphabetical", ""},
        EnumEntry{NoteSortOption::alphabeticalDesc, "alphabeticalDesc", ""},
        EnumEntry{NoteSortOption::dateModified, "dateModified", ""},
        EnumEntry{NoteSortOption::dateModifiedAsc, "dateModifiedAsc", ""},
        EnumEntry{NoteSortOption::dateCreated, "dateCreated", ""},
        EnumEntry{NoteSortOption::dateCreatedAsc, "dateCreatedAsc", ""}};
};

} // namespace models
