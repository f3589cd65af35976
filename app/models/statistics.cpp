/*
 * Defines the statistics records, in the order in which statistics.h declares them. Each line here
 * answers one MODELS_DECLARE_RECORD there.
 */
#include "app/models/statistics.h"

// A record added to the header needs its line here too, and one in record_text_statistics.cpp if
// it is to be read from text like the others.
MODELS_DEFINE_RECORD(models::TaskStats);
MODELS_DEFINE_RECORD(models::NoteStats);
MODELS_DEFINE_RECORD(models::EngagementStats);
MODELS_DEFINE_RECORD(models::AnalyticsStats);
MODELS_DEFINE_RECORD(models::StreakInfo);
MODELS_DEFINE_RECORD(models::StreaksData);
MODELS_DEFINE_RECORD(models::TaskHistoryPoint);
MODELS_DEFINE_RECORD(models::TaskHistoryData);
MODELS_DEFINE_RECORD(models::HourlyDataPoint);
MODELS_DEFINE_RECORD(models::DayOfWeekDataPoint);
MODELS_DEFINE_RECORD(models::RhythmCell);
MODELS_DEFINE_RECORD(models::TimePatternsData);
MODELS_DEFINE_RECORD(models::ProjectAnalyticsSummary);
MODELS_DEFINE_RECORD(models::ProjectsAnalyticsData);
MODELS_DEFINE_RECORD(models::AreaAnalyticsSummary);
MODELS_DEFINE_RECORD(models::AreasAnalyticsData);
MODELS_DEFINE_RECORD(models::TopProjectSummary);
MODELS_DEFINE_RECORD(models::YearlySummaryData);
