/*
 * Holds the replies of the statistics page as plain value structs, each with a table that ties
 * JSON keys to members. Small records are built into larger ones by value: counts go into
 * AnalyticsStats, points and cells into TimePatternsData, project and area rows into their lists.
 * Rates, rankings and totals arrive finished from the server, and nothing here recomputes or
 * cross-checks them. A struct must therefore stand above the one that holds it, and every struct
 * is declared as a record at the end of the file.
 */
#pragma once
// Replies of the statistics page: activity counts, streaks, the created and completed series, the
// time-of-day and weekday patterns, per-project and per-area activity and the yearly summary.
// Weekday numbers here run from 0 for Sunday to 6 for Saturday.

#include "app/models/date_range.h"
#include "app/models/record.h"

namespace models {

// The task part of AnalyticsStats. All five members are required, so a zero in a record that was
// read is a zero the server sent, not a gap.
struct TaskStats {
    qint64 created = 0;
    qint64 completed = 0;
    double completionRate = 0; // the server's rate, stored as sent
    // Like the other rates here it is neither scaled nor clamped, and this type does not say
    // whether 1 or 100 is the full value. Check a real reply before formatting it as a percentage.
    double onTimeRate = 0;
    double avgPerDay = 0;

    static constexpr std::string_view kRecordName = "TaskStats";
    // As a template the body is compiled only where something asks for the table, so including the
    // header does not build it by itself. The default argument lets callers write fields() with no
    // type. The other records here follow the same pattern.
    template<typename Self = TaskStats>
    static constexpr auto fields()
    {
        return FieldTable{
            field("created", &Self::created, kRequired),
            field("completed", &Self::completed, kRequired),
            field("completionRate", &Self::completionRate, kRequired),
            field("onTimeRate", &Self::onTimeRate, kRequired),
            field("avgPerDay", &Self::avgPerDay, kRequired),
        };
    }
    // Doubles are compared exactly: a rate worked out locally as 0.1 + 0.2 does not equal a 0.3
    // read from a reply.
    friend bool operator==(const TaskStats &, const TaskStats &) = default;
};

// Counts notes created and updated as two separate numbers. Whether a note made and then edited in
// the period counts in both is up to the server, so do not add them up as a number of distinct
// notes.
struct NoteStats {
    qint64 created = 0;
    qint64 updated = 0;

    static constexpr std::string_view kRecordName = "NoteStats";
    template<typename Self = NoteStats>
    static constexpr auto fields()
    {
        return FieldTable{
            field("created", &Self::created, kRequired),
            field("updated", &Self::updated, kRequired),
        };
    }
    friend bool operator==(const NoteStats &, const NoteStats &) = default;
};

// The usage part of AnalyticsStats. activeDays counts days while its neighbours count events, so
// the three do not add up to anything.
struct EngagementStats {
    qint64 activeDays = 0;
    qint64 pagesViewed = 0;
    qint64 aiMessagesSent = 0;

    static constexpr std::string_view kRecordName = "EngagementStats";
    template<typename Self = EngagementStats>
    static constexpr auto fields()
    {
        return FieldTable{
            field("activeDays", &Self::activeDays, kRequired),
            field("pagesViewed", &Self::pagesViewed, kRequired),
            field("aiMessagesSent", &Self::aiMessagesSent, kRequired),
        };
    }
    friend bool operator==(const EngagementStats &, const EngagementStats &) = default;
};

// Joins the three count records with the period they cover. They are held by value, which is why
// they are defined above. All four parts are required: a reply without notes fails to read rather
// than showing zeros.
struct AnalyticsStats {
    DateRange period;
    TaskStats tasks;
    NoteStats notes;
    EngagementStats engagement;

