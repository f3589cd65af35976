/*
 * Names the entries of the task menu and pairs each with a text in the EnumTraits specialization,
 * where generic enum code can read it at compile time.
 */
#pragma once

#include "app/models/enum_traits.h"

namespace models {

// The entries of the task menu.
enum class TaskMenuSlot {
    select, rename, schedule, priority, move, duplicate, copyLink, connections, attachments,
    // delete is a C++ keyword, hence the trailing underscore; the table still gives this entry the
    // plain text "delete".
    versionHistory, skip, completion, delete_
};

template<>
struct EnumTraits<TaskMenuSlot> {
    static constexpr std::string_view kName = "TaskMenuSlot";
    // The array takes its size from its rows, so a slot added above also needs a row here.
    static constexpr std::array entries = {
        EnumEntry{TaskMenuSlot::select, "select", ""},
        EnumEntry{TaskMenuSlot::rename, "rename", ""},
        EnumEntry{TaskMenuSlot::schedule, "schedule", ""},
        EnumEntry{TaskMenuSlot::priority, "priority", ""},
        EnumEntry{TaskMenuSlot::move, "move", ""},
        EnumEntry{TaskMenuSlot::duplicate, "duplicate", ""},
        EnumEntry{TaskMenuSlot::copyLink, "copyLink", ""},
        EnumEntry{TaskMenuSlot::connections, "connections", ""},
        EnumEntry{TaskMenuSlot::attachments, "attachments", ""},
        EnumEntry{TaskMenuSlot::versionHistory, "versionHistory", ""},
        EnumEntry{TaskMenuSlot::skip, "skip", ""},
        EnumEntry{TaskMenuSlot::completion, "completion", ""},
        EnumEntry{TaskMenuSlot::delete_, "delete", ""}};
};

} // namespace models
