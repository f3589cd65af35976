#pragma once

#include "app/models/enum_traits.h"

namespace models {

// Status of an assistant tool call; picked by position.
enum class ToolCallStatus { running, success, failed, declined };

template<>
struct EnumTraits<ToolCallStatus> {
    static constexpr std::string_view kName = "ToolCallStatus";
    static constexpr std::array entries = {
        EnumEntry{ToolCallStatus::running, "running", ""},
        EnumEntry{ToolCallStatus::success, "success", ""},
        EnumEntry{ToolCallStatus::failed, "failed", ""},
        EnumEntry{ToolCallStatus::declined, "declined", ""}};
};

} // namespace models
