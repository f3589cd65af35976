/*
 * Connects the statistics feature to the rest of the app: it adds the page route and gives the
 * auth feature one function that reads the all-time counts and one that makes them reload.
 */
#include "app/features/stats/stats_module.h"

#include "app/features/auth/auth_module.h"
#include "app/features/stats/ui/statistics_screen.h"
#include "toolkit/router/route_registry.h"

namespace stats {

namespace ts = toolkit::state;

void registerModule()
{
    toolkit::router::addRoute(toolkit::router::Route::page(
        toolkit::router::RoutePattern(QStringLiteral("/statistics")), toolkit::router::PageKind::instant,
        [](const toolkit::router::RouteState &) -> QWidget * {
            ts::Container *container = toolkit::router::pageContainer();
            // The screen needs a container to read from; without one the route still returns a
            // widget, a blank one.
            return container ? static_cast<QWidget *>(new StatisticsScreen(*container)) : new QWidget;
        }));
    auth::setActivityCountsSource({
        [](const ts::Ref &ref) {
            const ts::AsyncValue<models::AnalyticsStats> stats = ref.watch(allTimeStatsProvider);
            // Tested before the data, so an error is passed on as an error and not as loading.
            if (stats.hasError())
                return ts::AsyncValue<auth::ActivityCounts>::error(*stats.error());
            if (!stats.isData())
                return ts::AsyncValue<auth::ActivityCounts>::loading();
            const models::AnalyticsStats &all = stats.value();
            // Filled by position: tasks created, tasks completed, notes created.
            return ts::AsyncValue<auth::ActivityCounts>::data(
                {all.tasks.created, all.tasks.completed, all.notes.created});
        },
        [](ts::Container &container) { container.invalidate(allTimeStatsProvider); },
    });
}

} // namespace stats
