/*
 * Defines six reasons that explain an import item's result, each with a camelCase name and a
 * snake_case text.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class ImportItemReason {
    // created also exists in ImportItemOutcome, but the types are separate and no mapping between
    // them is defined here.
    created, alreadyImported, duplicateInBatch, invalid, parentFailed, referenceNotFound
};

template<>
struct EnumTraits<ImportItemReason> {
    static constexpr std::string_view kName = "ImportItemReason";
    // Multi-word reasons differ between the two texts: parentFailed pairs with "parent_failed".
    static constexpr std::array entries = {
        EnumEntry{ImportItemReason::created, "created", "created"},
        EnumEntry{ImportItemReason::alreadyImported, "alreadyImported", "already_imported"},
        EnumEntry{ImportItemReason::duplicateInBatch, "duplicateInBatch", "duplicate_in_batch"},
        EnumEntry{ImportItemReason::invalid, "invalid", "invalid"},
        EnumEntry{ImportItemReason::parentFailed, "parentFailed", "parent_failed"},
        EnumEntry{ImportItemReason::referenceNotFound, "referenceNotFound", "reference_not_found"}};
};

} // namespace models
