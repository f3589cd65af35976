#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Width of the editor's content column; a page stores "wide", comfortable as no value.
enum class EditorWidth { comfortable, wide };

template<>
struct EnumTraits<EditorWidth> {
    static constexpr std::string_view kName = "EditorWidth";
    static constexpr std::array entries = {
        EnumEntry{EditorWidth::comfortable, "comfortable", ""},
        EnumEntry{EditorWidth::wide, "wide", ""}};
};

} // namespace models
