#pragma once
// Goals, their progress entries, the requests that create and change them, and the reply that
// lists a goal's linked tasks.

#include "app/models/record.h"
#include "app/models/task.h"

namespace models {

struct Goal {
    QString id;
    QString userId;
    QString title;
    std::optional<QString> description;
    QString goalType = QStringLiteral("binary"); // binary, currency, numeric, percentage, deadline
    QString status = QStringLiteral("not_started"); // not_started, active, on_hold, abandoned
    std::optional<double> currentValue;
    std::optional<double> targetValue;
    std::optional<QString> unit; // a currency goal's currency
    std::optional<Timestamp> targetDate;
    std::optional<Timestamp> startDate;
    std::optional<QString> parentGoalId; // set for a sub-goal
    std::optional<QString> color;
    std::optional<QString> coverImageUrl;
    qint64 sortOrder = 0;
    std::optional<Timestamp> completedAt; // completion is this, not a status
    std::optional<Timestamp> archivedAt;
    qint64 version = 1;
    Timestamp createdAt;
    Timestamp updatedAt;

    static constexpr std::string_view kRecordName = "Goal";
    static constexpr auto fields()
    {
        return std::tuple{
            field("id", &Goal::id, kRequired),
            field("userId", &Goal::userId, kRequired),
            field("title", &Goal::title, kRequired),
            field("description", &Goal::description),
            field("goalType", &Goal::goalType),
            field("status", &Goal::status),
            field("currentValue", &Goal::currentValue),
            field("targetValue", &Goal::targetValue),
            field("unit", &Goal::unit),
            field("targetDate", &Goal::targetDate),
            field("startDate", &Goal::startDate),
            field("parentGoalId", &Goal::parentGoalId),
            field("color", &Goal::color),
            field("coverImageUrl", &Goal::coverImageUrl),
            field("sortOrder", &Goal::sortOrder),
            field("completedAt", &Goal::completedAt),
            field("archivedAt", &Goal::archivedAt),
            field("version", &Goal::version),
            field("createdAt", &Goal::createdAt, kRequired),
            field("updatedAt", &Goal::updatedAt, kRequired),
        };
    }
    friend bool operator==(const Goal &, const Goal &) = default;
};

struct GoalProgressEntry {
    QString id;
    QString goalId;
    QString usrId;
    double value = 0;
    std::optional<QString> note;
    Timestamp recordedAt;

    static constexpr std::string_view kRecordName = "GoalProgressEntry";
    static constexpr auto fields()
    {
        using R = GoalProgressEntry;
        return std::tuple{
            field("id", &R::id, kRequired),
            field("goalId", &R::goalId, kRequired),
            keyedField("usrId", "user_id", &R::usrId, kRequired),
            field("value", &R::value, kRequired),
            field("note", &R::note),
            field("recordedAt", &R::recordedAt, kRequired),
        };
    }
    friend bool operator==(const GoalProgressEntry &, const GoalProgressEntry &) = default;
};

// Goal dates travel as local midnight of their calendar day, without a zone.
Json writeAsLocalMidnight(const std::optional<Timestamp> &value);

// Every key every time, nulls included.
struct CreateGoalRequest {
    std::optional<QString> id; // client-made, or none to let the server choose
    QString title;
    std::optional<QString> description;
    QString goalType = QStringLiteral("binary");
    QString status = QStringLiteral("not_started");
    std::optional<double> currentValue;
    std::optional<double> targetValue;
    std::optional<QString> unit;
    std::optional<Timestamp> targetDate;
    std::optional<Timestamp> startDate;
    std::optional<QString> parentGoalId;
    std::optional<QString> color;
    std::optional<QString> coverImageUrl;

