/*
 * Defines three outcomes for an imported item, each with two matching texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The outcome alone does not say why an item was skipped or failed; ImportItemReason holds the
// finer causes.
enum class ImportItemOutcome { created, skipped, failed };

template<>
struct EnumTraits<ImportItemOutcome> {
    static constexpr std::string_view kName = "ImportItemOutcome";
    static constexpr std::array entries = {
        EnumEntry{ImportItemOutcome::created, "created", "created"},
        EnumEntry{ImportItemOutcome::skipped, "skipped", "skipped"},
        EnumEntry{ImportItemOutcome::failed, "failed", "failed"}};
};

} // namespace models
