/*
 * Defines the time-of-day words as values, each paired with a name.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Time-of-day words of the title parser.
enum class TitleParsingWord { morning, afternoon, evening, night, endOfDay };

template<>
struct EnumTraits<TitleParsingWord> {
    static constexpr std::string_view kName = "TitleParsingWord";
    // The names are identifiers in camel case, such as "endOfDay", and not the phrase as a user
    // would type it.
    static constexpr std::array entries = {
        EnumEntry{TitleParsingWord::morning, "morning", ""},
        EnumEntry{TitleParsingWord::afternoon, "afternoon", ""},
        EnumEntry{TitleParsingWord::evening, "evening", ""},
        EnumEntry{TitleParsingWord::night, "night", ""},
        EnumEntry{TitleParsingWord::endOfDay, "endOfDay", ""}};
};

} // namespace models
