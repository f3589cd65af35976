#pragma once
// How the assistant handles one kind of action, as the server keeps it.

#include "app/models/enums/action_permission_level.h"
#include "app/models/record.h"

namespace models {

struct ActionPermission {
    QString actionType; // the tool name of the action ("create_task")
    // A word the client does not know reads as ask; a value that is not a text fails the read.
    ActionPermissionLevel permission = ActionPermissionLevel::ask;

    static constexpr std::string_view kRecordName = "ActionPermission";
    template<typename Self = ActionPermission>
    static constexpr auto fields()
    {
        return FieldTable{
            field("actionType", &Self::actionType, kRequired),
            fallbackField("permission", &Self::permission, 0, kRequired),
        };
    }
    friend bool operator==(const ActionPermission &, const ActionPermission &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::ActionPermission);
