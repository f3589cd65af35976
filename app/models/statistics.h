#pragma once
// Replies of the statistics page: activity counts, streaks, the created and completed series, the
// time-of-day and weekday patterns, per-project and per-area activity and the yearly summary.
// Weekday numbers here run from 0 for Sunday to 6 for Saturday.

#include "app/models/date_range.h"
#include "app/models/record.h"

namespace models {

struct TaskStats {
    qint64 created = 0;
    qint64 completed = 0;
    double completionRate = 0; // the server's rate, stored as sent
    double onTimeRate = 0;
    double avgPerDay = 0;

    static constexpr std::string_view kRecordName = "TaskStats";
    static constexpr auto fields()
    {
        using R = TaskStats;
        return std::tuple{
            field("created", &R::created, kRequired),
            field("completed", &R::completed, kRequired),
            field("completionRate", &R::completionRate, kRequired),
            field("onTimeRate", &R::onTimeRate, kRequired),
            field("avgPerDay", &R::avgPerDay, kRequired),
        };
    }
    friend bool operator==(const TaskStats &, const TaskStats &) = default;
};

struct NoteStats {
    qint64 created = 0;
    qint64 updated = 0;

    static constexpr std::string_view kRecordName = "NoteStats";
    static constexpr auto fields()
    {
        return std::tuple{
            field("created", &NoteStats::created, kRequired),
            field("updated", &NoteStats::updated, kRequired),
        };
    }
    friend bool operator==(const NoteStats &, const NoteStats &) = default;
};

struct EngagementStats {
    qint64 activeDays = 0;
    qint64 pagesViewed = 0;
    qint64 aiMessagesSent = 0;

    static constexpr std::string_view kRecordName = "EngagementStats";
    static constexpr auto fields()
    {
        using R = EngagementStats;
        return std::tuple{
            field("activeDays", &R::activeDays, kRequired),
            field("pagesViewed", &R::pagesViewed, kRequired),
            field("aiMessagesSent", &R::aiMessagesSent, kRequired),
        };
    }
    friend bool operator==(const EngagementStats &, const EngagementStats &) = default;
};

struct AnalyticsStats {
    DateRange period;
    TaskStats tasks;
    NoteStats notes;
    EngagementStats engagement;

    static constexpr std::string_view kRecordName = "AnalyticsStats";
    static constexpr auto fields()
    {
        using R = AnalyticsStats;
        return std::tuple{
            field("period", &R::period, kRequired),
            field("tasks", &R::tasks, kRequired),
            field("notes", &R::notes, kRequired),
            field("engagement", &R::engagement, kRequired),
        };
    }
    friend bool operator==(const AnalyticsStats &, const AnalyticsStats &) = default;
};

struct StreakInfo {
    qint64 current = 0;
    qint64 longest = 0;
    std::optional<Timestamp> lastActivity;

    static constexpr std::string_view kRecordName = "StreakInfo";
    static constexpr auto fields()
    {
        using R = StreakInfo;
        return std::tuple{
            field("current", &R::current, kRequired),
            field("longest", &R::longest, kRequired),
            field("lastActivity", &R::lastActivity),
        };
    }
    friend bool operator==(const StreakInfo &, const StreakInfo &) = default;
};

struct StreaksData {
    StreakInfo dailyCompletion;
    std::optional<Timestamp> bestDayDate;
    qint64 bestDayCount = 0;

    static constexpr std::string_view kRecordName = "StreaksData";
    static constexpr auto fields()
    {
        using R = StreaksData;
        return std::tuple{
            field("dailyCompletion", &R::dailyCompletion, kRequired),
            field("bestDayDate", &R::bestDayDate),
            field("bestDayCount", &R::bestDayCount),
        };
    }
    friend bool operator==(const StreaksData &, const StreaksData &) = default;
};

struct TaskHistoryPoint {
    Timestamp date;
    qint64 created = 0;
    qint64 completed = 0;

