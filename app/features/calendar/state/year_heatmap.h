#pragma once
// The year view's numbers: the server's completions per local day merged with the open dated
// tasks held here, with the streaks and the daily average; one member per year.

#include "app/core/api/http_client.h"
#include "app/features/calendar/state/calendar_grid_rules.h"
#include "app/models/task.h"
#include "toolkit/state/state.h"

#include <QCoroTask>

#include <memory>

namespace calendar {

struct YearHeatmapData {
    DayCounts completionCounts;
    DayCounts scheduledCounts;
    int totalCompleted = 0;
    int currentStreak = 0;
    int longestStreak = 0;
    double rate = 0;
    friend bool operator==(const YearHeatmapData &, const YearHeatmapData &) = default;
};

// GET "/tasks/completion-counts?year=": "counts" must be an object; values are truncated.
QCoro::Task<DayCounts> fetchCompletionCounts(std::shared_ptr<api::HttpClient> client, int year);

// Open tasks with a due date in `year`, per due day.
[[nodiscard]] DayCounts scheduledCountsOf(const QList<models::Task> &tasks, int year);
// The whole value from the counts, the open tasks and today; throws for a key that is no date.
[[nodiscard]] YearHeatmapData yearHeatmapOf(DayCounts completions, const QList<models::Task> &tasks, int year,
                                            const LocalDate &today);

extern const toolkit::state::AsyncFamily<YearHeatmapData, int> yearHeatmapProvider;

} // namespace calendar
