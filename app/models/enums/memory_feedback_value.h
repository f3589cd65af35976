/*
 * Defines the two ratings a memory can get, each with two matching texts.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The numbers are not scores: positive is 0 and negative is 1.
enum class MemoryFeedbackValue { positive, negative };

template<>
struct EnumTraits<MemoryFeedbackValue> {
    static constexpr std::string_view kName = "MemoryFeedbackValue";
    static constexpr std::array entries = {
        EnumEntry{MemoryFeedbackValue::positive, "positive", "positive"},
        EnumEntry{MemoryFeedbackValue::negative, "negative", "negative"}};
};

} // namespace models