    static constexpr std::string_view kRecordName = "AnalyticsStats";
    template<typename Self = AnalyticsStats>
    static constexpr auto fields()
    {
        return FieldTable{
            field("period", &Self::period, kRequired),
            field("tasks", &Self::tasks, kRequired),
            field("notes", &Self::notes, kRequired),
            field("engagement", &Self::engagement, kRequired),
        };
    }
    friend bool operator==(const AnalyticsStats &, const AnalyticsStats &) = default;
};

// Two streak lengths and the last activity, which may be absent. Ask lastActivity itself whether
// there is a date; a current of 0 does not mean that there was no activity before.
struct StreakInfo {
    qint64 current = 0;
    qint64 longest = 0;
    std::optional<Timestamp> lastActivity;

    static constexpr std::string_view kRecordName = "StreakInfo";
    template<typename Self = StreakInfo>
    static constexpr auto fields()
    {
        return FieldTable{
            field("current", &Self::current, kRequired),
            field("longest", &Self::longest, kRequired),
            field("lastActivity", &Self::lastActivity),
        };
    }
    friend bool operator==(const StreakInfo &, const StreakInfo &) = default;
};

// Only the streak is required. The best day comes as two independent keys, so a reply may carry
// one without the other.
struct StreaksData {
    StreakInfo dailyCompletion;
    std::optional<Timestamp> bestDayDate;
    // A 0 can be a count the server sent or a key it left out; the two look alike after reading.
    // Use bestDayDate to decide whether there is a best day to show.
    qint64 bestDayCount = 0;

    static constexpr std::string_view kRecordName = "StreaksData";
    template<typename Self = StreaksData>
    static constexpr auto fields()
    {
        return FieldTable{
            field("dailyCompletion", &Self::dailyCompletion, kRequired),
            field("bestDayDate", &Self::bestDayDate),
            field("bestDayCount", &Self::bestDayCount),
        };
    }
    friend bool operator==(const StreaksData &, const StreaksData &) = default;
};

// One day of the created and completed series. The day is a full Timestamp and not a bare date, so
// turning it into a calendar day depends on the time zone used.
struct TaskHistoryPoint {
    Timestamp date;
    qint64 created = 0;
    qint64 completed = 0;

    static constexpr std::string_view kRecordName = "TaskHistoryPoint";
    template<typename Self = TaskHistoryPoint>
    static constexpr auto fields()
    {
        return FieldTable{
            field("date", &Self::date, kRequired),
            field("created", &Self::created, kRequired),
            field("completed", &Self::completed, kRequired),
        };
    }
    friend bool operator==(const TaskHistoryPoint &, const TaskHistoryPoint &) = default;
};

// Wraps the series in an object with the single key data, so the reply is not a bare list and
// readRows does not fit it. Nothing here sorts the points or fills in missing days.
struct TaskHistoryData {
    QList<TaskHistoryPoint> data; // one point a day

    static constexpr std::string_view kRecordName = "TaskHistoryData";
    template<typename Self = TaskHistoryData>
    static constexpr auto fields()
    {
        // The list lacks the kSkipBadElements flag that SearchResponse has, so a bad point is not
        // quietly dropped, which would leave a hole in the series. The other lists in this header
        // lack it too.
        return FieldTable{field("data", &Self::data, kRequired)};
    }
    friend bool operator==(const TaskHistoryData &, const TaskHistoryData &) = default;
};

// Activity in one hour of the day. Because 0 is a real hour, midnight, the key is required;
// otherwise a missing hour would pass for midnight.
struct HourlyDataPoint {
    // The type does not enforce this range, so code that uses the hour as an index has to check it
    // first.
    qint64 hour = 0; // 0 to 23
    qint64 tasksCompleted = 0;
    qint64 tasksCreated = 0;

