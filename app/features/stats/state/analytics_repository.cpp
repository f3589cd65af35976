/*
 * Sends the statistics requests and decodes each reply into the record type its method promises.
 * The public methods only put together a path and a context label, then hand them with the shared
 * client to one coroutine, fetch, which awaits the guarded GET and decodes the body. They are not
 * coroutines themselves, so the task they return holds the client and does not depend on the
 * repository object.
 */
#include "app/features/stats/state/analytics_repository.h"

#include "app/core/api/api_error.h"
#include "app/core/api/http_client.h"
#include "app/features/stats/state/stats_ranges.h"

namespace stats {

namespace {

// Parameters are taken by value because the coroutine outlives the caller's temporaries; a
// reference to the path or the context would dangle after the first suspension.
template<typename R>
QCoro::Task<R> fetch(std::shared_ptr<api::HttpClient> client, QString path, QString context)
{
    auto call = api::guardApi(client->get(std::move(path)));
    const api::ApiResponse reply = co_await std::move(call);
    co_return api::decodeReply<R>(reply.data, context);
}

// The path must carry no query of its own, since the question mark is added here:
// "/analytics/areas" becomes "/analytics/areas?range=" plus the range's query value.
QString withRange(const char *path, models::StatsRange range)
{
    return QLatin1String(path) + QStringLiteral("?range=") + queryValue(range);
}

} // namespace

QCoro::Task<models::AnalyticsStats> AnalyticsRepository::stats(models::StatsRange range) const
{
    return fetch<models::AnalyticsStats>(m_client, withRange("/analytics/stats", range),
                                         QStringLiteral("AnalyticsRepository.stats"));
}

QCoro::Task<models::StreaksData> AnalyticsRepository::streaks() const
{
    return fetch<models::StreaksData>(m_client, QStringLiteral("/analytics/streaks"),
                                      QStringLiteral("AnalyticsRepository.streaks"));
}

QCoro::Task<models::TaskHistoryData> AnalyticsRepository::taskHistory(int days) const
{
    // This endpoint takes a day count instead of a range: 7 gives
    // "/analytics/history/tasks?days=7".
    return fetch<models::TaskHistoryData>(m_client, QStringLiteral("/analytics/history/tasks?days=%1").arg(days),
                                          QStringLiteral("AnalyticsRepository.taskHistory"));
}

QCoro::Task<models::TimePatternsData> AnalyticsRepository::timePatterns(models::StatsRange range) const
{
    return fetch<models::TimePatternsData>(m_client, withRange("/analytics/time-patterns", range),
                                           QStringLiteral("AnalyticsRepository.timePatterns"));
}

QCoro::Task<models::ProjectsAnalyticsData> AnalyticsRepository::projects(models::StatsRange range) const
{
    return fetch<models::ProjectsAnalyticsData>(m_client, withRange("/analytics/projects", range),
                                                QStringLiteral("AnalyticsRepository.projects"));
}

QCoro::Task<models::AreasAnalyticsData> AnalyticsRepository::areas(models::StatsRange range) const
{
    return fetch<models::AreasAnalyticsData>(m_client, withRange("/analytics/areas", range),
                                             QStringLiteral("AnalyticsRepository.areas"));
}

} // namespace stats
