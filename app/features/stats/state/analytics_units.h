#pragma once
// The statistics page's state: the chosen range, the six analytics units and their bundle, and
// the all-time counts. Every unit goes once nothing watches it, so the page fetches anew and
// starts at "Past 7 days" each time it opens.

#include "app/models/enums/stats_range.h"
#include "app/models/statistics.h"
#include "toolkit/state/state.h"

#include <memory>

namespace stats {

class AnalyticsRepository;

class SelectedStatsRange final : public toolkit::state::Notifier<models::StatsRange> {
public:
    // Setting the range held changes nothing.
    void set(models::StatsRange range);

protected:
    models::StatsRange build() override { return models::StatsRange::week; }
};

struct AnalyticsPageData final {
    models::AnalyticsStats stats;
    models::StreaksData streaks;
    models::TaskHistoryData history;
    models::TimePatternsData timePatterns;
    models::ProjectsAnalyticsData projects;
    models::AreasAnalyticsData areas;
    friend bool operator==(const AnalyticsPageData &, const AnalyticsPageData &) = default;
};

extern const toolkit::state::NotifierUnit<SelectedStatsRange> selectedStatsRangeProvider;
extern const toolkit::state::ComputedUnit<std::shared_ptr<AnalyticsRepository>> analyticsRepositoryProvider;
extern const toolkit::state::AsyncUnit<models::AnalyticsStats> analyticsStatsProvider;
// The profile's "Your activity" card: range "all" whatever the page shows.
extern const toolkit::state::AsyncUnit<models::AnalyticsStats> allTimeStatsProvider;
// Does not follow the range.
extern const toolkit::state::AsyncUnit<models::StreaksData> streaksDataProvider;
extern const toolkit::state::AsyncUnit<models::TaskHistoryData> rangeTaskHistoryProvider;
extern const toolkit::state::AsyncUnit<models::TimePatternsData> timePatternsProvider;
extern const toolkit::state::AsyncUnit<models::ProjectsAnalyticsData> projectsAnalyticsProvider;
extern const toolkit::state::AsyncUnit<models::AreasAnalyticsData> areasAnalyticsProvider;
// The six at once: loading while any loads, the first error in the order above, else the data.
extern const toolkit::state::ComputedUnit<toolkit::state::AsyncValue<AnalyticsPageData>> analyticsPageDataProvider;

// "Try again": the units that failed fetch again; those holding a value keep it.
void retryFailedAnalytics(toolkit::state::Container &container);

} // namespace stats