    static constexpr std::string_view kRecordName = "TaskHistoryPoint";
    static constexpr auto fields()
    {
        using R = TaskHistoryPoint;
        return std::tuple{
            field("date", &R::date, kRequired),
            field("created", &R::created, kRequired),
            field("completed", &R::completed, kRequired),
        };
    }
    friend bool operator==(const TaskHistoryPoint &, const TaskHistoryPoint &) = default;
};

struct TaskHistoryData {
    QList<TaskHistoryPoint> data; // one point a day

    static constexpr std::string_view kRecordName = "TaskHistoryData";
    static constexpr auto fields()
    {
        return std::tuple{field("data", &TaskHistoryData::data, kRequired)};
    }
    friend bool operator==(const TaskHistoryData &, const TaskHistoryData &) = default;
};

struct HourlyDataPoint {
    qint64 hour = 0; // 0 to 23
    qint64 tasksCompleted = 0;
    qint64 tasksCreated = 0;

    static constexpr std::string_view kRecordName = "HourlyDataPoint";
    static constexpr auto fields()
    {
        using R = HourlyDataPoint;
        return std::tuple{
            field("hour", &R::hour, kRequired),
            field("tasksCompleted", &R::tasksCompleted, kRequired),
            field("tasksCreated", &R::tasksCreated, kRequired),
        };
    }
    friend bool operator==(const HourlyDataPoint &, const HourlyDataPoint &) = default;
};

struct DayOfWeekDataPoint {
    qint64 dayOfWeek = 0;
    QString dayName; // the server's label of that weekday
    qint64 tasksCompleted = 0;
    qint64 tasksCreated = 0;

    static constexpr std::string_view kRecordName = "DayOfWeekDataPoint";
    static constexpr auto fields()
    {
        using R = DayOfWeekDataPoint;
        return std::tuple{
            field("dayOfWeek", &R::dayOfWeek, kRequired),
            field("dayName", &R::dayName, kRequired),
            field("tasksCompleted", &R::tasksCompleted, kRequired),
            field("tasksCreated", &R::tasksCreated, kRequired),
        };
    }
    friend bool operator==(const DayOfWeekDataPoint &, const DayOfWeekDataPoint &) = default;
};

// One cell of the weekday-by-hour matrix; the matrix ignores cells outside its range.
struct RhythmCell {
    qint64 dayOfWeek = 0; // 0 Sunday ... 6 Saturday
    qint64 hour = 0;
    qint64 tasksCompleted = 0;

    static constexpr std::string_view kRecordName = "RhythmCell";
    static constexpr auto fields()
    {
        using R = RhythmCell;
        return std::tuple{
            field("dayOfWeek", &R::dayOfWeek, kRequired),
            field("hour", &R::hour, kRequired),
            field("tasksCompleted", &R::tasksCompleted, kRequired),
        };
    }
    friend bool operator==(const RhythmCell &, const RhythmCell &) = default;
};

struct TimePatternsData {
    DateRange period;
    QList<HourlyDataPoint> hourly;
    QList<DayOfWeekDataPoint> daily;
    QList<RhythmCell> rhythm;
    std::optional<qint64> mostProductiveHour;
    std::optional<qint64> mostProductiveDay; // 0 Sunday ... 6 Saturday
    std::optional<QString> peakProductivityWindow; // the server's display text

    static constexpr std::string_view kRecordName = "TimePatternsData";
    static constexpr auto fields()
    {
        using R = TimePatternsData;
        return std::tuple{
            field("period", &R::period, kRequired),
            field("hourly", &R::hourly, kRequired),
            field("daily", &R::daily, kRequired),
            field("rhythm", &R::rhythm),
            field("mostProductiveHour", &R::mostProductiveHour),
            field("mostProductiveDay", &R::mostProductiveDay),
            field("peakProductivityWindow", &R::peakProductivityWindow),
        };
    }
    friend bool operator==(const TimePatternsData &, const TimePatternsData &) = default;
};

struct ProjectAnalyticsSummary {
    QString projectId;
    QString projectName;
    qint64 tasksCreated = 0;
    qint64 tasksCompleted = 0;
    double completionRate = 0;
    qint64 notesCount = 0;
    std::optional<Timestamp> lastActivityDate;
    bool isNeglected = false;
    qint64 daysSinceActivity = 0;