    static constexpr std::string_view kRecordName = "CreateGoalRequest";
    static constexpr auto fields()
    {
        using R = CreateGoalRequest;
        return std::tuple{
            field("id", &R::id),
            field("title", &R::title, kRequired),
            field("description", &R::description),
            field("goalType", &R::goalType),
            field("status", &R::status),
            field("currentValue", &R::currentValue),
            field("targetValue", &R::targetValue),
            field("unit", &R::unit),
            convertedField("targetDate", &R::targetDate, &writeAsLocalMidnight),
            convertedField("startDate", &R::startDate, &writeAsLocalMidnight),
            field("parentGoalId", &R::parentGoalId),
            field("color", &R::color),
            field("coverImageUrl", &R::coverImageUrl),
        };
    }
    friend bool operator==(const CreateGoalRequest &, const CreateGoalRequest &) = default;
};

// The set values in table order, then every clear, so that no clear the user made is dropped on
// the way, even of a field whose value this change does not send.
struct UpdateGoalRequest {
    std::optional<QString> title;
    Patch<QString> description;
    std::optional<QString> goalType;
    std::optional<QString> status;
    Patch<double> currentValue; // progress goes through the progress request
    Patch<double> targetValue;
    Patch<QString> unit;
    Patch<Timestamp> targetDate;
    Patch<Timestamp> startDate;
    Patch<QString> parentGoalId;
    Patch<QString> color;
    Patch<QString> coverImageUrl;
    std::optional<qint64> sortOrder; // order changes go through the reorder call
    std::optional<qint64> expectedVersion;

    static constexpr std::string_view kRecordName = "UpdateGoalRequest";
    static constexpr bool kClearsLast = true;
    static constexpr auto fields()
    {
        using R = UpdateGoalRequest;
        return std::tuple{
            field("title", &R::title, kWhenSet),
            field("description", &R::description),
            field("goalType", &R::goalType, kWhenSet),
            field("status", &R::status, kWhenSet),
            field("currentValue", &R::currentValue, kClearOnly),
            field("targetValue", &R::targetValue),
            field("unit", &R::unit),
            convertedField("targetDate", &R::targetDate, &writeAsLocalMidnight),
            field("startDate", &R::startDate, kClearOnly),
            field("parentGoalId", &R::parentGoalId, kClearOnly),
            field("color", &R::color, kClearOnly),
            field("coverImageUrl", &R::coverImageUrl),
            field("sortOrder", &R::sortOrder, kNotWritten),
            field("expectedVersion", &R::expectedVersion, kWhenSet),
        };
    }
    friend bool operator==(const UpdateGoalRequest &, const UpdateGoalRequest &) = default;
};

// Both keys every time, nulls included.
struct GoalProgressRequest {
    double value = 0;
    std::optional<QString> note;

    static constexpr std::string_view kRecordName = "GoalProgressRequest";
    static constexpr auto fields()
    {
        return std::tuple{
            field("value", &GoalProgressRequest::value, kRequired),
            field("note", &GoalProgressRequest::note),
        };
    }
    friend bool operator==(const GoalProgressRequest &, const GoalProgressRequest &) = default;
};

// How many of a goal's linked tasks are done.
struct GoalTaskProgress {
    qint64 completed = 0;
    qint64 total = 0;

    static constexpr std::string_view kRecordName = "GoalTaskProgress";
    static constexpr auto fields()
    {
        return std::tuple{
            field("completed", &GoalTaskProgress::completed),
            field("total", &GoalTaskProgress::total),
        };
    }
    friend bool operator==(const GoalTaskProgress &, const GoalTaskProgress &) = default;
};

// A goal's linked tasks. One unreadable task is dropped rather than hiding all of them.
struct GoalTasksResponse {
    QList<Task> tasks;
    GoalTaskProgress progress;

    static constexpr std::string_view kRecordName = "GoalTasksResponse";
    static constexpr auto fields()
    {
        return std::tuple{
            field("tasks", &GoalTasksResponse::tasks, kSkipBadElements),
            field("progress", &GoalTasksResponse::progress, kRequired),
        };
    }
    friend bool operator==(const GoalTasksResponse &, const GoalTasksResponse &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Goal);
MODELS_DECLARE_RECORD(models::GoalProgressEntry);
MODELS_DECLARE_RECORD(models::CreateGoalRequest);
MODELS_DECLARE_RECORD(models::UpdateGoalRequest);
MODELS_DECLARE_RECORD(models::GoalProgressRequest);
MODELS_DECLARE_RECORD(models::GoalTaskProgress);
MODELS_DECLARE_RECORD(models::GoalTasksResponse);

namespace models {

// A goal whose completedAt is set is completed, whatever its status.
[[nodiscard]] bool goalIsCompleted(const Goal &goal);

} // namespace models