    static constexpr std::string_view kRecordName = "HourlyDataPoint";
    template<typename Self = HourlyDataPoint>
    static constexpr auto fields()
    {
        return FieldTable{
            field("hour", &Self::hour, kRequired),
            field("tasksCompleted", &Self::tasksCompleted, kRequired),
            field("tasksCreated", &Self::tasksCreated, kRequired),
        };
    }
    friend bool operator==(const HourlyDataPoint &, const HourlyDataPoint &) = default;
};

struct DayOfWeekDataPoint {
    // Qt counts weekdays from 1 for Monday to 7 for Sunday, so QDate::dayOfWeek() % 7 gives this
    // number: Sunday 7 becomes 0, Monday 1 stays 1, Saturday 6 stays 6.
    qint64 dayOfWeek = 0;
    QString dayName; // the server's label of that weekday
    qint64 tasksCompleted = 0;
    qint64 tasksCreated = 0;

    static constexpr std::string_view kRecordName = "DayOfWeekDataPoint";
    template<typename Self = DayOfWeekDataPoint>
    static constexpr auto fields()
    {
        return FieldTable{
            field("dayOfWeek", &Self::dayOfWeek, kRequired),
            field("dayName", &Self::dayName, kRequired),
            field("tasksCompleted", &Self::tasksCompleted, kRequired),
            field("tasksCreated", &Self::tasksCreated, kRequired),
        };
    }
    friend bool operator==(const DayOfWeekDataPoint &, const DayOfWeekDataPoint &) = default;
};

// One cell of the weekday-by-hour matrix; the matrix ignores cells outside its range.
struct RhythmCell {
    qint64 dayOfWeek = 0; // 0 Sunday ... 6 Saturday
    qint64 hour = 0;
    // Completions only, with no created count as in the hourly and daily points. A cell with day
    // 2, hour 14 and 5 here means five tasks completed on Tuesdays in the hour from 14:00.
    qint64 tasksCompleted = 0;

    static constexpr std::string_view kRecordName = "RhythmCell";
    template<typename Self = RhythmCell>
    static constexpr auto fields()
    {
        return FieldTable{
            field("dayOfWeek", &Self::dayOfWeek, kRequired),
            field("hour", &Self::hour, kRequired),
            field("tasksCompleted", &Self::tasksCompleted, kRequired),
        };
    }
    friend bool operator==(const RhythmCell &, const RhythmCell &) = default;
};

// Three views of one period: by hour, by weekday, and by both at once. The first two are required,
// while the matrix and the three highlights may be missing.
struct TimePatternsData {
    DateRange period;
    QList<HourlyDataPoint> hourly;
    QList<DayOfWeekDataPoint> daily;
    // A full matrix has 7 × 24 = 168 cells. Place each cell by its own dayOfWeek and hour and not
    // by its position in the list, which may be empty or partial.
    QList<RhythmCell> rhythm;
    // Empty means that the server named no hour, while a held 0 means midnight. Test the optional
    // and not the number; the same goes for the day below, where 0 is Sunday.
    std::optional<qint64> mostProductiveHour;
    std::optional<qint64> mostProductiveDay; // 0 Sunday ... 6 Saturday
    std::optional<QString> peakProductivityWindow; // the server's display text

    static constexpr std::string_view kRecordName = "TimePatternsData";
    template<typename Self = TimePatternsData>
    static constexpr auto fields()
    {
        return FieldTable{
            field("period", &Self::period, kRequired),
            field("hourly", &Self::hourly, kRequired),
            field("daily", &Self::daily, kRequired),
            field("rhythm", &Self::rhythm),
            field("mostProductiveHour", &Self::mostProductiveHour),
            field("mostProductiveDay", &Self::mostProductiveDay),
            field("peakProductivityWindow", &Self::peakProductivityWindow),
        };
    }
    friend bool operator==(const TimePatternsData &, const TimePatternsData &) = default;
};

// One project's activity row, used by all three lists of ProjectsAnalyticsData.
struct ProjectAnalyticsSummary {
    QString projectId;
    QString projectName;
    // Created comes before completed here, but AreaAnalyticsSummary and HourlyDataPoint have them
    // the other way round. All are qint64, so a brace list in the wrong order compiles and swaps
    // the counts; set them by name.
    qint64 tasksCreated = 0;
    qint64 tasksCompleted = 0;
    double completionRate = 0;
    qint64 notesCount = 0;
    std::optional<Timestamp> lastActivityDate;
    // The server's verdict. The limit behind it is not kept here, so do not derive it again from
    // daysSinceActivity.
    bool isNeglected = false;
    // Required although lastActivityDate is not, so a project without a date still carries a
    // number here. Look at the date before showing the number as an age.
    qint64 daysSinceActivity = 0;