    static constexpr std::string_view kRecordName = "ProjectAnalyticsSummary";
    static constexpr auto fields()
    {
        using R = ProjectAnalyticsSummary;
        return std::tuple{
            field("projectId", &R::projectId, kRequired),
            field("projectName", &R::projectName, kRequired),
            field("tasksCreated", &R::tasksCreated, kRequired),
            field("tasksCompleted", &R::tasksCompleted, kRequired),
            field("completionRate", &R::completionRate, kRequired),
            field("notesCount", &R::notesCount, kRequired),
            field("lastActivityDate", &R::lastActivityDate),
            field("isNeglected", &R::isNeglected, kRequired),
            field("daysSinceActivity", &R::daysSinceActivity, kRequired),
        };
    }
    friend bool operator==(const ProjectAnalyticsSummary &,
                           const ProjectAnalyticsSummary &) = default;
};

struct ProjectsAnalyticsData {
    DateRange period;
    QList<ProjectAnalyticsSummary> projects;
    QList<ProjectAnalyticsSummary> topByCompletions;
    QList<ProjectAnalyticsSummary> neglectedProjects;
    qint64 totalProjects = 0;
    qint64 activeProjects = 0;

    static constexpr std::string_view kRecordName = "ProjectsAnalyticsData";
    static constexpr auto fields()
    {
        using R = ProjectsAnalyticsData;
        return std::tuple{
            field("period", &R::period, kRequired),
            field("projects", &R::projects, kRequired),
            field("topByCompletions", &R::topByCompletions, kRequired),
            field("neglectedProjects", &R::neglectedProjects, kRequired),
            field("totalProjects", &R::totalProjects, kRequired),
            field("activeProjects", &R::activeProjects, kRequired),
        };
    }
    friend bool operator==(const ProjectsAnalyticsData &, const ProjectsAnalyticsData &) = default;
};

struct AreaAnalyticsSummary {
    QString areaId;
    QString areaName;
    std::optional<QString> areaColor;
    std::optional<QString> areaIcon;
    qint64 tasksCompleted = 0;
    qint64 tasksCreated = 0;
    qint64 projectsCount = 0;
    std::optional<Timestamp> lastActivityDate;
    qint64 daysSinceActivity = 0;

    static constexpr std::string_view kRecordName = "AreaAnalyticsSummary";
    static constexpr auto fields()
    {
        using R = AreaAnalyticsSummary;
        return std::tuple{
            field("areaId", &R::areaId, kRequired),
            field("areaName", &R::areaName, kRequired),
            field("areaColor", &R::areaColor),
            field("areaIcon", &R::areaIcon),
            field("tasksCompleted", &R::tasksCompleted, kRequired),
            field("tasksCreated", &R::tasksCreated, kRequired),
            field("projectsCount", &R::projectsCount, kRequired),
            field("lastActivityDate", &R::lastActivityDate),
            field("daysSinceActivity", &R::daysSinceActivity, kRequired),
        };
    }
    friend bool operator==(const AreaAnalyticsSummary &, const AreaAnalyticsSummary &) = default;
};

struct AreasAnalyticsData {
    DateRange period;
    QList<AreaAnalyticsSummary> areas;
    qint64 totalAreas = 0;

    static constexpr std::string_view kRecordName = "AreasAnalyticsData";
    static constexpr auto fields()
    {
        using R = AreasAnalyticsData;
        return std::tuple{
            field("period", &R::period, kRequired),
            field("areas", &R::areas, kRequired),
            field("totalAreas", &R::totalAreas, kRequired),
        };
    }
    friend bool operator==(const AreasAnalyticsData &, const AreasAnalyticsData &) = default;
};

struct TopProjectSummary {
    QString projectId;
    QString projectName;
    qint64 tasksCompleted = 0;

