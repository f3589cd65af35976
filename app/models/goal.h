#pragma once
// Goals, their progress entries, the requests that create and change them, and the reply that
// lists a goal's linked tasks.

#include "app/models/record.h"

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
    template<typename Self = Goal>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("userId", &Self::userId, kRequired),
            field("title", &Self::title, kRequired),
            field("description", &Self::description),
            field("goalType", &Self::goalType),
            field("status", &Self::status),
            field("currentValue", &Self::currentValue),
            field("targetValue", &Self::targetValue),
            field("unit", &Self::unit),
            field("targetDate", &Self::targetDate),
            field("startDate", &Self::startDate),
            field("parentGoalId", &Self::parentGoalId),
            field("color", &Self::color),
            field("coverImageUrl", &Self::coverImageUrl),
            field("sortOrder", &Self::sortOrder),
            field("completedAt", &Self::completedAt),
            field("archivedAt", &Self::archivedAt),
            field("version", &Self::version),
            field("createdAt", &Self::createdAt, kRequired),
            field("updatedAt", &Self::updatedAt, kRequired),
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
    template<typename Self = GoalProgressEntry>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id, kRequired),
            field("goalId", &Self::goalId, kRequired),
            keyedField("usrId", "user_id", &Self::usrId, kRequired),
            field("value", &Self::value, kRequired),
            field("note", &Self::note),
            field("recordedAt", &Self::recordedAt, kRequired),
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
    template<typename Self = CreateGoalRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("id", &Self::id),
            field("title", &Self::title, kRequired),
            field("description", &Self::description),
            field("goalType", &Self::goalType),
            field("status", &Self::status),
            field("currentValue", &Self::currentValue),
            field("targetValue", &Self::targetValue),
            field("unit", &Self::unit),
            convertedField("targetDate", &Self::targetDate, &writeAsLocalMidnight),
            convertedField("startDate", &Self::startDate, &writeAsLocalMidnight),
            field("parentGoalId", &Self::parentGoalId),
            field("color", &Self::color),
            field("coverImageUrl", &Self::coverImageUrl),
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
    template<typename Self = UpdateGoalRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("title", &Self::title, kWhenSet),
            field("description", &Self::description),
            field("goalType", &Self::goalType, kWhenSet),
            field("status", &Self::status, kWhenSet),
            field("currentValue", &Self::currentValue, kClearOnly),
            field("targetValue", &Self::targetValue),
            field("unit", &Self::unit),
            convertedField("targetDate", &Self::targetDate, &writeAsLocalMidnight),
            field("startDate", &Self::startDate, kClearOnly),
            field("parentGoalId", &Self::parentGoalId, kClearOnly),
            field("color", &Self::color, kClearOnly),
            field("coverImageUrl", &Self::coverImageUrl),
            field("sortOrder", &Self::sortOrder, kNotWritten),
            field("expectedVersion", &Self::expectedVersion, kWhenSet),
        };
    }
    friend bool operator==(const UpdateGoalRequest &, const UpdateGoalRequest &) = default;
};

// Both keys every time, nulls included.
struct GoalProgressRequest {
    double value = 0;
    std::optional<QString> note;

    static constexpr std::string_view kRecordName = "GoalProgressRequest";
    template<typename Self = GoalProgressRequest>
    static constexpr auto fields()
    {
        return FieldTable{
            field("value", &Self::value, kRequired),
            field("note", &Self::note),
        };
    }
    friend bool operator==(const GoalProgressRequest &, const GoalProgressRequest &) = default;
};

// How many of a goal's linked tasks are done.
struct GoalTaskProgress {
    qint64 completed = 0;
    qint64 total = 0;

    static constexpr std::string_view kRecordName = "GoalTaskProgress";
    template<typename Self = GoalTaskProgress>
    static constexpr auto fields()
    {
        return FieldTable{
            field("completed", &Self::completed),
            field("total", &Self::total),
        };
    }
    friend bool operator==(const GoalTaskProgress &, const GoalTaskProgress &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::Goal);
MODELS_DECLARE_RECORD(models::GoalProgressEntry);
MODELS_DECLARE_RECORD(models::CreateGoalRequest);
MODELS_DECLARE_RECORD(models::UpdateGoalRequest);
MODELS_DECLARE_RECORD(models::GoalProgressRequest);
MODELS_DECLARE_RECORD(models::GoalTaskProgress);

namespace models {

// A goal whose completedAt is set is completed, whatever its status.
[[nodiscard]] bool goalIsCompleted(const Goal &goal);

// Local midnight of the value's calendar day, as goal dates are held.
[[nodiscard]] std::optional<Timestamp> atLocalMidnight(const std::optional<Timestamp> &value);

// The goal as the server will hold it after the change (updated now). Progress, start date,
// parent, colour and order do not change through this request.
[[nodiscard]] Goal appliedTo(const UpdateGoalRequest &request, Goal goal, const Timestamp &now);

} // namespace models
