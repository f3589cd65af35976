/*
 * Pairs two sort orders with their saved names; renaming a string here orphans a choice stored
 * under the old one.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Stored by value name in "org_sort".
enum class OrgSortOption { alphabetical, dateAdded };

template<>
struct EnumTraits<OrgSortOption> {
    static constexpr std::string_view kName = "OrgSortOption";
    static constexpr std::array entries = {
        EnumEntry{OrgSortOption::alphabetical, "alphabetical", ""},
        EnumEntry{OrgSortOption::dateAdded, "dateAdded", ""}};
};

} // namespace models