    static constexpr std::string_view kRecordName = "TopProjectSummary";
    static constexpr auto fields()
    {
        using R = TopProjectSummary;
        return std::tuple{
            field("projectId", &R::projectId, kRequired),
            field("projectName", &R::projectName, kRequired),
            field("tasksCompleted", &R::tasksCompleted, kRequired),
        };
    }
    friend bool operator==(const TopProjectSummary &, const TopProjectSummary &) = default;
};

// "Year in Review". The four texts are the server's own display wording.
struct YearlySummaryData {
    qint64 year = 0;
    qint64 totalTasksCompleted = 0;
    qint64 totalTasksCreated = 0;
    qint64 totalNotesCreated = 0;
    double completionRate = 0;
    double onTimeRate = 0;
    std::optional<QString> bestMonth;
    std::optional<QString> bestDay;
    std::optional<QString> mostProductiveHour; // text here, unlike TimePatternsData
    std::optional<QString> mostProductiveDay;
    qint64 longestCompletionStreak = 0;
    qint64 longestLoginStreak = 0;
    QList<TopProjectSummary> topProjects;
    qint64 totalActiveDays = 0;
    qint64 totalAiInteractions = 0;
    Timestamp computedAt;

    static constexpr std::string_view kRecordName = "YearlySummaryData";
    static constexpr auto fields()
    {
        using R = YearlySummaryData;
        return std::tuple{
            field("year", &R::year, kRequired),
            field("totalTasksCompleted", &R::totalTasksCompleted, kRequired),
            field("totalTasksCreated", &R::totalTasksCreated, kRequired),
            field("totalNotesCreated", &R::totalNotesCreated, kRequired),
            field("completionRate", &R::completionRate, kRequired),
            field("onTimeRate", &R::onTimeRate, kRequired),
            field("bestMonth", &R::bestMonth),
            field("bestDay", &R::bestDay),
            field("mostProductiveHour", &R::mostProductiveHour),
            field("mostProductiveDay", &R::mostProductiveDay),
            field("longestCompletionStreak", &R::longestCompletionStreak, kRequired),
            field("longestLoginStreak", &R::longestLoginStreak, kRequired),
            field("topProjects", &R::topProjects, kRequired),
            field("totalActiveDays", &R::totalActiveDays, kRequired),
            field("totalAiInteractions", &R::totalAiInteractions, kRequired),
            field("computedAt", &R::computedAt, kRequired),
        };
    }
    friend bool operator==(const YearlySummaryData &, const YearlySummaryData &) = default;
};

} // namespace models

MODELS_DECLARE_RECORD(models::TaskStats);
MODELS_DECLARE_RECORD(models::NoteStats);
MODELS_DECLARE_RECORD(models::EngagementStats);
MODELS_DECLARE_RECORD(models::AnalyticsStats);
MODELS_DECLARE_RECORD(models::StreakInfo);
MODELS_DECLARE_RECORD(models::StreaksData);
MODELS_DECLARE_RECORD(models::TaskHistoryPoint);
MODELS_DECLARE_RECORD(models::TaskHistoryData);
MODELS_DECLARE_RECORD(models::HourlyDataPoint);
MODELS_DECLARE_RECORD(models::DayOfWeekDataPoint);
MODELS_DECLARE_RECORD(models::RhythmCell);
MODELS_DECLARE_RECORD(models::TimePatternsData);
MODELS_DECLARE_RECORD(models::ProjectAnalyticsSummary);
MODELS_DECLARE_RECORD(models::ProjectsAnalyticsData);
MODELS_DECLARE_RECORD(models::AreaAnalyticsSummary);
MODELS_DECLARE_RECORD(models::AreasAnalyticsData);
MODELS_DECLARE_RECORD(models::TopProjectSummary);
MODELS_DECLARE_RECORD(models::YearlySummaryData);