    static constexpr std::string_view kRecordName = "ProjectAnalyticsSummary";
    template<typename Self = ProjectAnalyticsSummary>
    static constexpr auto fields()
    {
        return FieldTable{
            field("projectId", &Self::projectId, kRequired),
            field("projectName", &Self::projectName, kRequired),
            field("tasksCreated", &Self::tasksCreated, kRequired),
            field("tasksCompleted", &Self::tasksCompleted, kRequired),
            field("completionRate", &Self::completionRate, kRequired),
            field("notesCount", &Self::notesCount, kRequired),
            field("lastActivityDate", &Self::lastActivityDate),
            field("isNeglected", &Self::isNeglected, kRequired),
            field("daysSinceActivity", &Self::daysSinceActivity, kRequired),
        };
    }
    friend bool operator==(const ProjectAnalyticsSummary &,
                           const ProjectAnalyticsSummary &) = default;
};

// The lists hold full rows and not references, so a project found in two of them is held twice.
// Match rows by projectId, and expect a change made to one copy to leave the other as it was.
struct ProjectsAnalyticsData {
    DateRange period;
    QList<ProjectAnalyticsSummary> projects;
    QList<ProjectAnalyticsSummary> topByCompletions;
    QList<ProjectAnalyticsSummary> neglectedProjects;
    // A number of its own in the reply, not the size of projects; no check here makes the two
    // agree.
    qint64 totalProjects = 0;
    qint64 activeProjects = 0;

    static constexpr std::string_view kRecordName = "ProjectsAnalyticsData";
    template<typename Self = ProjectsAnalyticsData>
    static constexpr auto fields()
    {
        return FieldTable{
            field("period", &Self::period, kRequired),
            field("projects", &Self::projects, kRequired),
            field("topByCompletions", &Self::topByCompletions, kRequired),
            field("neglectedProjects", &Self::neglectedProjects, kRequired),
            field("totalProjects", &Self::totalProjects, kRequired),
            field("activeProjects", &Self::activeProjects, kRequired),
        };
    }
    friend bool operator==(const ProjectsAnalyticsData &, const ProjectsAnalyticsData &) = default;
};

// The area counterpart of ProjectAnalyticsSummary, with a count of projects but without a
// completion rate or a neglected flag.
struct AreaAnalyticsSummary {
    QString areaId;
    QString areaName;
    // Colour and icon may each be missing without the other, so a view needs a fallback for both.
    std::optional<QString> areaColor;
    std::optional<QString> areaIcon;
    qint64 tasksCompleted = 0;
    qint64 tasksCreated = 0;
    qint64 projectsCount = 0;
    std::optional<Timestamp> lastActivityDate;
    qint64 daysSinceActivity = 0;

    static constexpr std::string_view kRecordName = "AreaAnalyticsSummary";
    template<typename Self = AreaAnalyticsSummary>
    static constexpr auto fields()
    {
        return FieldTable{
            field("areaId", &Self::areaId, kRequired),
            field("areaName", &Self::areaName, kRequired),
            field("areaColor", &Self::areaColor),
            field("areaIcon", &Self::areaIcon),
            field("tasksCompleted", &Self::tasksCompleted, kRequired),
            field("tasksCreated", &Self::tasksCreated, kRequired),
            field("projectsCount", &Self::projectsCount, kRequired),
            field("lastActivityDate", &Self::lastActivityDate),
            field("daysSinceActivity", &Self::daysSinceActivity, kRequired),
        };
    }
    friend bool operator==(const AreaAnalyticsSummary &, const AreaAnalyticsSummary &) = default;
};

// The period, the area rows and a separately sent total. There are no ready-made top or neglected
// lists as there are for projects.
struct AreasAnalyticsData {
    DateRange period;
    QList<AreaAnalyticsSummary> areas;
    qint64 totalAreas = 0;

