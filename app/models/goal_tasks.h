#pragma once
// A goal's linked tasks: apart from the goal's records so that what includes those does not
// depend on the task record.

#include "app/models/goal.h"
#include "app/models/task.h"

namespace models {

// A goal's linked tasks. One unreadable task is dropped rather than hiding all of them.
struct GoalTasksResponse {
    QList<Task> tasks;
    GoalTaskProgress progress;

    static constexpr std::string_view kRecordName = "GoalTasksResponse";
    template<typename Self = GoalTasksResponse>
    static constexpr auto fields()
    {
        return FieldTable{
            field("tasks", &Self::tasks, kSkipBadElements),
            field("progress", &Self::progress, kRequired),
        };
    }
    friend bool operator==(const GoalTasksResponse &, const GoalTasksResponse &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::GoalTasksResponse);
