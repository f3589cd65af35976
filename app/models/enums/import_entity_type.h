#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The value name is part of the text an imported item's id is derived from.
enum class ImportEntityType { area, project, section, tag, note, task };

template<>
struct EnumTraits<ImportEntityType> {
    static constexpr std::string_view kName = "ImportEntityType";
    static constexpr std::array entries = {
        EnumEntry{ImportEntityType::area, "area", ""},
        EnumEntry{ImportEntityType::project, "project", ""},
        EnumEntry{ImportEntityType::section, "section", ""},
        EnumEntry{ImportEntityType::tag, "tag", ""},
        EnumEntry{ImportEntityType::note, "note", ""},
        EnumEntry{ImportEntityType::task, "task", ""}};
};

} // namespace models
