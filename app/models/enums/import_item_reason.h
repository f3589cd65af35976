#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class ImportItemReason {
    created, alreadyImported, duplicateInBatch, invalid, parentFailed, referenceNotFound
};

template<>
struct EnumTraits<ImportItemReason> {
    static constexpr std::string_view kName = "ImportItemReason";
    static constexpr std::array entries = {
        EnumEntry{ImportItemReason::created, "created", ""},
        EnumEntry{ImportItemReason::alreadyImported, "alreadyImported", ""},
        EnumEntry{ImportItemReason::duplicateInBatch, "duplicateInBatch", ""},
        EnumEntry{ImportItemReason::invalid, "invalid", ""},
        EnumEntry{ImportItemReason::parentFailed, "parentFailed", ""},
        EnumEntry{ImportItemReason::referenceNotFound, "referenceNotFound", ""}};
};

} // namespace models
