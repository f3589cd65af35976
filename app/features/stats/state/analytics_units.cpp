/*
 * Fetches the statistics through units that depend on one another. The chosen range and the
 * repository feed the request units, so a change to either makes the units that watch it fetch
 * again. callOn runs each request and keeps what it needs alive until the reply is in, and the
 * page bundle folds six of the results into a single loading, error or data value. After a
 * failure, retryFailedAnalytics invalidates the failed units to start them again.
 */
#include "app/features/stats/state/analytics_units.h"

#include "app/core/api/api_client_units.h"
#include "app/features/stats/state/analytics_repository.h"
#include "app/features/stats/state/stats_ranges.h"

namespace stats {

namespace ts = toolkit::state;
using models::StatsRange;

// Compares first, so choosing the range already held never reaches setState and the units that
// watch it are not made to fetch again.
void SelectedStatsRange::set(StatsRange range)
{
    if (state() != range)
        setState(range);
}

const ts::NotifierUnit<SelectedStatsRange> selectedStatsRangeProvider(QStringLiteral("selectedStatsRangeProvider"),
                                                                      ts::Life::Dropped);

// Watching the client ties the two together: a new client gives a new repository, and the request
// units that watch this one then fetch through it.
const ts::ComputedUnit<std::shared_ptr<AnalyticsRepository>> analyticsRepositoryProvider(
    QStringLiteral("analyticsRepositoryProvider"), ts::Life::Dropped,
    [](ts::Ref ref) { return std::make_shared<AnalyticsRepository>(ref.watch(api::apiClientProvider)); });

namespace {

// The repository is held by the running call, so a rebuild of its unit meanwhile is harmless.
template<typename T, typename Call>
QCoro::Task<T> callOn(std::shared_ptr<AnalyticsRepository> repository, Call call)
{
    // The callable is a by-value parameter too, so a range or day count it captured lives in the
    // coroutine frame and not on the stack of the unit's builder.
    auto running = call(*repository);
    co_return co_await std::move(running);
}

} // namespace

const ts::AsyncUnit<models::AnalyticsStats> analyticsStatsProvider(
    QStringLiteral("analyticsStatsProvider"), ts::Life::Dropped,
    [](ts::Ref ref) {
        // Both watches run while the unit is being built, before the coroutine starts, so the
        // request never touches ref after a suspension.
        const StatsRange range = ref.watch(selectedStatsRangeProvider);
        return callOn<models::AnalyticsStats>(ref.watch(analyticsRepositoryProvider),
                                              [range](const AnalyticsRepository &r) { return r.stats(range); });
    },
    ts::neverRetry);

const ts::AsyncUnit<models::AnalyticsStats> allTimeStatsProvider(
    QStringLiteral("allTimeStatsProvider"), ts::Life::Dropped,
    [](ts::Ref ref) {
        // The selected range is not watched, so changing it leaves this unit alone. When the page
        // shows "all" as well, the two units still make a call each.
        return callOn<models::AnalyticsStats>(ref.watch(analyticsRepositoryProvider),
                                              [](const AnalyticsRepository &r) { return r.stats(StatsRange::all); });
    },
    ts::neverRetry);

const ts::AsyncUnit<models::StreaksData> streaksDataProvider(
    QStringLiteral("streaksDataProvider"), ts::Life::Dropped,
    [](ts::Ref ref) {
        return callOn<models::StreaksData>(ref.watch(analyticsRepositoryProvider),
                                           [](const AnalyticsRepository &r) { return r.streaks(); });
    },
    ts::neverRetry);

const ts::AsyncUnit<models::TaskHistoryData> rangeTaskHistoryProvider(
    QStringLiteral("rangeTaskHistoryProvider"), ts::Life::Dropped,
    [](ts::Ref ref) {
        // The range is turned into days before the call, and watching it here makes the history
        // follow the page's choice like the other ranged units.
        const int days = historyDays(ref.watch(selectedStatsRangeProvider));
        return callOn<models::TaskHistoryData>(ref.watch(analyticsRepositoryProvider),
                                               [days](const AnalyticsRepository &r) { return r.taskHistory(days); });
    },
    ts::neverRetry);

const ts::AsyncUnit<models::TimePatternsData> timePatternsProvider(
    QStringLiteral("timePatternsProvider"), ts::Life::Dropped,
    [](ts::Ref ref) {
        const StatsRange range = ref.watch(selectedStatsRangeProvider);
        return callOn<models::TimePatternsData>(ref.watch(analyticsRepositoryProvider),
                                                [range](const AnalyticsRepository &r) { return r.timePatterns(range); });
    },
    ts::neverRetry);

const ts::AsyncUnit<models::ProjectsAnalyticsData> projectsAnalyticsProvider(
    QStringLiteral("projectsAnalyticsProvider"), ts::Life::Dropped,
    [](ts::Ref ref) {
        const StatsRange range = ref.watch(selectedStatsRangeProvider);
        return callOn<models::ProjectsAnalyticsData>(ref.watch(analyticsRepositoryProvider),
                                                     [range](const AnalyticsRepository &r) { return r.projects(range); });
    },
    ts::neverRetry);

const ts::AsyncUnit<models::AreasAnalyticsData> areasAnalyticsProvider(
    QStringLiteral("areasAnalyticsProvider"), ts::Life::Dropped,
    [](ts::Ref ref) {
        const StatsRange range = ref.watch(selectedStatsRangeProvider);
        return callOn<models::AreasAnalyticsData>(ref.watch(analyticsRepositoryProvider),
                                                  [range](const AnalyticsRepository &r) { return r.areas(range); });
    },
    ts::neverRetry);

namespace {

// Folds async values of different types into one outcome. The error pointer is borrowed, so the
// values taken must stay alive until it has been read.
struct Pending final {
    const ts::AsyncError *error = nullptr;
    bool loading = false;
    template<typename T>
    void take(const ts::AsyncValue<T> &value)
    {
        // The first error stays, so the order of the take calls decides which one is reported: if
        // history and areas both failed, history's is kept.
        if (!error && value.hasError())
            error = value.error();
        // A failed value is not data either, so it sets this flag as well; whoever reads the
        // result must look at the error first.
        loading = loading || !value.isData();
    }
};

} // namespace

const ts::ComputedUnit<ts::AsyncValue<AnalyticsPageData>> analyticsPageDataProvider(
    QStringLiteral("analyticsPageDataProvider"), ts::Life::Dropped, [](ts::Ref ref) {
        // Each watched before any is read, so the six requests leave together.
        const auto stats = ref.watch(analyticsStatsProvider);
        const auto streaks = ref.watch(streaksDataProvider);
        const auto history = ref.watch(rangeTaskHistoryProvider);
        const auto patterns = ref.watch(timePatternsProvider);
        const auto projects = ref.watch(projectsAnalyticsProvider);
        const auto areas = ref.watch(areasAnalyticsProvider);
        Pending pending;
        pending.take(stats);
        pending.take(streaks);
        pending.take(history);
        pending.take(patterns);
        pending.take(projects);
        pending.take(areas);
        // Tested before loading: with streaks failed and areas still under way both fields are
        // set, and the page gets the streaks error without waiting for areas.
        if (pending.error)
            return ts::AsyncValue<AnalyticsPageData>::error(*pending.error);
        if (pending.loading)
            return ts::AsyncValue<AnalyticsPageData>::loading();
        // Getting here means all six reported isData, which is what allows value() to be called on
        // each.
        return ts::AsyncValue<AnalyticsPageData>::data(AnalyticsPageData{
            stats.value(), streaks.value(), history.value(), patterns.value(), projects.value(), areas.value()});
    });

void retryFailedAnalytics(ts::Container &container)
{
    // The exists test comes first so that a unit which is not there is not read. If only history
    // failed, it alone is invalidated, and the bundle, which watches it, is worked out again. The
    // all-time counts are not among the units tried.
    const auto again = [&container](const auto &unit) {
        if (container.exists(unit) && container.read(unit).hasError())
            container.invalidate(unit);
    };
    again(analyticsStatsProvider);
    again(streaksDataProvider);
    again(rangeTaskHistoryProvider);
    again(timePatternsProvider);
    again(projectsAnalyticsProvider);
    again(areasAnalyticsProvider);
}

} // namespace stats
