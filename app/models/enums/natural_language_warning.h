/*
 * Names three reasons for giving up part of a title and turns each into a sentence for the user.
 * The names come from the traits table and the sentences from a switch, so a new reason needs a
 * line in both.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Why the title parser gave up part of a typed title; picked by position.
enum class NaturalLanguageWarning { repeatNotUnderstood, relativeOffsetUnsupported, tooManyDates };

template<>
struct EnumTraits<NaturalLanguageWarning> {
    static constexpr std::string_view kName = "NaturalLanguageWarning";
    static constexpr std::array entries = {
        EnumEntry{NaturalLanguageWarning::repeatNotUnderstood, "repeatNotUnderstood", ""},
        EnumEntry{NaturalLanguageWarning::relativeOffsetUnsupported, "relativeOffsetUnsupported",
                  ""},
        EnumEntry{NaturalLanguageWarning::tooManyDates, "tooManyDates", ""}};
};

// Shown under the quick-add line.
[[nodiscard]] inline QString naturalLanguageWarningMessage(NaturalLanguageWarning warning)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a reason without a message.
    switch (warning) {
    case NaturalLanguageWarning::repeatNotUnderstood:
        return QStringLiteral(
            "Could not read that repeat. Try \"every Monday\" or \"every 2 weeks\".");
    case NaturalLanguageWarning::relativeOffsetUnsupported:
        return QStringLiteral(
            "Varnoset cannot schedule from another date yet. Pick the day instead.");
    case NaturalLanguageWarning::tooManyDates:
        return QStringLiteral("That is more than 8 dates. Only the first was used.");
    }
    // Reached only by a value outside the three enumerators, such as one cast from an integer; the
    // caller then gets a null QString.
    return {};
}

} // namespace models
