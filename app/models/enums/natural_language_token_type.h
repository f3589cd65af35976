/*
 * Gives six kinds of title token a text name through an EnumTraits specialisation.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Kind of a recognised token in a typed title.
enum class NaturalLanguageTokenType {
    date, deadline, start, recurrenceBound, recurrence, priority
};

template<>
struct EnumTraits<NaturalLanguageTokenType> {
    static constexpr std::string_view kName = "NaturalLanguageTokenType";
    // The array size is deduced from the initialisers, so this table does not itself check that a
    // newly added kind has an entry.
    static constexpr std::array entries = {
        EnumEntry{NaturalLanguageTokenType::date, "date", ""},
        EnumEntry{NaturalLanguageTokenType::deadline, "deadline", ""},
        EnumEntry{NaturalLanguageTokenType::start, "start", ""},
        EnumEntry{NaturalLanguageTokenType::recurrenceBound, "recurrenceBound", ""},
        EnumEntry{NaturalLanguageTokenType::recurrence, "recurrence", ""},
        EnumEntry{NaturalLanguageTokenType::priority, "priority", ""}};
};

} // namespace models
