// The on-demand text readers of statistics and calendars (see record_text_reader.h).
#include "app/models/record_text_reader.h"

#include "app/models/calendar.h"
#include "app/models/statistics.h"

using namespace models;

// The names stand bare here because the using directive above brings them into scope;
// statistics.cpp hands MODELS_DEFINE_RECORD qualified ones instead. The calendar records come
// first, down to GoogleEventOrganizer.
MODELS_DEFINE_TEXT_READER(CalendarPreference);
MODELS_DEFINE_TEXT_READER(DateEntitiesResponse);
MODELS_DEFINE_TEXT_READER(DateEntity);
MODELS_DEFINE_TEXT_READER(GoogleAccount);
MODELS_DEFINE_TEXT_READER(GoogleCalendar);
MODELS_DEFINE_TEXT_READER(GoogleCalendarConnectUrl);
MODELS_DEFINE_TEXT_READER(GoogleCalendarEvent);
MODELS_DEFINE_TEXT_READER(GoogleEventAttendee);
MODELS_DEFINE_TEXT_READER(GoogleEventDateTime);
MODELS_DEFINE_TEXT_READER(GoogleEventOrganizer);
// From here on come the records of statistics.h, one line for each of its 18 structs, sorted by
// name and not in that header's order. DateRange, which four of them hold as their period, has its
// line in record_text_tasks.cpp.
MODELS_DEFINE_TEXT_READER(AnalyticsStats);
MODELS_DEFINE_TEXT_READER(AreaAnalyticsSummary);
MODELS_DEFINE_TEXT_READER(AreasAnalyticsData);
MODELS_DEFINE_TEXT_READER(DayOfWeekDataPoint);
MODELS_DEFINE_TEXT_READER(EngagementStats);
MODELS_DEFINE_TEXT_READER(HourlyDataPoint);
MODELS_DEFINE_TEXT_READER(NoteStats);
MODELS_DEFINE_TEXT_READER(ProjectAnalyticsSummary);
MODELS_DEFINE_TEXT_READER(ProjectsAnalyticsData);
MODELS_DEFINE_TEXT_READER(RhythmCell);
MODELS_DEFINE_TEXT_READER(StreakInfo);
MODELS_DEFINE_TEXT_READER(StreaksData);
MODELS_DEFINE_TEXT_READER(TaskHistoryData);
MODELS_DEFINE_TEXT_READER(TaskHistoryPoint);
MODELS_DEFINE_TEXT_READER(TaskStats);
MODELS_DEFINE_TEXT_READER(TimePatternsData);
MODELS_DEFINE_TEXT_READER(TopProjectSummary);
MODELS_DEFINE_TEXT_READER(YearlySummaryData);
