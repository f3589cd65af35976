#pragma once
// The statistics page's server calls: one GET each, its reply read as the record of the same
// name. Transport failures come as the client's errors; a reply that cannot be read, as the
// record reader's.

#include "app/models/enums/stats_range.h"
#include "app/models/statistics.h"

#include <QCoroTask>

#include <memory>

namespace api {
class HttpClient;
}

namespace stats {

class AnalyticsRepository final {
public:
    explicit AnalyticsRepository(std::shared_ptr<api::HttpClient> client) : m_client(std::move(client)) {}

    [[nodiscard]] QCoro::Task<models::AnalyticsStats> stats(models::StatsRange range) const;
    [[nodiscard]] QCoro::Task<models::StreaksData> streaks() const;
    [[nodiscard]] QCoro::Task<models::TaskHistoryData> taskHistory(int days) const;
    [[nodiscard]] QCoro::Task<models::TimePatternsData> timePatterns(models::StatsRange range) const;
    [[nodiscard]] QCoro::Task<models::ProjectsAnalyticsData> projects(models::StatsRange range) const;
    [[nodiscard]] QCoro::Task<models::AreasAnalyticsData> areas(models::StatsRange range) const;

private:
    std::shared_ptr<api::HttpClient> m_client;
};

} // namespace stats
