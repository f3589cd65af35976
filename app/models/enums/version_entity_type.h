/*
 * Defines which kinds of entity, task or note, a version can belong to, with their names.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

enum class VersionEntityType { task, note };

template<>
struct EnumTraits<VersionEntityType> {
    static constexpr std::string_view kName = "VersionEntityType";
    static constexpr std::array entries = {
        EnumEntry{VersionEntityType::task, "task", ""},
        EnumEntry{VersionEntityType::note, "note", ""}};
};

} // namespace models
