#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Why a memory was rated down; offered in this order.
enum class MemoryFeedbackReason { tooRepetitive, notMeaningful, dontShowTopic };

template<>
struct EnumTraits<MemoryFeedbackReason> {
    static constexpr std::string_view kName = "MemoryFeedbackReason";
    static constexpr std::array entries = {
        EnumEntry{MemoryFeedbackReason::tooRepetitive, "tooRepetitive", "too_repetitive"},
        EnumEntry{MemoryFeedbackReason::notMeaningful, "notMeaningful", "not_meaningful"},
        EnumEntry{MemoryFeedbackReason::dontShowTopic, "dontShowTopic", "dont_show_topic"}};
};

} // namespace models
