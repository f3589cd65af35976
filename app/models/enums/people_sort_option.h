/*
 * Ties three sort orders to their saved names. The strings must stay stable for stored choices to
 * be found, while the enumerators' numbers are not what is saved.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Stored by value name in "people_sort".
enum class PeopleSortOption { byOrganization, alphabetical, dateAdded };

template<>
struct EnumTraits<PeopleSortOption> {
    static constexpr std::string_view kName = "PeopleSortOption";
    static constexpr std::array entries = {
        EnumEntry{PeopleSortOption::byOrganization, "byOrganization", ""},
        EnumEntry{PeopleSortOption::alphabetical, "alphabetical", ""},
        EnumEntry{PeopleSortOption::dateAdded, "dateAdded", ""}};
};

} // namespace models