    static constexpr std::string_view kRecordName = "AreasAnalyticsData";
    template<typename Self = AreasAnalyticsData>
    static constexpr auto fields()
    {
        return FieldTable{
            field("period", &Self::period, kRequired),
            field("areas", &Self::areas, kRequired),
            field("totalAreas", &Self::totalAreas, kRequired),
        };
    }
    friend bool operator==(const AreasAnalyticsData &, const AreasAnalyticsData &) = default;
};

// A short project row for the yearly summary. It is a type of its own because
// ProjectAnalyticsSummary requires keys, such as notesCount, that this row does not have.
struct TopProjectSummary {
    QString projectId;
    QString projectName;
    qint64 tasksCompleted = 0;

    static constexpr std::string_view kRecordName = "TopProjectSummary";
    template<typename Self = TopProjectSummary>
    static constexpr auto fields()
    {
        return FieldTable{
            field("projectId", &Self::projectId, kRequired),
            field("projectName", &Self::projectName, kRequired),
            field("tasksCompleted", &Self::tasksCompleted, kRequired),
        };
    }
    friend bool operator==(const TopProjectSummary &, const TopProjectSummary &) = default;
};

// "Year in Review". The four texts are the server's own display wording.
struct YearlySummaryData {
    // Takes the place of the DateRange that the period replies carry.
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
    // Completion and login streaks are separate lengths, and either may be the longer one.
    qint64 longestCompletionStreak = 0;
    qint64 longestLoginStreak = 0;
    QList<TopProjectSummary> topProjects;
    qint64 totalActiveDays = 0;
    qint64 totalAiInteractions = 0;
    Timestamp computedAt;

    static constexpr std::string_view kRecordName = "YearlySummaryData";
    template<typename Self = YearlySummaryData>
    static constexpr auto fields()
    {
        // Twelve keys are required; only the four texts may be absent, so a year without a best
        // month still reads.
        return FieldTable{
            field("year", &Self::year, kRequired),
            field("totalTasksCompleted", &Self::totalTasksCompleted, kRequired),
            field("totalTasksCreated", &Self::totalTasksCreated, kRequired),
            field("totalNotesCreated", &Self::totalNotesCreated, kRequired),
            field("completionRate", &Self::completionRate, kRequired),
            field("onTimeRate", &Self::onTimeRate, kRequired),
            field("bestMonth", &Self::bestMonth),
            field("bestDay", &Self::bestDay),
            field("mostProductiveHour", &Self::mostProductiveHour),
            field("mostProductiveDay", &Self::mostProductiveDay),
            field("longestCompletionStreak", &Self::longestCompletionStreak, kRequired),
            field("longestLoginStreak", &Self::longestLoginStreak, kRequired),
            field("topProjects", &Self::topProjects, kRequired),
            field("totalActiveDays", &Self::totalActiveDays, kRequired),
            field("totalAiInteractions", &Self::totalAiInteractions, kRequired),
            field("computedAt", &Self::computedAt, kRequired),
        };
    }
    // computedAt takes part as well, so two summaries with the same figures but different
    // computation times are unequal.
    friend bool operator==(const YearlySummaryData &, const YearlySummaryData &) = default;
};

} // namespace models

// These lines stand outside the namespace and so spell out models::. Each has a matching
// MODELS_DEFINE_RECORD in statistics.cpp; add or remove the two together.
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
