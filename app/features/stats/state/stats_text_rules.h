#pragma once
// What the statistics page says: the headline, the tiles' spoken labels, which project and area
// rows it lists and their shares, and the goals' average progress.

#include "app/models/enums/stats_range.h"
#include "app/models/statistics.h"

#include <QList>
#include <QString>

namespace stats {

// The first of six rules that applies: a long streak, the usual hour and day, neglected
// projects, nothing done yet, the count alone, the count with the per-day figure.
[[nodiscard]] QString insightHeadline(const models::AnalyticsStats &stats, const models::StreaksData &streaks,
                                      models::StatsRange range, const models::TimePatternsData &patterns,
                                      const models::ProjectsAnalyticsData &projects);
// The per-day figure with exactly one decimal.
[[nodiscard]] QString perDayText(double perDay);
[[nodiscard]] QString overviewLabel(const models::AnalyticsStats &stats, models::StatsRange range);
[[nodiscard]] QString streaksLabel(const models::StreaksData &streaks);

// Projects with tasks in the range or neglected, most completions first.
[[nodiscard]] QList<models::ProjectAnalyticsSummary> projectRows(const models::ProjectsAnalyticsData &data);
// Areas with tasks in the range, most completions first.
[[nodiscard]] QList<models::AreaAnalyticsSummary> areaRows(const models::AreasAnalyticsData &data);
// round(100 × part / total), half away from zero; 0 without a total.
[[nodiscard]] int sharePercent(qint64 part, qint64 total);
// "—" without goals, else the rounded mean of the fractions and "%".
[[nodiscard]] QString averageProgressText(const QList<double> &fractions);

} // namespace stats
